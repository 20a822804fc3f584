// First-run writes, each flushed at once.
#include "app/FirstRun.h"

#include <string>

#include "app/SavedProgress.h"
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
    putBool(store, key::First_Time, true);
    putBool(store, key::SoundOn, true);
    putBool(store, key::MusicOn, true);
    putInt(store, key::COIN_STORE, 0);
    putInt(store, key::TROPHY_STORE, 0);
    putInt(store, key::Winner_Generate, 0);
    putFloat(store, key::Trophy_Progress, 0.f);
    putFloat(store, key::Line_Progress_PER, 0.f);
    for (int level = 1; level <= 8; ++level) putInt(store, levelUnlockKey(level), 0);
}

void writeUnlockSeeding(eng::KeyValueStore& store, int avatarNameNo) {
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
}
