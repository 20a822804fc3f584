// Scroll strips: a window (the content size) onto an inner container that the player drags.
// Without bounce the container is kept inside the window's limits. A child widget that claims
// a touch shares it with the strip; past the drag threshold the strip takes the touch over and
// cancels the child's.
#include <algorithm>
#include <cmath>

#include "engine/action/Action.h"
#include "engine/scene/Input.h"
#include "engine/scene/SceneServices.h"
#include "engine/scene/Widget.h"

namespace eng {

namespace {
constexpr int kBounceActionTag = 0x5c01;
constexpr float kBounceBackSeconds = 0.25f;
// Release velocity is measured over the last moves within this window.
constexpr double kVelocityWindow = 0.1;
// Gliding slows by this factor per second and stops below the minimum speed.
constexpr float kGlideDecayPerSecond = 0.05f;
constexpr float kMinGlideSpeed = 20.f;

double gameTime() {
    const SceneServices* s = SceneServices::current();
    return s ? s->director.getTotalTime() : 0.0;
}
}  // namespace

Ref<ScrollStrip> ScrollStrip::create() {
    return createAndInit<ScrollStrip>();
}

bool ScrollStrip::init() {
    setAnchorPoint({0.f, 0.f});
    setCascadeOpacityEnabled(true);
    inner_ = Node::create();
    inner_->setAnchorPoint({0.f, 0.f});
    addChildNode(inner_, 0, -1, false);
    return true;
}

void ScrollStrip::setContentSize(Size s) {
    const Size inner = inner_ ? inner_->getContentSize() : Size();
    Node::setContentSize(s);
    if (!inner_) return;
    // The container is at least as big as the window.
    setInnerContainerSize(inner);
}

void ScrollStrip::setInnerContainerSize(Size s) {
    if (!inner_) return;
    const Size old = inner_->getContentSize();
    const Size fitted{std::max(s.width, size_.width), std::max(s.height, size_.height)};
    // Keep what shows at the top edge where it was (a taller container grows downwards).
    Vec2 p = inner_->getPosition();
    p.y -= fitted.height - old.height;
    inner_->setContentSize(fitted);
    inner_->setPosition(p);
    clampInner();
}

Size ScrollStrip::getInnerContainerSize() const {
    return inner_ ? inner_->getContentSize() : Size();
}

Vec2 ScrollStrip::getInnerContainerPosition() const {
    return inner_ ? inner_->getPosition() : Vec2();
}

void ScrollStrip::setInnerContainerPosition(Vec2 p) {
    if (!inner_) return;
    inner_->setPosition(p);
}

void ScrollStrip::clampInner() {
    if (!inner_) return;
    const Size in = inner_->getContentSize();
    const float minX = std::min(0.f, size_.width - in.width), minY = std::min(0.f, size_.height - in.height);
    Vec2 p = inner_->getPosition();
    p.x = std::clamp(p.x, minX, 0.f);
    p.y = std::clamp(p.y, minY, 0.f);
    inner_->setPosition(p);
}

void ScrollStrip::jumpToTop() {
    stopGliding();
    inner_->stopActionByTag(kBounceActionTag);
    inner_->setPositionY(size_.height - inner_->getContentSize().height);
    clampInner();
}

void ScrollStrip::jumpToBottom() {
    stopGliding();
    inner_->stopActionByTag(kBounceActionTag);
    inner_->setPositionY(0.f);
    clampInner();
}

void ScrollStrip::jumpToLeft() {
    stopGliding();
    inner_->stopActionByTag(kBounceActionTag);
    inner_->setPositionX(0.f);
    clampInner();
}

void ScrollStrip::jumpToRight() {
    stopGliding();
    inner_->stopActionByTag(kBounceActionTag);
    inner_->setPositionX(size_.width - inner_->getContentSize().width);
    clampInner();
}

void ScrollStrip::dragBy(Vec2 delta) {
    if (direction_ == ScrollDirection::Vertical) delta.x = 0.f;
    if (direction_ == ScrollDirection::Horizontal) delta.y = 0.f;
    // The drag is in world units; the container moves in the strip's own units.
    const Affine2D toNode = getWorldToNodeTransform();
    Vec2 local = toNode.applyVector(delta);
    if (direction_ == ScrollDirection::Vertical) local.x = 0.f;
    if (direction_ == ScrollDirection::Horizontal) local.y = 0.f;
    if (!bounce_) {
        inner_->setPosition(inner_->getPosition() + local);
        clampInner();
        return;
    }
    // With bounce the container may overshoot by half the drag, and springs back on release.
    const Size in = inner_->getContentSize();
    const float minX = std::min(0.f, size_.width - in.width), minY = std::min(0.f, size_.height - in.height);
    Vec2 p = inner_->getPosition();
    const bool outX = p.x > 0.f || p.x<minX, outY = p.y> 0.f || p.y < minY;
    p.x += outX ? local.x * 0.5f : local.x;
    p.y += outY ? local.y * 0.5f : local.y;
    inner_->setPosition(p);
}

bool ScrollStrip::onTouchBegan(Touch* t) {
    tracking_ = true;
    dragging_ = false;
    dragStart_ = t->getLocation();
    trackedChild_ = nullptr;
    samples_.clear();
    stopGliding();
    inner_->stopActionByTag(kBounceActionTag);
    return true;
}

void ScrollStrip::onTouchMoved(Touch* t) {
    if (!tracking_) return;
    Ref<Node> keep(this);
    if (!dragging_) {
        Vec2 d = t->getLocation() - dragStart_;
        if (direction_ == ScrollDirection::Vertical) d.x = 0.f;
        if (direction_ == ScrollDirection::Horizontal) d.y = 0.f;
        if (d.length() <= kDragThreshold) return;
        dragging_ = true;
        // The drag so far moves the content too.
        dragBy(t->getLocation() - dragStart_ - t->getDelta());
        if (trackedChild_) {
            Widget* child = trackedChild_;
            trackedChild_ = nullptr;
            child->cancelTouch(t);
        }
        if (callback_) callback_(this, ScrollEvent::ScrollingBegan);
        if (!tracking_) return;
    }
    dragBy(t->getDelta());
    samples_.push_back({t->getDelta(), gameTime()});
    if (samples_.size() > 16) samples_.erase(samples_.begin());
    if (callback_) callback_(this, ScrollEvent::Scrolling);
}

void ScrollStrip::onTouchEnded(Touch*) {
    const bool was = dragging_;
    tracking_ = false;
    dragging_ = false;
    trackedChild_ = nullptr;
    // A flick: the content glides on with the speed of the last moves.
    if (was && inertia_) {
        const double now = gameTime();
        Vec2 sum;
        double first = now;
        for (const Sample& smp : samples_) {
            if (now - smp.time > kVelocityWindow) continue;
            sum += smp.delta;
            first = std::min(first, smp.time);
        }
        // The moves cover the frames from the one before the first sample up to now.
        const double span = std::max(now - first + 1.0 / 60.0, 1.0 / 60.0);
        velocity_ = sum / static_cast<float>(span);
        if (direction_ == ScrollDirection::Vertical) velocity_.x = 0.f;
        if (direction_ == ScrollDirection::Horizontal) velocity_.y = 0.f;
        if (velocity_.length() > kMinGlideSpeed && !bounce_) {
            gliding_ = true;
            scheduleUpdate();
        }
    }
    samples_.clear();
    if (bounce_) {
        const Vec2 before = inner_->getPosition();
        clampInner();
        const Vec2 to = inner_->getPosition();
        if (!(before == to)) {
            inner_->setPosition(before);
            ActionRef back = act::easeBackOut(act::moveTo(kBounceBackSeconds, to));
            back->setTag(kBounceActionTag);
            inner_->runAction(back);
        }
    }
    if (was && callback_) {
        Ref<Node> keep(this);
        callback_(this, ScrollEvent::ScrollingEnded);
    }
}

void ScrollStrip::onTouchCancelled(Touch* t) {
    onTouchEnded(t);
}

void ScrollStrip::stopGliding() {
    if (!gliding_) return;
    gliding_ = false;
    velocity_ = {};
    unscheduleUpdate();
}

void ScrollStrip::update(float dt) {
    if (!gliding_) return;
    const Vec2 before = inner_->getPosition();
    dragBy(velocity_ * dt);
    velocity_ = velocity_ * std::pow(kGlideDecayPerSecond, dt);
    // Stopped by an edge, or slow enough.
    if (inner_->getPosition() == before || velocity_.length() < kMinGlideSpeed) {
        stopGliding();
        return;
    }
    if (callback_) {
        Ref<Node> keep(this);
        callback_(this, ScrollEvent::Scrolling);
    }
}

void ScrollStrip::onExit() {
    stopGliding();
    tracking_ = dragging_ = false;
    trackedChild_ = nullptr;
    Widget::onExit();
}

void ScrollStrip::childTouchBegan(Widget* child, Touch* t) {
    if (!isInteractive()) return;
    onTouchBegan(t);
    trackedChild_ = child;
}

void ScrollStrip::childTouchMoved(Widget* child, Touch* t) {
    if (!tracking_) return;
    if (trackedChild_ && trackedChild_ != child) return;
    onTouchMoved(t);
}

void ScrollStrip::childTouchEnded(Widget*, Touch* t) {
    if (!tracking_) return;
    onTouchEnded(t);
}

void ScrollStrip::visit(DrawContext& ctx, const Affine2D& parentTransform, uint8_t parentOpacity) {
    if (!visible_) return;
    if (!clipping_) {
        Node::visit(ctx, parentTransform, parentOpacity);
        return;
    }
    // Scissor to the window's box on screen (intersected with any outer clip).
    const Affine2D world = parentTransform * getNodeToParentTransform();
    Rect box = world.applyToRect(Rect(0, 0, size_.width, size_.height));
    if (ctx.clip) {
        const float x0 = std::max(box.getMinX(), ctx.clip->getMinX()),
                    y0 = std::max(box.getMinY(), ctx.clip->getMinY());
        const float x1 = std::min(box.getMaxX(), ctx.clip->getMaxX()),
                    y1 = std::min(box.getMaxY(), ctx.clip->getMaxY());
        box = Rect(x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0));
    }
    const Rect* outer = ctx.clip;
    ctx.clip = &box;
    Node::visit(ctx, parentTransform, parentOpacity);
    ctx.clip = outer;
}

}  // namespace eng
