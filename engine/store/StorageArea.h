// A string-to-string storage area that outlives the page, such as the browser's localStorage:
// the seam between the key-value store and where its values are kept. Calls are synchronous;
// a failed write (a full or blocked area) says why and changes nothing.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace eng {

class StorageArea {
public:
    virtual ~StorageArea() = default;
    // False when the area cannot be used at all (blocked by the browser's settings, say), with
    // the reason.
    virtual bool available(std::string* why) = 0;
    // Every item whose key starts with `prefix`.
    virtual std::vector<std::pair<std::string, std::string>> items(const std::string& prefix) = 0;
    virtual bool setItem(const std::string& key, const std::string& value, std::string* error) = 0;
    virtual bool removeItem(const std::string& key, std::string* error) = 0;
};

}  // namespace eng
