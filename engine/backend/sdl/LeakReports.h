// Leak reports in sanitizer builds: what the GL driver, the X and sound libraries and SDL keep
// for the life of the process is theirs, not ours. Those libraries are kept mapped until exit
// (a driver unloaded before the report leaves its allocations nameless) and their
// allocations are left out of the report. Does nothing in other builds.
#pragma once

namespace eng {

// Call once the GL context (and sound) are up, so every library they loaded stays mapped.
void keepLibrariesForLeakReports();

}  // namespace eng
