#include "app/App.h"

#include <cstdio>

int RunApp(int, char**) {
  std::puts("ironroad: nothing to run yet");
  return 0;
}
