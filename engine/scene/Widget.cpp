// Widgets and buttons. Each widget owns a swallowing one-by-one listener that is registered
// while the widget is in the running scene. A button inside a scroll strip shares its touch
// with the strip, which cancels the button's touch once the drag passes the threshold.
#include "engine/scene/Widget.h"

#include "engine/scene/DrawHelpers.h"
#include "engine/scene/Input.h"
#include "engine/scene/SceneServices.h"

namespace eng {

// --- Widget --------------------------------------------------------------------------------

Widget::~Widget() {
    releaseTouchListener(listener_.get());
}

// The flag is stored as well as passed on, because no listener exists before the first onEnter(),
// which applies the stored value.
void Widget::setSwallowTouches(bool s) {
    swallow_ = s;
    if (listener_) listener_->setSwallowTouches(s);
}

// The point is taken into the node's own space, so the test is against the unrotated, unscaled
// content box. Visibility and enabled state are left to isInteractive().
bool Widget::hitTest(Vec2 worldPoint) const {
    const Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0, 0, size_.width, size_.height).containsPoint(p);
}

bool Widget::isInteractive() const {
    if (!enabled_ || !running_) return false;
    if (!isVisibleWithAncestors()) return false;
    // A disabled strip (or other widget) disables what it holds.
    for (const Node* n = this; n; n = n->getParent())
        if (auto* w = dynamic_cast<const Widget*>(n); w && !w->isEnabled()) return false;
    return true;
}

// The search starts at the parent, so calling it on a strip gives the next strip outwards. The
// clip check in onEnter() walks nested strips this way.
ScrollStrip* Widget::findScrollParent() const {
    for (Node* n = parent_; n; n = n->getParent())
        if (auto* s = dynamic_cast<ScrollStrip*>(n)) return s;
    return nullptr;
}

void Widget::onEnter() {
    Node::onEnter();
    // The listener is built once and reused on later entries; onExit() only unregisters it. Its
    // callbacks hold a bare this pointer.
    if (!listener_) {
        listener_ = TouchOneByOneListener::create();
        listener_->onTouchBegan = [this](Touch* t) {
            if (!isInteractive() || !hitTest(t->getLocation())) return false;
            // Outside a clipping strip's window the widget cannot be seen, so it is not hit.
            for (ScrollStrip* s = findScrollParent(); s; s = s->findScrollParent())
                if (s->isClippingEnabled() && !s->hitTest(t->getLocation())) return false;
            return onTouchBegan(t);
        };
        listener_->onTouchMoved = [this](Touch* t) { onTouchMoved(t); };
        listener_->onTouchEnded = [this](Touch* t) { onTouchEnded(t); };
        listener_->onTouchCancelled = [this](Touch* t) { onTouchCancelled(t); };
    }
    listener_->setSwallowTouches(swallow_);
    SceneServices::current()->events.addListenerWithSceneGraphPriority(listener_, this);
}

void Widget::onExit() {
    if (listener_) SceneServices::current()->events.removeListener(listener_.get());
    Node::onExit();
}

// --- Button --------------------------------------------------------------------------------

Ref<Button> Button::create(const std::string& normal, const std::string& pressed,
                           const std::string& disabled) {
    Ref<Button> b = makeRef<Button>();
    b->setAnchorPoint({0.5f, 0.5f});
    b->setCascadeOpacityEnabled(true);
    b->loadTextures(normal, pressed, disabled);
    return b;
}

namespace {
Ref<Sprite> pictureOrNull(const std::string& file) {
    // An empty name gives null, but a missing picture still gives a sprite, one without a texture.
    // That is why users of these sprites test getTexture() as well as the pointer.
    return file.empty() ? nullptr : Sprite::create(file);
}
}  // namespace

void Button::loadTextureNormal(const std::string& file) {
    normalFile_ = file;
    normal_ = pictureOrNull(file);
    // Only the normal picture sets the button's size; the pressed and disabled ones are stretched
    // to the same box. Reloading it replaces a size set through setContentSize().
    Node::setContentSize(normal_ ? normal_->getContentSize() : Size());
}

void Button::loadTexturePressed(const std::string& file) {
    pressedFile_ = file;
    pressedSprite_ = pictureOrNull(file);
}

void Button::loadTextureDisabled(const std::string& file) {
    disabledFile_ = file;
    disabled_ = pictureOrNull(file);
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    loadTextureNormal(normal);
    loadTexturePressed(pressed);
    loadTextureDisabled(disabled);
}

void Button::setContentSize(Size s) {
    Node::setContentSize(s);
}

// Follows the same choice as draw(): a state whose picture is absent or failed to load falls back
// to the normal file.
const std::string& Button::getCurrentFile() const {
    if (!bright_ && disabled_ && disabled_->getTexture()) return disabledFile_;
    if (bright_ && pressed_ && pressedSprite_ && pressedSprite_->getTexture()) return pressedFile_;
    return normalFile_;
}

void Button::refreshLook() {}

bool Button::onTouchBegan(Touch* t) {
    pressed_ = true;
    cancelled_ = false;
    // The callback may drop the last Ref to this button, so one is held until the method returns.
    Ref<Node> keep(this);
    if (ScrollStrip* s = findScrollParent()) s->childTouchBegan(this, t);
    if (callback_ && !cancelled_) callback_(this, TouchEventType::Began);
    return true;
}

void Button::onTouchMoved(Touch* t) {
    Ref<Node> keep(this);
    // The strip goes first because it may call cancelTouch() from inside this call. Moves are
    // still forwarded after that, which keeps the strip scrolling while the button itself stays
    // silent.
    if (ScrollStrip* s = findScrollParent()) s->childTouchMoved(this, t);
    if (cancelled_) return;
    // Sliding off the button drops the pressed look, and sliding back on restores it.
    pressed_ = hitTest(t->getLocation());
    if (callback_) callback_(this, TouchEventType::Moved);
}

void Button::onTouchEnded(Touch* t) {
    Ref<Node> keep(this);
    if (ScrollStrip* s = findScrollParent()) s->childTouchEnded(this, t);
    // cancelTouch() has already reported Canceled for this touch, so the release only clears the
    // flag and sends nothing more.
    if (cancelled_) {
        cancelled_ = false;
        return;
    }
    // Checked again at release, since the button may have been hidden or disabled during the
    // press; that release counts as Canceled.
    const bool inside = hitTest(t->getLocation()) && isInteractive();
    pressed_ = false;
    if (callback_) callback_(this, inside ? TouchEventType::Ended : TouchEventType::Canceled);
}

void Button::onTouchCancelled(Touch* t) {
    Ref<Node> keep(this);
    if (ScrollStrip* s = findScrollParent()) s->childTouchEnded(this, t);
    if (cancelled_) {
        cancelled_ = false;
        return;
    }
    pressed_ = false;
    if (callback_) callback_(this, TouchEventType::Canceled);
}

void Button::cancelTouch(Touch*) {
    if (cancelled_ || !pressed_) {
        pressed_ = false;
        return;
    }
    // Set before the callback runs, so a nested cancelTouch() cannot report Canceled twice.
    cancelled_ = true;
    pressed_ = false;
    Ref<Node> keep(this);
    if (callback_) callback_(this, TouchEventType::Canceled);
}

void Button::draw(DrawContext& ctx, const Affine2D& transform, uint8_t opacity) {
    Sprite* pic = normal_.get();
    Color3B tint = color_;
    bool zoom = false;
    if (!bright_) {
        // A disabled picture keeps the node's own colour. Without one, each channel is halved, so
        // 255 becomes 127.
        if (disabled_ && disabled_->getTexture())
            pic = disabled_.get();
        else
            tint = {uint8_t(tint.r / 2), uint8_t(tint.g / 2), uint8_t(tint.b / 2)};  // greyed normal picture
    } else if (pressed_) {
        if (pressedSprite_ && pressedSprite_->getTexture()) pic = pressedSprite_.get();
        zoom = pressedAction_ && zoom_ != 0.f;
    }
    if (!pic || !pic->getTexture() || size_.width <= 0.f || size_.height <= 0.f) return;
    Affine2D m = transform;
    if (zoom) {
        // Press zoom about the button's centre, without touching the node's own scale.
        const Vec2 c{size_.width * 0.5f, size_.height * 0.5f};
        const float s = 1.f + zoom_;
        // The rightmost step applies first: centre to origin, scale, then back. With zoom_ 0.1 and
        // width 100, the left edge goes 0, -50, -55, -5 and the right edge ends at 105. hitTest()
        // still uses the unzoomed box.
        m = transform * Affine2D::translation(c) * Affine2D::scaling(s, s) * Affine2D::translation(-c);
    }
    drawTexturedRect(ctx, pic->getTexture(), m, Rect(0, 0, size_.width, size_.height),
                     premultiplied(tint, opacity), pic->getBlendFunc());
}

}  // namespace eng
