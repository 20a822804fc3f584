// Shared visual effects: particle burst with a sound, numbered frame animations, the pulse and the
// hit test used by the scenes. Each builds one action chain on the node it is given.
#include "effects/Effects.h"

#include "app/SavedProgress.h"
#include "engine/action/Action.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Files.h"
#include "engine/runtime/Services.h"
#include "engine/scene/Particles.h"
#include "engine/scene/Sprite.h"

eng::Particles* Particle_Use(eng::Node* parent, const std::string& file, float scale,
                             const std::string& sound, float delay, eng::Vec2 pos, int z) {
    if (!parent) return nullptr;
    auto made = eng::Particles::create(file);
    if (!made) return nullptr;
    made->stopSystem();
    made->setPosition(pos);
    made->setScale(scale);
    eng::Particles* emitter = parent->addChild(std::move(made), z);
    // The burst is cut 3 s after it starts, whatever the file's own duration says.
    emitter->runAction(eng::act::seq(eng::act::wait(delay), eng::act::call([emitter, sound] {
                                         emitter->resetSystem();
                                         eng::audio().playEffect(sound);
                                     }),
                                     eng::act::wait(3.f), eng::act::removeSelf()));
    return emitter;
}

void Frame_Animation_WO_SOUND(eng::Node* node, float delay, int first, int last, const std::string& prefix,
                              int repeats, float perFrame) {
    if (!node) return;
    auto animation = eng::Animation::create();
    for (int i = first; i <= last; ++i) {
        const std::string frame = stringFormat("%s%d.png", prefix.c_str(), i);
        // Missing frames are skipped: the animation is one frame shorter.
        if (eng::files().isFileExist(frame)) animation->addSpriteFrameWithFile(frame);
        if (i == last) break;  // last may be INT_MAX
    }
    animation->setDelayPerUnit(perFrame);
    animation->setRestoreOriginalFrame(false);
    if (animation->getFrames().empty()) {
        // Nothing to show: the node only waits, as the chain would have.
        node->runAction(eng::act::wait(delay));
        return;
    }
    node->runAction(eng::act::seq(eng::act::wait(delay), eng::act::repeat(eng::act::animate(animation),
                                                                          static_cast<unsigned>(repeats))));
}

void Scale_In_out(eng::Node* node, float delay, int repeats) {
    if (!node) return;
    // Pulse around the scale the node has now, even if another scale action is moving it.
    const float sx = node->getScaleX();
    const float sy = node->getScaleY();
    const float inX = static_cast<float>(static_cast<double>(sx) - 0.1);
    const float inY = static_cast<float>(static_cast<double>(sy) - 0.1);
    node->runAction(eng::act::seq(
        eng::act::wait(delay),
        eng::act::repeat(eng::act::seq(eng::act::scaleTo(0.3f, inX, inY), eng::act::scaleTo(0.3f, sx, sy)),
                         static_cast<unsigned>(repeats))));
}

bool Object_Touch(eng::Node* space, eng::Node* object, eng::Vec2 point) {
    if (!space || !object) return false;
    eng::Node* parent = object->getParent();
    if (parent == space) return object->getBoundingBox().containsPoint(point);
    // Elsewhere in the tree: a box of the object's unscaled size centred on its position seen
    // from `space`.
    const eng::Vec2 world =
        parent ? parent->convertToWorldSpace(object->getPosition()) : object->getPosition();
    const eng::Vec2 c = space->convertToNodeSpace(world);
    const eng::Size size = object->getContentSize();
    const eng::Rect box(c.x - size.width / 2.f, c.y - size.height / 2.f, size.width, size.height);
    return box.containsPoint(point);
}
