// The trace lines of a run (--trace, --trace=LIST): scene changes, each flushed store write, each
// sound started and each call to the Java side, stamped with the game time.
#pragma once

#include "main/Options.h"

namespace eng {
class Engine;
}

// Hooks the chosen lines into the engine's director, store and audio log and the Java gate
// installed now. removeTrace undoes it before the engine goes.
void installTrace(const Options& options, eng::Engine& engine);
void removeTrace(eng::Engine& engine);
