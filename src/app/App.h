#pragma once

// Parses the command line and runs the game (or one of its tools). Returns the
// process exit code: 0 done, 1 the game's data could not be found (see
// ResourceDirectory) or loaded, or a headless run's last save could not be
// written, 2 a bad command line or nothing to draw on, 3 another game holds the
// data directory (DirectoryLock).
// version is what --version prints.
int RunApp(int argc, char** argv, const char* version = "dev");
