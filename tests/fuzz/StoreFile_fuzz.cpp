// Fuzz target: bytes as the saved-progress file, opened as the store commands open it (read
// only) and as the game does (checks, salvage, setting aside, a write that must last).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

const std::filesystem::path& folder() {
    static const std::filesystem::path dir = [] {
        char templ[] = "/tmp/rougeline-fuzz-store-XXXXXX";
        const char* made = ::mkdtemp(templ);
        if (!made) std::abort();
        return std::filesystem::path(made);
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path file = folder() / "progress.sqlite";
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder(), ec))
        std::filesystem::remove_all(e.path(), ec);
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    {
        eng::KeyValueStore tool;
        std::string why;
        if (tool.openExisting(file.string(), eng::KeyValueStore::Access::ReadOnly, &why)) (void)tool.dump();
    }
    {
        eng::KeyValueStore game;
        game.open(file.string());
        (void)game.dump();
        game.setInt("COIN_STORE", 7);
        game.flush();
        game.close();
        // Whatever the file was, the store that replaced it keeps what was written.
        game.open(file.string());
        if (!game.isReadOnly() && game.getInt("COIN_STORE") != 7) std::abort();
    }
    eng::clearCapturedLog();
    return 0;
}
