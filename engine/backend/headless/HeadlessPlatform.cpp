// Headless backend: the virtual window never shows; closing and background are simulated.
#include "engine/backend/headless/HeadlessPlatform.h"

namespace eng {

bool HeadlessPlatform::pollEvents() {
    return !closed_;
}

void HeadlessPlatform::enterBackground() {
    if (onBackground) onBackground();
}

void HeadlessPlatform::enterForeground() {
    if (onForeground) onForeground();
}

}  // namespace eng
