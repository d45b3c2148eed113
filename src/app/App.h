#pragma once

// Parses the command line and runs the game (or one of its tools). Returns the
// process exit code: 0 done, 1 the game's data could not be found (see
// ResourceDirectory) or loaded, 2 a bad command line or nothing to draw on.
// version is what --version prints.
int RunApp(int argc, char** argv, const char* version = "dev");
