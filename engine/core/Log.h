// The engine log: printf-style lines. Lines go to every installed sink (stderr when tracing,
// a capture buffer in tests).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

#if defined(__GNUC__)
__attribute__((format(printf, 1, 2)))
#endif
void log(const char* fmt, ...);

// Installs a sink; returns its id for removal. Sinks are called on the thread that logs.
int addLogSink(std::function<void(const std::string&)> sink);
void removeLogSink(int id);
// Lines logged since the last clear (always kept, bounded to the last 10000 lines).
std::vector<std::string> capturedLogLines();
void clearCapturedLog();

}  // namespace eng
