// A stored value (bool, 32-bit int or float) and what both stores make of it: its text, as
// dump() and the flush observer show it, and the typed reads with their conversions. Internal to
// engine/store; shared by the SQLite store and the browser's.
#pragma once

#include <string>
#include <variant>

namespace eng::storage {

using Value = std::variant<bool, int, float>;

// Bit for bit, so 0.0 and -0.0 differ and a NaN equals itself: a write of either is a change.
bool sameValue(const Value& a, const Value& b);

// "true"/"false", an int, or a float in nine significant digits (reads back to the same float).
std::string valueText(const Value& v);

// The value read as the asked type; `fallback` when there is none (null). A float read as an int
// truncates like a C cast, saturates out of range and gives `fallback` for NaN.
bool asBool(const Value* v, bool fallback);
int asInt(const Value* v, int fallback);
float asFloat(const Value* v, float fallback);

}  // namespace eng::storage
