// The key-value store over a StorageArea (see the header for what it promises).
#include "engine/store/StorageAreaStore.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/core/Log.h"

namespace eng {
using storage::sameValue;

std::string StorageAreaStore::encode(const Value& v) {
    char buf[40];
    if (auto b = std::get_if<bool>(&v))
        std::snprintf(buf, sizeof buf, "b:%d", *b ? 1 : 0);
    else if (auto i = std::get_if<int>(&v))
        std::snprintf(buf, sizeof buf, "i:%d", *i);
    else  // nine significant digits read back to the same float
        std::snprintf(buf, sizeof buf, "f:%.9g", static_cast<double>(std::get<float>(v)));
    return buf;
}

// The letter before the colon picks the type and the rest must parse to its last character: "i:42"
// gives the int 42, while "i:42x", "i:" and "x:1" are refused. `out` is written only on success.
bool StorageAreaStore::decode(const std::string& text, Value* out) {
    if (text.size() < 3 || text[1] != ':') return false;
    const char* body = text.c_str() + 2;
    char* end = nullptr;
    // strtoll reports a number too large for long long only through errno, so a stale value from
    // an earlier call has to be cleared first.
    errno = 0;
    switch (text[0]) {
        case 'b':
            if (text == "b:0" || text == "b:1") {
                *out = text[2] == '1';
                return true;
            }
            return false;
        case 'i': {
            const long long n = std::strtoll(body, &end, 10);
            // Each test stops a different text: overflow of long long, trailing characters, no
            // digits at all, and a number such as 2147483648 that fits long long but not int.
            if (errno != 0 || *end != '\0' || end == body || n < std::numeric_limits<int>::min() ||
                n > std::numeric_limits<int>::max())
                return false;
            *out = static_cast<int>(n);
            return true;
        }
        case 'f': {
            const float f = std::strtof(body, &end);
            // errno is not consulted for floats, so the "inf" and very small numbers that encode
            // can print are read back, not refused.
            if (*end != '\0' || end == body) return false;
            *out = f;
            return true;
        }
        default:
            return false;
    }
}

// On false the store is still open and usable, with no area behind it. A store that was already
// open is closed first, which commits its flushed and unflushed changes to the old area.
bool StorageAreaStore::open(StorageArea* area, const std::string& name) {
    close();
    name_ = name;
    open_ = true;
    std::string why;
    if (!area || !area->available(&why)) {
        log("KeyValueStore: the browser's storage is unavailable (%s); progress is kept in memory only",
            area ? why.c_str() : "none");
        return false;
    }
    // The pointer is kept, not owned: the area must outlive this store or its close(), since the
    // destructor still writes through it.
    area_ = area;
    // The slash ends the name: with "save" the prefix "save/" matches neither "save2/a" nor the
    // set-aside "save.damaged/a", so damaged texts are not loaded again.
    const std::string prefix = name_ + "/";
    for (auto& [key, text] : area_->items(prefix)) {
        const std::string shortKey = key.substr(prefix.size());
        Value v;
        if (decode(text, &v)) {
            values_[shortKey] = v;
            committed_[shortKey] = v;
            continue;
        }
        // Keep the unreadable text where it can still be looked at; the key reads as missing.
        const std::string aside = name_ + ".damaged/" + shortKey;
        std::string error;
        // The copy is made before the original is removed, so a refused copy leaves the damaged
        // text under its own key.
        const bool moved = area_->setItem(aside, text, &error) && area_->removeItem(key, &error);
        if (moved)
            log("KeyValueStore: saved value of %s is damaged (\"%s\"); set aside as %s, the key reads as "
                "unset",
                shortKey.c_str(), text.substr(0, 40).c_str(), aside.c_str());
        else
            log("KeyValueStore: saved value of %s is damaged (\"%s\") and cannot be set aside (%s); the key "
                "reads as unset",
                shortKey.c_str(), text.substr(0, 40).c_str(), error.c_str());
    }
    return true;
}

void StorageAreaStore::openInMemory() {
    close();
    open_ = true;
}

// Unflushed changes are staged too, so closing loses nothing the area accepts. The maps are
// cleared only after the commit that reads them.
void StorageAreaStore::close() {
    if (!open_) return;
    // An open batch ends here for this area: what it flushed is committed now.
    stage();
    commit();
    area_ = nullptr;
    name_.clear();
    values_.clear();
    dirty_.clear();
    staged_.clear();
    committed_.clear();
    commitWanted_ = false;
    pending_ = 0;
    failing_ = false;
    readOnly_ = false;
    open_ = false;
}

// The pointer leads into `values_`: it stays good until the key is removed or the store is cleared
// or closed, and a later set() of the key changes what it shows.
const StorageAreaStore::Value* StorageAreaStore::find(const std::string& key) const {
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// Setting an equal value marks nothing, so it costs no write. `pending_` counts changes, not keys:
// setting a to 1, 2 and 3 adds three, yet stage() makes one entry of them.
void StorageAreaStore::set(const std::string& key, Value v) {
    auto [it, inserted] = values_.try_emplace(key, v);
    if (!inserted) {
        if (sameValue(it->second, v)) return;
        it->second = v;
    }
    dirty_.insert(key);
    ++pending_;
}

// The key stays in `dirty_` with no entry in `values_`, which is how stage() recognises a
// deletion.
void StorageAreaStore::remove(const std::string& key) {
    if (values_.erase(key) == 0) return;
    dirty_.insert(key);
    ++pending_;
}

// Values are not decoded here, so an item that open() would find damaged counts as saved.
bool StorageAreaStore::hasSaved(StorageArea& area, const std::string& name) {
    std::string why;
    return area.available(&why) && !area.items(name + "/").empty();
}

// Copies the values as they are now. In a batch, set a=1, flush, set a=2, end the batch: 1 is
// committed and 2 waits for the next flush.
void StorageAreaStore::stage() {
    for (const std::string& key : dirty_) {
        auto it = values_.find(key);
        staged_[key] = it == values_.end() ? std::nullopt : std::optional<Value>(it->second);
    }
    dirty_.clear();
    pending_ = 0;
    // Set even when nothing changed, so that a flush retries what a failed commit left in
    // `staged_`.
    commitWanted_ = true;
}

std::vector<std::string> StorageAreaStore::flush() {
    stage();
    return batchDepth_ == 0 ? commit() : std::vector<std::string>{};
}

std::vector<std::string> StorageAreaStore::endBatch() {
    // An end without a begin is ignored. After two begins the first end only lowers the depth to
    // 1; the second reaches 0 and commits.
    if (batchDepth_ == 0 || --batchDepth_ > 0) return {};
    return commit();
}

const StorageAreaStore::Value* StorageAreaStore::committed(const std::string& key) const {
    auto it = committed_.find(key);
    return it == committed_.end() ? nullptr : &it->second;
}

bool StorageAreaStore::writeItem(const std::string& key, const std::optional<Value>& v, std::string* error) {
    return v ? area_->setItem(itemKey(key), encode(*v), error) : area_->removeItem(itemKey(key), error);
}

// Runs only if a flush asked for it. In read-only mode it returns before touching anything, so
// staged changes remain counted as pending.
std::vector<std::string> StorageAreaStore::commit() {
    if (readOnly_ || !commitWanted_) return {};
    commitWanted_ = false;
    // In key order, so a run writes (and reports) the same way every time.
    std::vector<std::string> keys;
    keys.reserve(staged_.size());
    for (const auto& entry : staged_) keys.push_back(entry.first);
    std::sort(keys.begin(), keys.end());
    // Runs only once every write has succeeded: until then `committed_` must hold the old values,
    // because the undo below reads them.
    auto done = [&] {
        for (const auto& [key, v] : staged_) {
            if (v)
                committed_[key] = *v;
            else
                committed_.erase(key);
        }
        staged_.clear();
        return keys;
    };
    // With no area there is nothing that can fail: the keys count as committed and are reported as
    // such.
    if (!area_) return done();
    std::string error;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (writeItem(keys[i], staged_.at(keys[i]), &error)) continue;
        // Whole or nothing: the items this commit changed go back to what they held.
        std::string ignored;
        // If a went from 1 to 2 and b is then refused, a is written back as 1, or removed if it
        // was never committed. Item i itself needs no undo, as a failed write changes nothing.
        for (size_t j = 0; j < i; ++j) {
            auto was = committed_.find(keys[j]);
            writeItem(keys[j], was == committed_.end() ? std::nullopt : std::optional<Value>(was->second),
                      &ignored);
        }
        // Everything stays pending: the next flush tries again.
        if (!failing_)
            log("KeyValueStore: saving to the browser's storage failed (%s); progress is kept in memory "
                "and saved again at the next flush",
                error.c_str());
        // Silences the log until a commit succeeds, which makes the next failure worth a line
        // again.
        failing_ = true;
        return {};
    }
    failing_ = false;
    return done();
}

// Acts at once, even inside a batch, without stage() or commit(). In read-only mode the values in
// memory stay as well.
void StorageAreaStore::clearAll() {
    if (readOnly_) return;
    values_.clear();
    dirty_.clear();
    staged_.clear();
    committed_.clear();
    commitWanted_ = false;
    pending_ = 0;
    if (!area_) return;
    std::string error;
    for (const auto& item : area_->items(name_ + "/")) {
        if (!area_->removeItem(item.first, &error)) {
            log("KeyValueStore: clearing the browser's storage failed (%s)", error.c_str());
            return;
        }
    }
}

// The map has no order of its own, so the copy is sorted to give callers the same sequence each
// time.
std::vector<std::pair<std::string, StorageAreaStore::Value>> StorageAreaStore::sorted() const {
    std::vector<std::pair<std::string, Value>> out(values_.begin(), values_.end());
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

}  // namespace eng
