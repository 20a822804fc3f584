// Layers and scenes: window-sized nodes that ignore their anchor for position, so their position
// is their bottom-left corner and scaling happens about their anchor (the screen centre, or
// (0.5, 0) once a scene sets that).
#pragma once

#include "engine/scene/Node.h"

namespace eng {

class Layer : public Node {
public:
    static Ref<Layer> create();
    bool init() override;  // content size = design window, anchor (0.5, 0.5), ignores anchor
};

// The root of a running tree. Its name is what --trace prints (the game's scene class name).
class Scene : public Node {
public:
    static Ref<Scene> create();
    bool init() override;
};

}  // namespace eng
