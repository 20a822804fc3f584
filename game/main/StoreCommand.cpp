// Store commands over the same store the game uses.
#include "main/StoreCommand.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <istream>
#include <ostream>
#include <string>

#include "engine/runtime/Log.h"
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

    // What the store says while opening (a damaged file set aside, a busy file) is shown.
    const int sink =
        eng::addLogSink([&err](const std::string& line) { err << "rougeline: " << line << "\n"; });
    eng::KeyValueStore store;
    const bool opened = store.open(file);
    eng::removeLogSink(sink);
    if (!opened) {
        err << "rougeline: cannot open the saved progress in " << file << "\n";
        return 1;
    }

    if (options.command == Options::Command::StoreDump) {
        for (const auto& [key, value] : store.dump()) out << key << " = " << value << "\n";
        return 0;
    }

    const size_t keys = store.dump().size();
    if (!options.yes) {
        out << "Delete the saved progress in " << file << " (" << keys << " keys)? [y/N] " << std::flush;
        std::string answer;
        if (!std::getline(in, answer) || !yes(answer)) {
            out << "Nothing deleted.\n";
            return 0;
        }
    }
    store.clearAll();
    store.close();
    out << "Saved progress deleted (" << keys << " keys).\n";
    return 0;
}
