// `rougeline store dump`, `store reset` and `store set`: look at, delete or set up the saved
// progress.
#pragma once

#include <iosfwd>

#include "main/Options.h"

// Runs the store command of `options`; answers for reset are read from `in`. Returns the exit
// status; the listing goes to `out`, messages to `err`.
int runStoreCommand(const Options& options, std::istream& in, std::ostream& out, std::ostream& err);
