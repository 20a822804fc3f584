// Rows that can still be read from a damaged store file. Internal to engine/store.
#pragma once

#include <string>

#include "engine/store/StoreFile.h"

namespace eng::storage {

// Reads what it can of the damaged store at `path` (and its WAL) into `rows`, through a private
// copy: the file itself is never written. A bad page costs the rows on it, not every row: each
// page of the copy is read in turn as the root of the table, so the rows of every page that is
// still sound are found even when the pages above them are lost.
void salvageRows(const std::string& path, Rows* rows);

}  // namespace eng::storage
