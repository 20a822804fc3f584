// The desktop window run. When the window backend is not part of the build, a fallback says so
// and runs headless instead.
#pragma once

#include "main/Options.h"

// Runs the game in a desktop window; returns the exit status.
int runDesktop(const Options& options);
