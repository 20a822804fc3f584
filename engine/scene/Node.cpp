// Scene-graph node: hierarchy, cached transform, lifecycle, and the node's share of the
// action, timer and input services.
#include "engine/scene/Node.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/action/Scheduler.h"
#include "engine/core/Log.h"
#include "engine/scene/Input.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SceneServices.h"

namespace eng {
namespace {

// Both counters are incremented before use, so the first number handed out is 1 and 0 means never
// attached. g_arrival moves on each attachment, g_created on each construction.
uint64_t g_arrival = 0;
uint64_t g_created = 0;

// Lower z goes first, and equal z falls back to the order of attachment. Arrival numbers are
// unique, so two attached children never tie.
bool drawsBefore(const Ref<Node>& a, const Ref<Node>& b) {
    if (a->getLocalZOrder() != b->getLocalZOrder()) return a->getLocalZOrder() < b->getLocalZOrder();
    return a->getOrderOfArrival() < b->getOrderOfArrival();
}

}  // namespace

Ref<Node> Node::create() {
    return createAndInit<Node>();
}

Node::Node() : creation_(++g_created) {}

uint64_t Node::nodesCreated() {
    return g_created;
}

Node::~Node() {
    // A child may outlive this node through another reference, so its back pointer must not be
    // left pointing at freed memory.
    for (auto& c : children_) c->parent_ = nullptr;
    // Services keep raw pointers to their targets; drop them before this node goes.
    if (SceneServices* s = SceneServices::current()) {
        s->actions.removeAllActionsFromTarget(this);
        s->scheduler.unscheduleAllForTarget(this);
        s->events.removeListenersForNode(this);
    }
}

// --- hierarchy -----------------------------------------------------------------------------

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    // The child's own tag is passed with setTagToo false, so this form leaves the tag as it was.
    contentNode()->addChildNode(Ref<Node>(child), localZOrder, child->getTag(), false);
}

void Node::addChildNode(Ref<Node> child, int z, int tag, bool setTagToo) {
    if (!child) return;
    // A node has at most one parent. To move one, hold a reference, remove it from the old parent
    // and then add it.
    if (child->parent_) {
        log("Node: child already has a parent; ignored");
        return;
    }
    if (child.get() == this) return;
    if (setTagToo) child->tag_ = tag;
    child->z_ = z;
    child->arrival_ = ++g_arrival;
    child->parent_ = this;
    child->transformDirty_ = true;
    // Taken before the move below, which leaves `child` empty.
    Node* raw = child.get();
    children_.push_back(std::move(child));
    childrenDirty_ = true;
    // Runs last, so onEnter() already sees the parent link and the list entry. If this node is not
    // running yet, its own onEnter() will reach the child later.
    if (running_) raw->onEnter();
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    Node* content = contentNode();
    // The caller may name a child that really sits in the inner container, so the call is passed
    // on. A direct child, such as the container itself, is still removed here.
    if (child->parent_ != this && content != this && child->parent_ == content) {
        content->removeChild(child, cleanup);
        return;
    }
    if (child->parent_ != this) return;
    // The child may be running the very call-back that removes it: keep it alive until we return.
    Ref<Node> keep(child);
    // The parent link stays in place during onExit() and cleanup(), so overrides can still reach
    // their ancestors.
    if (child->running_) child->onExit();
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    // Searched only now because the call-backs above may have changed children_, which would
    // invalidate an earlier iterator.
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](const Ref<Node>& r) { return r.get() == child; });
    if (it != children_.end()) children_.erase(it);
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this, true);
}

void Node::removeAllChildren() {
    // A node with an inner container keeps it; what was added goes.
    if (Node* content = contentNode(); content != this) {
        content->removeAllChildren();
        return;
    }
    std::vector<Ref<Node>> old;
    // Emptying children_ first means call-backs that add or remove children do not disturb this
    // loop. `old` keeps the removed nodes alive meanwhile, and a child added during the loop stays
    // attached.
    old.swap(children_);
    for (auto& c : old) {
        if (c->running_) c->onExit();
        c->cleanup();
        c->parent_ = nullptr;
    }
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n) {
        // The search starts at the node itself, so a scene returns itself.
        if (auto* s = dynamic_cast<const Scene*>(n)) return const_cast<Scene*>(s);
        n = n->parent_;
    }
    return nullptr;
}

void Node::releaseTouchListener(TouchOneByOneListener* listener) {
    if (!listener) return;
    // The services may already be gone during teardown; the call-backs are cleared either way.
    if (SceneServices* s = SceneServices::current()) s->events.removeListener(listener);
    listener->onTouchBegan = nullptr;
    listener->onTouchMoved = nullptr;
    listener->onTouchEnded = nullptr;
    listener->onTouchCancelled = nullptr;
}

bool Node::isVisibleWithAncestors() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// --- geometry ------------------------------------------------------------------------------

void Node::setPosition(Vec2 p) {
    if (p == position_) return;
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(Vec2 anchor) {
    if (anchor == anchor_) return;
    anchor_ = anchor;
    markTransformDirty();
}

void Node::setContentSize(Size s) {
    if (s == size_) return;
    size_ = s;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignore == ignoreAnchor_) return;
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setScale(float sx, float sy) {
    if (sx == scaleX_ && sy == scaleY_) return;
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}

void Node::setRotation(float degrees) {
    if (degrees == rotation_) return;
    rotation_ = degrees;
    markTransformDirty();
}

void Node::markTransformDirty() {
    transformDirty_ = true;
}

// Rebuilt only after a setter has marked it dirty, hence the mutable cache. For size 100×50,
// anchor (0.5, 0.5), position (200, 100) and scale 2, ap is (50, 25) and the translation is (200 -
// 2·50, 100 - 2·25) = (100, 50). With the anchor ignored, t becomes (250, 125) and the translation
// (150, 75). Code that changes position_, anchor_, size_, scale or rotation_ directly must call
// markTransformDirty().
Affine2D Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    const Vec2 ap = getAnchorPointInPoints();
    const Vec2 t = ignoreAnchor_ ? position_ + ap : position_;
    // T(t) · R(-rotation) · S(sx, sy) · T(-ap), multiplied out.
    float cs = 1.f, sn = 0.f;
    if (rotation_ != 0.f) {
        // Negated because rotation_ counts clockwise while sin and cos turn counter-clockwise.
        const float r = -degToRad(rotation_);
        cs = std::cos(r);
        sn = std::sin(r);
    }
    Affine2D m;
    m.a = cs * scaleX_;
    m.b = sn * scaleX_;
    m.c = -sn * scaleY_;
    m.d = cs * scaleY_;
    m.tx = t.x - (m.a * ap.x + m.c * ap.y);
    m.ty = t.y - (m.b * ap.x + m.d * ap.y);
    transform_ = m;
    transformDirty_ = false;
    return transform_;
}

Affine2D Node::getNodeToWorldTransform() const {
    Affine2D m = getNodeToParentTransform();
    // Each parent is multiplied on the left, so a point passes through the innermost transform
    // first. Only the local matrices are cached; the product is worked out on every call.
    for (const Node* p = parent_; p; p = p->parent_) m = p->getNodeToParentTransform() * m;
    return m;
}

Affine2D Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(Rect(0.f, 0.f, size_.width, size_.height));
}

// --- look ----------------------------------------------------------------------------------

void Node::setOpacity(uint8_t o) {
    opacity_ = o;
}

uint8_t Node::getDisplayedOpacity() const {
    // Held as unsigned because the product can reach 255·255, too much for a byte. An own opacity
    // of 128 under a cascading parent at 128 gives 128·128/255 = 64. The walk ends at the first
    // ancestor that does not cascade, whatever lies above it.
    unsigned value = opacity_;
    for (const Node* p = parent_; p; p = p->parent_) {
        if (!p->cascadeOpacity_) break;
        value = value * p->opacity_ / 255u;
    }
    return static_cast<uint8_t>(value);
}

void Node::setLocalZOrder(int z) {
    if (z == z_) return;
    z_ = z;
    // Only flags the parent; the sort waits for sortChildren(), so many changes in one frame cost
    // a single sort.
    if (parent_) parent_->childrenDirty_ = true;
}

void Node::sortChildren() {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), drawsBefore);
    childrenDirty_ = false;
}

// --- actions -------------------------------------------------------------------------------

Action* Node::runAction(Ref<Action> action) {
    if (!action) return nullptr;
    Action* raw = action.get();
    // The last argument adds the action paused when the node is not running; onEnter() resumes it.
    // The raw pointer is taken beforehand because the action is moved away, and the caller does
    // not own it.
    SceneServices::current()->actions.addAction(std::move(action), this, !running_);
    return raw;
}

void Node::stopAllActions() {
    SceneServices::current()->actions.removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // The target check keeps one node from stopping an action that runs on another.
    if (action && action->getTarget() == this) SceneServices::current()->actions.removeAction(action);
}

void Node::stopActionByTag(int tag) {
    SceneServices::current()->actions.removeActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    const SceneServices* s = SceneServices::current();
    return s ? s->actions.numberOfRunningActionsInTarget(this) : 0;
}

// --- timers --------------------------------------------------------------------------------

void Node::schedule(TimerCallback cb, const std::string& key, float interval, unsigned repeat, float delay) {
    // As with actions, a timer set on a node that is not running starts paused until onEnter().
    SceneServices::current()->scheduler.schedule(std::move(cb), this, key, interval, repeat, delay,
                                                 !running_);
}

void Node::scheduleOnce(TimerCallback cb, const std::string& key, float delay) {
    // A repeat of 0 means one firing, after `delay`.
    schedule(std::move(cb), key, 0.f, 0, delay);
}

void Node::unschedule(const std::string& key) {
    SceneServices::current()->scheduler.unschedule(this, key);
}

bool Node::isScheduled(const std::string& key) const {
    const SceneServices* s = SceneServices::current();
    return s && s->scheduler.isScheduled(this, key);
}

void Node::unscheduleAllCallbacks() {
    SceneServices::current()->scheduler.unscheduleAllForTarget(this);
}

void Node::scheduleUpdate() {
    SceneServices::current()->scheduler.scheduleUpdate(this, !running_);
}

void Node::unscheduleUpdate() {
    SceneServices::current()->scheduler.unscheduleUpdate(this);
}

// --- lifecycle -----------------------------------------------------------------------------

void Node::onEnter() {
    if (running_) return;
    // Set before the children are walked, so a child added by a sibling's onEnter() is entered at
    // once by addChildNode(). The guard above makes a second call harmless.
    running_ = true;
    SceneServices* s = SceneServices::current();
    s->actions.resumeTarget(this);
    s->scheduler.resumeTarget(this);
    // A child's onEnter may change the child list; walk a snapshot.
    std::vector<Ref<Node>> snapshot = children_;
    // The parent check skips a child that an earlier sibling's onEnter() has detached.
    for (auto& c : snapshot)
        if (c->parent_ == this) c->onEnter();
}

void Node::onExit() {
    if (!running_) return;
    // Children leave before their parent is paused, the reverse of onEnter(). The snapshot also
    // holds a reference to each child, in case a call-back removes it.
    std::vector<Ref<Node>> snapshot = children_;
    for (auto& c : snapshot)
        if (c->parent_ == this) c->onExit();
    SceneServices* s = SceneServices::current();
    s->actions.pauseTarget(this);
    s->scheduler.pauseTarget(this);
    running_ = false;
}

void Node::cleanup() {
    if (SceneServices* s = SceneServices::current()) {
        s->actions.removeAllActionsFromTarget(this);
        s->scheduler.unscheduleAllForTarget(this);
        s->events.removeListenersForNode(this);
    }
    // The whole subtree is cleaned, but parent links and running_ are left alone; the removing
    // methods exit and detach the node themselves.
    std::vector<Ref<Node>> snapshot = children_;
    for (auto& c : snapshot) c->cleanup();
}

// --- drawing -------------------------------------------------------------------------------

void Node::visit(DrawContext& ctx, const Affine2D& parentTransform, uint8_t parentOpacity) {
    if (!visible_) return;
    // Must come before the loops below, which stop at the first child with z of 0 or more and so
    // rely on sorted order.
    sortChildren();
    const Affine2D world = parentTransform * getNodeToParentTransform();
    const uint8_t shown = static_cast<uint8_t>(unsigned(opacity_) * parentOpacity / 255u);
    // Without cascading, the children start again from full opacity, which matches where
    // getDisplayedOpacity() stops.
    const uint8_t passed = cascadeOpacity_ ? shown : 255;
    // The count is read once and children_ is indexed directly, so draw() and visit() overrides
    // must not add or remove children of this node.
    const size_t n = children_.size();
    size_t i = 0;
    // Children with negative z are drawn behind this node's own picture, the rest in front of it.
    for (; i < n && children_[i]->z_ < 0; ++i) children_[i]->visit(ctx, world, passed);
    draw(ctx, world, shown);
    for (; i < n; ++i) children_[i]->visit(ctx, world, passed);
}

}  // namespace eng
