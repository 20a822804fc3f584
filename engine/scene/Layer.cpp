// Layers and scenes: window-sized, anchor in the middle, position at the bottom-left corner.
#include "engine/scene/Layer.h"

#include "engine/scene/SceneServices.h"

namespace eng {
namespace {

void initWindowSized(Node& n) {
    n.setIgnoreAnchorPointForPosition(true);
    n.setAnchorPoint({0.5f, 0.5f});
    n.setContentSize(SceneServices::current()->director.getWinSize());
}

}  // namespace

Ref<Layer> Layer::create() {
    return createAndInit<Layer>();
}

bool Layer::init() {
    initWindowSized(*this);
    return true;
}

Ref<Scene> Scene::create() {
    return createAndInit<Scene>();
}

bool Scene::init() {
    initWindowSized(*this);
    return true;
}

}  // namespace eng
