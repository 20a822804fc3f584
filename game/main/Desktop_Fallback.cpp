// Builds without the window backend: a play run without --headless falls back to headless.
#include <cstdio>

#include "main/Desktop.h"
#include "main/Headless_Run.h"

int runDesktop(const Options& options) {
    std::fprintf(stderr, "rougeline: the desktop window is not built yet; running headless instead%s\n",
                 options.seconds < 0.0 ? " (until the game ends; --seconds S stops earlier)" : "");
    return Run_Headless(options);
}
