// Placeholder until the host gate lands.
#include "engine/java/HostJavaOptions.h"

namespace eng {
void installHostJavaGate(const HostJavaOptions&) {}
}  // namespace eng
