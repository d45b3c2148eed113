#pragma once

// Parses the command line and runs the game (or one of its tools). Returns the
// process exit code.
int RunApp(int argc, char** argv);
