// The key-value store of the browser build: the values live in the page's localStorage, one
// item per key under "<path>/", written synchronously at each commit (no asynchronous file-system
// sync that a closed tab could cut short): at a flush, or once per frame for the flushes made in
// it, as one write batch that lands whole or is put back. A full or blocked localStorage gives one log line
// and the game plays on in memory. Chosen at build time in place of the SQLite store.
#include <emscripten/emscripten.h>

#include <cstdlib>

#include "engine/store/KeyValueStore.h"
#include "engine/store/StorageAreaStore.h"
#include "engine/store/StoreValue.h"

namespace {

// clang-format off
// Each call returns a string made with malloc (freed by the caller), or null.
EM_JS(char*, rlLocalStorageProbe, (), {
    try {
        // Reading only: a full storage still holds the saved progress (its writes fail at a flush).
        void window.localStorage.length;
        return 0;
    } catch (e) {
        return allocateUTF8(String(e && e.name ? e.name + ": " + e.message : e));
    }
});
// Takes a snapshot of the items under a prefix and returns how many there are; the two calls
// after it read the snapshot's keys and values by index.
EM_JS(int, rlLocalStorageSnapshot, (const char* prefix), {
    const p = UTF8ToString(prefix);
    const out = [];
    try {
        const s = window.localStorage;
        for (let i = 0; i < s.length; ++i) {
            const k = s.key(i);
            if (k !== null && k.startsWith(p)) out.push([k, s.getItem(k)]);
        }
    } catch (e) {
    }
    Module.rlStorageSnapshot = out;
    return out.length;
});
EM_JS(char*, rlLocalStorageSnapshotItem, (int index, int part), {
    const item = (Module.rlStorageSnapshot || [])[index];
    return item ? allocateUTF8(String(item[part])) : 0;
});
EM_JS(char*, rlLocalStorageSet, (const char* key, const char* value), {
    try {
        window.localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 0;
    } catch (e) {
        return allocateUTF8(String(e && e.name ? e.name + ": " + e.message : e));
    }
});
EM_JS(char*, rlLocalStorageRemove, (const char* key), {
    try {
        window.localStorage.removeItem(UTF8ToString(key));
        return 0;
    } catch (e) {
        return allocateUTF8(String(e && e.name ? e.name + ": " + e.message : e));
    }
});
// clang-format on

// Takes a malloc'd string from JS: true (and `error` untouched) when there was none.
bool noError(char* text, std::string* error) {
    if (!text) return true;
    if (error) *error = text;
    std::free(text);
    return false;
}

// A malloc'd string from JS as a std::string ("" for none).
std::string takeString(char* text) {
    if (!text) return {};
    std::string s = text;
    std::free(text);
    return s;
}

class LocalStorageArea : public eng::StorageArea {
public:
    bool available(std::string* why) override { return noError(rlLocalStorageProbe(), why); }

    std::vector<std::pair<std::string, std::string>> items(const std::string& prefix) override {
        std::vector<std::pair<std::string, std::string>> out;
        const int n = rlLocalStorageSnapshot(prefix.c_str());
        for (int i = 0; i < n; ++i)
            out.emplace_back(takeString(rlLocalStorageSnapshotItem(i, 0)),
                             takeString(rlLocalStorageSnapshotItem(i, 1)));
        return out;
    }

    bool setItem(const std::string& key, const std::string& value, std::string* error) override {
        return noError(rlLocalStorageSet(key.c_str(), value.c_str()), error);
    }

    bool removeItem(const std::string& key, std::string* error) override {
        return noError(rlLocalStorageRemove(key.c_str()), error);
    }
};

}  // namespace

namespace eng {

using storage::valueText;

struct KeyValueStore::Impl {
    LocalStorageArea area;
    StorageAreaStore values;
    std::string path;
    FlushObserver observer;

    // Tells the observer about the keys a commit saved, with the values it saved.
    void report(const std::vector<std::string>& saved) {
        if (!observer) return;
        const bool onDisk = values.isPersistent();
        for (const std::string& key : saved) {
            const StorageAreaStore::Value* v = values.committed(key);
            observer(key, v ? valueText(*v) : std::string(), onDisk);
        }
    }
};

KeyValueStore::KeyValueStore() : impl_(std::make_unique<Impl>()) {}

KeyValueStore::~KeyValueStore() {
    close();
}

bool KeyValueStore::open(const std::string& path) {
    close();
    impl_->path = path;
    return impl_->values.open(&impl_->area, path);
}

bool KeyValueStore::openExisting(const std::string& path, Access access, std::string* error) {
    close();
    if (!StorageAreaStore::hasSaved(impl_->area, path)) {
        if (error) *error = "no saved progress under " + path + " in this browser's storage";
        return false;
    }
    impl_->path = path;
    if (!impl_->values.open(&impl_->area, path)) {
        if (error) *error = "the browser's storage cannot be read";
        return false;
    }
    impl_->values.setReadOnly(access == Access::ReadOnly);
    return true;
}

bool KeyValueStore::isReadOnly() const {
    return impl_->values.isReadOnly();
}

void KeyValueStore::checkpoint() {
    // Nothing to fold: each commit is already in the browser's storage.
    if (!impl_->values.inBatch()) flush();
}

void KeyValueStore::openInMemory() {
    close();
    impl_->path.clear();
    impl_->values.openInMemory();
}

void KeyValueStore::close() {
    impl_->values.close();
}

bool KeyValueStore::isOpen() const {
    return impl_->values.isOpen();
}

const std::string& KeyValueStore::path() const {
    return impl_->path;
}

bool KeyValueStore::getBool(const std::string& key, bool fallback) const {
    return storage::asBool(impl_->values.find(key), fallback);
}

int KeyValueStore::getInt(const std::string& key, int fallback) const {
    return storage::asInt(impl_->values.find(key), fallback);
}

float KeyValueStore::getFloat(const std::string& key, float fallback) const {
    return storage::asFloat(impl_->values.find(key), fallback);
}

void KeyValueStore::setBool(const std::string& key, bool v) {
    impl_->values.set(key, v);
}
void KeyValueStore::setInt(const std::string& key, int v) {
    impl_->values.set(key, v);
}
void KeyValueStore::setFloat(const std::string& key, float v) {
    impl_->values.set(key, v);
}

bool KeyValueStore::contains(const std::string& key) const {
    return impl_->values.find(key) != nullptr;
}

void KeyValueStore::flush() {
    impl_->report(impl_->values.flush());
}

void KeyValueStore::beginBatch() {
    impl_->values.beginBatch();
}

void KeyValueStore::endBatch() {
    impl_->report(impl_->values.endBatch());
}

bool KeyValueStore::inBatch() const {
    return impl_->values.inBatch();
}

void KeyValueStore::setFlushObserver(FlushObserver observer) {
    impl_->observer = std::move(observer);
}

void KeyValueStore::remove(const std::string& key) {
    impl_->values.remove(key);
}

std::vector<std::pair<std::string, std::string>> KeyValueStore::dump() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [key, v] : impl_->values.sorted()) out.emplace_back(key, valueText(v));
    return out;
}

void KeyValueStore::clearAll() {
    impl_->values.clearAll();
}

size_t KeyValueStore::pendingWrites() const {
    return impl_->values.pendingWrites();
}

}  // namespace eng
