// Headless backend (everything is inline; this unit anchors the library).
#include "engine/backend/headless/HeadlessPlatform.h"
