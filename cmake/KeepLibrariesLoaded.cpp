// Linked into every program of the sanitizer build only (IronroadSanitize.cmake beside it).
//
// The GL driver is a library that EGL opens at run time and closes again when its
// display goes. What the driver keeps in its own globals is reachable until then; once
// it is unloaded, LeakSanitizer sees that memory as leaked, and its stack frames point
// into a library that is gone, so they name no module and no suppression can match
// them. With this dlclose, which closes nothing, every library stays loaded until the
// process exits: the driver's memory stays reachable through its globals, and what it
// really loses is reported under the driver's name, where tests/sanitize/lsan.supp can
// suppress it.
extern "C" int dlclose(void*) { return 0; }
