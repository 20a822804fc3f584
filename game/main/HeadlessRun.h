// A headless run of the game on the virtual clock, optionally replaying a script and tracing.
#pragma once

#include "main/Options.h"
#include "main/Play.h"

// Runs the game without a window; returns the exit status (messages go to stderr).
int runHeadless(const Options& options);
// The same with the settings already worked out (a window run that could not open its window).
int runHeadless(const PlaySettings& settings);
