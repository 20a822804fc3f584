// A small kit for building scenes as lists of steps: "a sprite of this picture at this position,
// scale and z under this parent", and the same for labels, picture buttons and emitters, so
// creation code reads as the layout.
#pragma once

#include <string>
#include <utility>

#include "engine/scene/Label.h"
#include "engine/scene/Particles.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/Widget.h"

// A sprite of `picture` (empty: an empty sprite) at `at` with uniform `scale`, attached to
// `parent` at local z `z`. Returns the non-owning pointer the scene keeps.
inline eng::Sprite* addSprite(eng::Node* parent, const std::string& picture, eng::Vec2 at, float scale = 1.f,
                              int z = 0) {
    auto sprite = picture.empty() ? eng::Sprite::create() : eng::Sprite::create(picture);
    sprite->setPosition(at);
    sprite->setScale(scale);
    return parent->addChild(std::move(sprite), z);
}

// The same sprite, attached hidden (shown later by an action chain).
inline eng::Sprite* addHiddenSprite(eng::Node* parent, const std::string& picture, eng::Vec2 at,
                                    float scale = 1.f, int z = 0) {
    auto* sprite = addSprite(parent, picture, at, scale, z);
    sprite->setVisible(false);
    return sprite;
}

// A TrueType label of `text` in `font` at `size` points, at `at` under `parent` at local z `z`.
inline eng::Label* addLabel(eng::Node* parent, const std::string& text, const std::string& font, float size,
                            eng::Vec2 at, int z = 0) {
    auto label = eng::Label::createWithTTF(text, font, size);
    label->setPosition(at);
    return parent->addChild(std::move(label), z);
}

// A button shown by `picture` in every state at `at` with uniform `scale`, attached to `parent` at
// local z `z`.
inline eng::Button* addPictureButton(eng::Node* parent, const std::string& picture, eng::Vec2 at,
                                     float scale = 1.f, int z = 0) {
    auto button = eng::Button::create(picture);
    button->setPosition(at);
    button->setScale(scale);
    return parent->addChild(std::move(button), z);
}

// A particle emitter of `file` at `at` whose particles move with it (grouped), attached to
// `parent` at local z `z`. It starts emitting at once; stop it when it should wait for a cue.
inline eng::Particles* addParticles(eng::Node* parent, const std::string& file, eng::Vec2 at, int z = 0) {
    auto emitter = eng::Particles::create(file);
    emitter->setPosition(at);
    emitter->setPositionType(eng::Particles::PositionType::Grouped);
    return parent->addChild(std::move(emitter), z);
}

// The middle of `node`'s content box in its own space: where a child sits centred on it.
inline eng::Vec2 centreOf(const eng::Node* node) {
    const auto size = node->getContentSize();
    return {size.width / 2, size.height / 2};
}
