// Persistent key-value store on SQLite (WAL). Values are booleans, 32-bit ints or floats by
// text key; missing keys read false / 0 / 0.0. flush() makes every write before it durable
// against a killed process. A damaged or unreadable file is set aside (renamed) and the store
// starts empty, saying so in the log; it never crashes the game.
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

    // Opens (creating) the store file. Returns false only when no store can be made at all (the
    // store then works in memory and says so in the log).
    bool open(const std::string& path);
    // An in-memory store (tests that need no file).
    void openInMemory();
    void close();
    bool isOpen() const;
    const std::string& path() const;

    bool getBool(const std::string& key, bool fallback = false) const;
    int getInt(const std::string& key, int fallback = 0) const;
    float getFloat(const std::string& key, float fallback = 0.f) const;
    void setBool(const std::string& key, bool v);
    void setInt(const std::string& key, int v);
    void setFloat(const std::string& key, float v);
    bool contains(const std::string& key) const;
    // Makes every earlier write durable against a killed process.
    void flush();
    // Drops a key (written at the next flush).
    void remove(const std::string& key);
    // Every key with its value as text ("true"/"false", an int, or a float), sorted by key.
    std::vector<std::pair<std::string, std::string>> dump() const;
    // Deletes every key, durably.
    void clearAll();
    // Writes since the last flush.
    size_t pendingWrites() const;
    // Called after each flush for every key it made durable, in key order, with the value as
    // dump() shows it ("" for a removed key). Null: none.
    using FlushObserver = std::function<void(const std::string& key, const std::string& value)>;
    void setFlushObserver(FlushObserver observer);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
