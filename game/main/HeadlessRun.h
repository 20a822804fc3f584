// A headless run of the game on the virtual clock, optionally replaying a script and tracing.
#pragma once

#include "main/Options.h"

// Runs the game without a window; returns the exit status (messages go to stderr).
int runHeadless(const Options& options);
