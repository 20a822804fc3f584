// The trace lines of a run (--trace, --trace=LIST): scene changes, each flushed store write, each
// sound started and each call to the Java side, stamped with the game time.
#pragma once

namespace eng {
class Engine;
}

// What a traced run prints besides its seed and end: scene changes and engine log lines (plain
// --trace), and on request each flushed store write, each sound started and each Java call.
struct TraceSet {
    bool scene = false;
    bool log = false;
    bool store = false;
    bool sound = false;
    bool java = false;
};

// Hooks the chosen lines into the engine's director, store and audio log and the Java gate
// installed now. removeTrace undoes it before the engine goes.
void installTrace(const TraceSet& what, eng::Engine& engine);
void removeTrace(eng::Engine& engine);
