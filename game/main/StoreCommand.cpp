// Store commands over the same store the game uses.
#include "main/StoreCommand.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <istream>
#include <ostream>
#include <string>

#include "engine/store/KeyValueStore.h"

namespace {

bool yes(std::string answer) {
    answer.erase(
        std::remove_if(answer.begin(), answer.end(), [](unsigned char c) { return std::isspace(c); }),
        answer.end());
    std::transform(answer.begin(), answer.end(), answer.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return answer == "y" || answer == "yes";
}

}  // namespace

int runStoreCommand(const Options& options, std::istream& in, std::ostream& out, std::ostream& err) {
    std::string error;
    const std::string folder = dataFolder(options, error);
    if (folder.empty()) {
        err << "rougeline: " << error << "\n";
        return 1;
    }
    const std::string file = storeFile(folder);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        // Nothing to show or delete; do not create a store just to look at it.
        err << "rougeline: no saved progress in " << folder << "\n";
        return 0;
    }

    // The file is read as it is: a damaged, foreign or unreadable store is reported, never set
    // aside, repaired or replaced (the game does that on its next start, keeping what it can).
    eng::KeyValueStore store;
    std::string why;
    if (!store.openExisting(file, eng::KeyValueStore::Access::ReadOnly, &why)) {
        err << "rougeline: cannot read the saved progress: " << why << "\n";
        return 1;
    }

    if (options.command == Options::Command::StoreDump) {
        for (const auto& [key, value] : store.dump()) out << key << " = " << value << "\n";
        return 0;
    }

    const size_t keys = store.dump().size();
    store.close();
    if (!options.yes) {
        out << "Delete the saved progress in " << file << " (" << keys << " keys)? [y/N] " << std::flush;
        std::string answer;
        if (!std::getline(in, answer) || !yes(answer)) {
            out << "Nothing deleted.\n";
            return 0;
        }
    }
    eng::KeyValueStore writable;
    if (!writable.openExisting(file, eng::KeyValueStore::Access::ReadWrite, &why)) {
        err << "rougeline: cannot delete the saved progress: " << why << "\n";
        return 1;
    }
    writable.clearAll();
    writable.close();
    out << "Saved progress deleted (" << keys << " keys).\n";
    return 0;
}
