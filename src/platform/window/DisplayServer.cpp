/*
 * Asks the X server about an SDL window directly through Xlib. Both queries need X11Of to supply
 * the native handles; when it cannot, or X11 is not built in, they answer true for the window
 * manager and false for the size.
 */
#include "platform/window/DisplayServer.h"

#include <SDL.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
bool X11Of(SDL_Window* window, SDL_SysWMinfo& info) {
  // SDL requires the version to be filled in before the call.
  SDL_VERSION(&info.version);
  return window != nullptr && SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11;
}
#endif

}  // namespace

bool DisplayServer::HasWindowManager(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  if (X11Of(window, info)) {
    // An EWMH window manager names its check window on the root window.
    Display* display = info.info.x11.display;
    // True looks the atom up without creating it; if the name was never interned, no window can
    // carry the property.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
    // A missing property also returns Success, with a count of 0, so the count decides.
    const bool found = status == Success && data != nullptr && count == 1;
    if (data != nullptr) XFree(data);
    return found;
  }
#endif
  // Wayland compositors, KMS and the other platforms place fullscreen windows themselves.
  (void)window;
  return true;
}

bool DisplayServer::QuerySize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  if (X11Of(window, info)) {
    XWindowAttributes attributes;
    // Zero means failure here; width and height are then left untouched.
    if (XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes) == 0) return false;
    width = attributes.width;
    height = attributes.height;
    return true;
  }
#endif
  (void)window;
  (void)width;
  (void)height;
  return false;
}
