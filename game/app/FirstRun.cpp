// First-run writes, each flushed; each block is one commit.
#include "app/FirstRun.h"

#include <string>

#include "app/SavedProgress.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace {

void putBool(eng::KeyValueStore& store, const std::string& key, bool v) {
    store.setBool(key, v);
    store.flush();
}
void putInt(eng::KeyValueStore& store, const std::string& key, int v) {
    store.setInt(key, v);
    store.flush();
}
void putFloat(eng::KeyValueStore& store, const std::string& key, float v) {
    store.setFloat(key, v);
    store.flush();
}

}  // namespace

void writeFirstRunDefaults(eng::KeyValueStore& store) {
    // A store that lost its "First_Time" row (or holds 0 there) may still hold progress: a default
    // only fills a key that is absent, so nothing the player earned is overwritten.
    const size_t held = store.dump().size();
    const bool flagPresent = store.contains(key::First_Time);
    int written = 0;
    auto absent = [&](const std::string& k) {
        if (store.contains(k)) return false;
        ++written;
        return true;
    };
    // One commit for the block: a start killed half-way leaves no "First_Time" without the rest.
    store.beginBatch();
    putBool(store, key::First_Time, true);
    if (absent(key::SoundOn)) putBool(store, key::SoundOn, true);
    if (absent(key::MusicOn)) putBool(store, key::MusicOn, true);
    if (absent(key::COIN_STORE)) putInt(store, key::COIN_STORE, 0);
    if (absent(key::TROPHY_STORE)) putInt(store, key::TROPHY_STORE, 0);
    if (absent(key::Winner_Generate)) putInt(store, key::Winner_Generate, 0);
    if (absent(key::Trophy_Progress)) putFloat(store, key::Trophy_Progress, 0.f);
    if (absent(key::Line_Progress_PER)) putFloat(store, key::Line_Progress_PER, 0.f);
    for (int level = 1; level <= 8; ++level)
        if (absent(levelUnlockKey(level))) putInt(store, levelUnlockKey(level), 0);
    store.endBatch();
    const size_t others = held - (flagPresent ? 1 : 0);
    if (others > 0)
        eng::log(
            "First run: \"%s\" %s but the store holds %zu other keys; wrote %d missing defaults and "
            "kept every saved value",
            key::First_Time, flagPresent ? "reads false" : "is missing or unreadable", others, written);
}

void writeUnlockSeeding(eng::KeyValueStore& store, int avatarNameNo) {
    // One commit, whether or not the caller's frame holds one already: the flag and the keys
    // reach the file together.
    store.beginBatch();
    putInt(store, key::Avatar_Name_NO, avatarNameNo);
    for (int c = 1; c <= 9; ++c) {
        for (int j = 0; j <= 10; ++j) {
            const int v = seededLocked(j) ? 0 : 1;
            const std::string other = stringFormat(key::Other_Item_unlock, c, j);
            putInt(store, other, v);
            putInt(store, other, v);
            for (int k = 1; k <= 5; ++k) {
                putInt(store, stringFormat(key::Dress_unlock, k, c, j), v);
                putInt(store, stringFormat(key::Top_unlock, k, c, j), v);
                putInt(store, stringFormat(key::Bottom_unlock, k, c, j), v);
            }
        }
    }
    putBool(store, key::Unlock_Seeded, true);
    // The burst of writes leaves a long WAL: fold it back (in the frame after the commit), so a
    // first run never needs much more free disk than the store itself.
    store.checkpoint();
    store.endBatch();
}
