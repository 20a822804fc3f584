// Persistent key-value store on SQLite (WAL). Values are booleans, 32-bit ints or floats by
// text key; missing keys read false / 0 / 0.0. flush() makes every write before it durable
// against a killed process: at once, or, inside a batch (the engine makes each frame one), with
// the batch's single commit at its end, so the writes of one step of play land together or not
// at all. A damaged file is set aside (renamed) and the rows that can still be
// read start the new store; a file this user may read but not write is read and kept unchanged;
// a file that cannot be read at all is left as it is. Each case says so in the log; none crashes
// the game.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

class KeyValueStore {
public:
    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (creating) the store file for the game. Returns false when the file's values could
    // not be had, or only as a salvage the file cannot take: the store then works in memory and
    // says so in the log. A read-only file opens (true) with isReadOnly() set.
    bool open(const std::string& path);

    enum class Access { ReadOnly, ReadWrite };
    // Opens an existing store file as it is, for a tool: nothing is created, moved, repaired or
    // (ReadOnly) written next to it. False, with `error` saying why, when the file is missing,
    // damaged, not a store, cannot be read (or with ReadWrite written), or is in use by another
    // process.
    bool openExisting(const std::string& path, Access access, std::string* error);
    // An in-memory store (tests that need no file).
    void openInMemory();
    void close();
    bool isOpen() const;
    // The file was read but cannot be written: changes stay in memory.
    bool isReadOnly() const;
    const std::string& path() const;

    bool getBool(const std::string& key, bool fallback = false) const;
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.f) const;
    void setBool(const std::string& key, bool v);
    void setInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    bool contains(const std::string& key) const;
    // Makes every earlier write durable against a killed process: committed now, or inside a
    // batch at the batch's end. A commit that fails (a full disk) keeps the changes, says so
    // once, and the next flush tries again.
    void flush();
    // Batches nest; the outermost end commits every write flushed since the outermost begin in
    // one transaction (none when nothing was flushed). Writes made but not flushed stay pending.
    // close() commits an open batch too.
    void beginBatch();
    void endBatch();
    bool inBatch() const;
    // Folds the WAL back into the file: after a burst of writes such as the first-run seeding, so
    // the WAL never holds more than a few hundred KB (each commit also folds it past that). Inside
    // a batch the fold follows the batch's commit.
    void checkpoint();
    // Drops a key (written at the next flush).
    void remove(const std::string& key);
    // Every key with its value as text ("true"/"false", an int, or a float), sorted by key.
    std::vector<std::pair<std::string, std::string>> dump() const;
    // Deletes every key, durably.
    void clearAll();
    // Writes not yet committed: made since the last flush, or flushed in a batch still open (or
    // whose commit failed).
    size_t pendingWrites() const;
    // Called after each commit for every key it made durable, in key order, with the value as
    // dump() shows it ("" for a removed key); `onDisk` is false where the store keeps its values
    // in memory only (no file, or one it may not write). Null: none.
    using FlushObserver = std::function<void(const std::string& key, const std::string& value, bool onDisk)>;
    void setFlushObserver(FlushObserver observer);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
