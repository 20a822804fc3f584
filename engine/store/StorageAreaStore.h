// The key-value store's values kept in a StorageArea (the browser build's localStorage), one
// item per key under "<name>/": "b:1", "i:42" or "f:0.5". Reads are served from memory; each
// commit writes the flushed keys synchronously, so a closed tab keeps everything committed. A
// flush commits at once, or inside a batch (one frame of play) with the batch's one write batch
// at its end. A commit is whole or nothing: a write that fails part-way puts back the items it
// had already changed. A full or unavailable area gives one log line and the game plays on in
// memory (a failed commit is tried again at the next flush); an unreadable saved value is set
// aside under "<name>.damaged/<key>" with a log line and reads as missing.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/store/StorageArea.h"
#include "engine/store/StoreValue.h"

namespace eng {

class StorageAreaStore {
public:
    using Value = storage::Value;

    StorageAreaStore() = default;
    // Flushes what is left.
    ~StorageAreaStore() { close(); }
    StorageAreaStore(const StorageAreaStore&) = delete;
    StorageAreaStore& operator=(const StorageAreaStore&) = delete;

    // Loads every value saved under `name`. False when the area cannot be used (values are then
    // kept in memory only).
    bool open(StorageArea* area, const std::string& name);
    void openInMemory();
    void close();
    bool isOpen() const { return open_; }
    // Whether values reach the area (false in memory, or while it is unusable).
    bool isPersistent() const { return area_ != nullptr; }
    // Whether anything is saved under `name` in `area`.
    static bool hasSaved(StorageArea& area, const std::string& name);
    // Reads the area but leaves it as it is: flushes keep the changes in memory.
    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool isReadOnly() const { return readOnly_; }
    const std::string& name() const { return name_; }

    const Value* find(const std::string& key) const;
    void set(const std::string& key, Value v);
    void remove(const std::string& key);
    // Takes the changed keys into the next commit and, outside a batch, commits: returns the keys
    // the commit saved (all of them in memory), in key order; none when nothing was committed.
    std::vector<std::string> flush();
    // Batches nest; the outermost end commits what was flushed within it and returns those keys.
    void beginBatch() { ++batchDepth_; }
    std::vector<std::string> endBatch();
    bool inBatch() const { return batchDepth_ > 0; }
    // The value a commit last saved for `key` (what the area holds for it), or null.
    const Value* committed(const std::string& key) const;
    void clearAll();
    // Writes not yet committed.
    size_t pendingWrites() const { return pending_ + staged_.size(); }
    // Every key with its value, sorted by key.
    std::vector<std::pair<std::string, Value>> sorted() const;

    // The saved text of a value and back ("b:1", "i:-3", "f:0.25"); false for anything else.
    static std::string encode(const Value& v);
    static bool decode(const std::string& text, Value* out);

private:
    std::string itemKey(const std::string& key) const { return name_ + "/" + key; }
    void stage();
    std::vector<std::string> commit();
    // Writes (or removes) one item as `v` says. False, with `error`, when the area refuses.
    bool writeItem(const std::string& key, const std::optional<Value>& v, std::string* error);

    StorageArea* area_ = nullptr;
    std::string name_;
    bool open_ = false;
    bool failing_ = false;  // log a failing flush once, not on every write
    bool readOnly_ = false;
    std::unordered_map<std::string, Value> values_;
    std::unordered_set<std::string> dirty_;  // changed since the last flush (absent = deleted)
    size_t pending_ = 0;
    // Flushed but not yet committed, with the value each flush saw (none = delete).
    std::unordered_map<std::string, std::optional<Value>> staged_;
    // What the area holds, as the last commits left it: a failed commit puts these back.
    std::unordered_map<std::string, Value> committed_;
    int batchDepth_ = 0;
    bool commitWanted_ = false;
};

}  // namespace eng
