#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Chooses SDL's audio driver while it lives ("dummy": a device that plays into
// nothing; an unknown name: no device at all), so no test needs sound hardware.
// The variable's previous value comes back when it goes.
class AudioDriver {
 public:
  explicit AudioDriver(const char* name) {
    if (const char* old = std::getenv(kVariable)) old_ = old;
    setenv(kVariable, name, 1);
  }
  ~AudioDriver() {
    if (old_)
      setenv(kVariable, old_->c_str(), 1);
    else
      unsetenv(kVariable);
  }
  AudioDriver(const AudioDriver&) = delete;
  AudioDriver& operator=(const AudioDriver&) = delete;

 private:
  static constexpr const char* kVariable = "SDL_AUDIODRIVER";
  std::optional<std::string> old_;
};
