// The ironroad executable: everything lives in the app layer.
#include "app/App.h"

int main(int argc, char** argv) { return RunApp(argc, argv, IRONROAD_VERSION); }
