#pragma once

#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

// A private X server (Xvfb) without a window manager, for tests that open real
// windows in this process. DISPLAY points at it while the object lives; ok() is
// false when Xvfb is missing or did not start. Destroy windows before it.
class VirtualDisplay {
 public:
  VirtualDisplay(int width, int height) {
    int ready[2];
    if (pipe(ready) != 0) return;
    // Xvfb picks a free display number and writes it to `ready` once it accepts
    // clients. Without -noreset it would reset when a test's window closes, and
    // refuse the next window for a moment.
    const std::string fd = std::to_string(ready[1]);
    const std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
    const char* argv[] = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, ready[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawnp(&server_, "Xvfb", &actions, nullptr, const_cast<char* const*>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(ready[1]);
    if (spawned != 0) {
      server_ = 0;
      close(ready[0]);
      return;
    }
    std::string number;
    char c = 0;
    while (read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    close(ready[0]);
    if (number.empty()) return;
    if (const char* old = std::getenv("DISPLAY")) previous_ = old;
    setenv("DISPLAY", (":" + number).c_str(), 1);
    ok_ = true;
  }

  ~VirtualDisplay() {
    if (ok_) {
      if (previous_)
        setenv("DISPLAY", previous_->c_str(), 1);
      else
        unsetenv("DISPLAY");
    }
    if (server_ > 0) {
      kill(server_, SIGTERM);
      waitpid(server_, nullptr, 0);
    }
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool ok() const { return ok_; }

 private:
  pid_t server_ = 0;
  bool ok_ = false;
  std::optional<std::string> previous_;
};
