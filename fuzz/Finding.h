#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

// Reports what a fuzz target found and aborts, which libFuzzer takes as a finding and
// keeps the input that led to it.
[[noreturn]] inline void Finding(const char* target, const char* what, const std::string& detail) {
  std::fprintf(stderr, "%s: %s: %s\n", target, what, detail.c_str());
  std::abort();
}
