// Persistent key-value store (first cut: in memory only; SQLite backing follows).
#include "engine/store/KeyValueStore.h"

#include <map>
#include <variant>

namespace eng {

struct KeyValueStore::Impl {
    std::map<std::string, std::variant<bool, int, float>> values;
    std::string path;
    bool open = false;
    size_t pending = 0;
};

KeyValueStore::KeyValueStore() : impl_(std::make_unique<Impl>()) {}
KeyValueStore::~KeyValueStore() = default;

bool KeyValueStore::open(const std::string& path) {
    impl_->path = path;
    impl_->open = true;
    return true;
}
void KeyValueStore::openInMemory() { impl_->open = true; }
void KeyValueStore::close() { impl_->open = false; }
bool KeyValueStore::isOpen() const { return impl_->open; }
const std::string& KeyValueStore::path() const { return impl_->path; }

bool KeyValueStore::getBool(const std::string& key, bool fallback) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return fallback;
    return std::visit([](auto v) { return v != 0; }, it->second);
}
int KeyValueStore::getInt(const std::string& key, int fallback) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return fallback;
    return std::visit([](auto v) { return static_cast<int>(v); }, it->second);
}
float KeyValueStore::getFloat(const std::string& key, float fallback) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return fallback;
    return std::visit([](auto v) { return static_cast<float>(v); }, it->second);
}
void KeyValueStore::setBool(const std::string& key, bool v) { impl_->values[key] = v, ++impl_->pending; }
void KeyValueStore::setInt(const std::string& key, int v) { impl_->values[key] = v, ++impl_->pending; }
void KeyValueStore::setFloat(const std::string& key, float v) { impl_->values[key] = v, ++impl_->pending; }
bool KeyValueStore::contains(const std::string& key) const { return impl_->values.count(key) != 0; }
void KeyValueStore::flush() { impl_->pending = 0; }
void KeyValueStore::remove(const std::string& key) { impl_->values.erase(key), ++impl_->pending; }
std::vector<std::pair<std::string, std::string>> KeyValueStore::dump() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& [k, v] : impl_->values)
        out.emplace_back(k, std::visit([](auto x) { return std::to_string(x); }, v));
    return out;
}
void KeyValueStore::clearAll() { impl_->values.clear(); }
size_t KeyValueStore::pendingWrites() const { return impl_->pending; }

}  // namespace eng
