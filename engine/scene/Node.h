// The scene-graph node: transform, anchor, content size, opacity, tint, tag/name, z-order,
// children, and the node's actions, timers and input listeners.
//
// Node-to-parent transform:
//   T(position + (ignoresAnchor ? anchorInPoints : 0)) · R(-rotation) · S(scaleX, scaleY) ·
//   T(-anchorInPoints)
// with anchorInPoints = anchor × contentSize; rotation is in degrees, clockwise on screen.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Ref.h"

namespace eng {

class Action;
struct DrawList;
class Scene;
class EventListener;
class TouchOneByOneListener;

// Context passed down while a node tree is turned into draw commands.
struct DrawContext {
    DrawList* list = nullptr;
    const Rect* clip = nullptr;  // active scissor box in design units
};

class Node : public RefCounted {
public:
    static Ref<Node> create();
    Node();
    ~Node() override;

    virtual bool init() { return true; }

    // --- hierarchy -----------------------------------------------------------------------
    // Attaches `child` and returns it as a raw, non-owning pointer of its own type. Every
    // addChild, removeChild and removeAllChildren acts on contentNode(), whatever the pointer
    // type it is called through (a scroll strip's children go into its inner container).
    template <class T>
    T* addChild(Ref<T> child, int localZOrder = 0) {
        T* raw = child.get();
        contentNode()->addChildNode(Ref<Node>(std::move(child)), localZOrder, raw ? raw->getTag() : -1,
                                    false);
        return raw;
    }
    template <class T>
    T* addChild(Ref<T> child, int localZOrder, int tag) {
        T* raw = child.get();
        contentNode()->addChildNode(Ref<Node>(std::move(child)), localZOrder, tag, true);
        return raw;
    }
    // Re-attaches a node that is already owned somewhere (it is retained by the new parent).
    void addChild(Node* child, int localZOrder = 0);

    Node* getParent() const { return parent_; }
    const std::vector<Ref<Node>>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    void removeChild(Node* child, bool cleanup = true);
    void removeFromParent();  // safe inside the node's own call-backs
    void removeAllChildren();
    // The scene this node is under, or null.
    Scene* getScene() const;
    // The first direct child of class T (a scene's layer found by its type), or null.
    template <class T>
    T* getChildOfType() const {
        for (const auto& child : children_)
            if (auto* typed = dynamic_cast<T*>(child.get())) return typed;
        return nullptr;
    }

    // --- geometry ------------------------------------------------------------------------
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    Vec2 getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    virtual void setContentSize(Size s);
    Size getContentSize() const { return size_; }
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    void setScale(float s) { setScale(s, s); }
    void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getScale() const { return scaleX_; }  // meaningful when uniform
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    Affine2D getNodeToParentTransform() const;
    Affine2D getNodeToWorldTransform() const;
    Affine2D getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The content rectangle through the node-to-parent transform, axis-aligned.
    Rect getBoundingBox() const;

    // --- look ----------------------------------------------------------------------------
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    // Visible itself and through every ancestor: whether it can be seen (or tapped) at all.
    bool isVisibleWithAncestors() const;
    virtual void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const;  // own × cascading ancestors' / 255
    void setCascadeOpacityEnabled(bool e) { cascadeOpacity_ = e; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }

    // --- identity and order ----------------------------------------------------------------
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return z_; }
    uint64_t getOrderOfArrival() const { return arrival_; }
    // Order of construction: every node made in the process gets the next number (from 1).
    uint64_t getOrderOfCreation() const { return creation_; }
    // How many nodes have been made so far: a later node's order of creation is above it.
    static uint64_t nodesCreated();

    // --- actions -------------------------------------------------------------------------
    Action* runAction(Ref<Action> action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    size_t getNumberOfRunningActions() const;
    bool isRunningAction() const { return getNumberOfRunningActions() > 0; }

    // --- timers (run only while the node is in the running scene) -------------------------
    using TimerCallback = std::function<void(float dt)>;
    // Fires repeat + 1 times: first after `delay` (or after `interval` when delay is 0), then
    // every `interval`. repeat = kRepeatForever never stops.
    static constexpr unsigned kRepeatForever = 0xffffffffu;
    void schedule(TimerCallback cb, const std::string& key, float interval = 0.f,
                  unsigned repeat = kRepeatForever, float delay = 0.f);
    void scheduleOnce(TimerCallback cb, const std::string& key, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Per-frame update() call-back.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}

    // --- lifecycle -----------------------------------------------------------------------
    // Called when the node (or an ancestor) joins / leaves the running scene.
    virtual void onEnter();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops actions and timers and removes listeners (when removed with cleanup or torn down).
    virtual void cleanup();

    // --- drawing -------------------------------------------------------------------------
    // Walks the subtree in (z, order of arrival) and emits draw commands.
    virtual void visit(DrawContext& ctx, const Affine2D& parentTransform, uint8_t parentOpacity);
    // Emits this node's own commands (sprites, labels, ...); plain nodes draw nothing.
    virtual void draw(DrawContext& ctx, const Affine2D& transform, uint8_t opacity) {}

    // Sorts children by (z, arrival) if needed.
    void sortChildren();

protected:
    // For the destructor of a node that owns a touch listener: unregisters it and clears its
    // call-backs, which point at the node, since the dispatcher may still hold the listener.
    static void releaseTouchListener(TouchOneByOneListener* listener);
    // Where added children go: this node, or a container inside it that the node owns.
    virtual Node* contentNode() { return this; }
    // Attaches `child` to this very node (not to contentNode()).
    void addChildNode(Ref<Node> child, int z, int tag, bool setTagToo);
    void setParent(Node* p) { parent_ = p; }
    void markTransformDirty();

    std::vector<Ref<Node>> children_;
    Node* parent_ = nullptr;

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    bool running_ = false;
    bool cascadeOpacity_ = false;
    bool childrenDirty_ = false;
    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::white();
    int tag_ = -1;
    std::string name_;
    int z_ = 0;
    uint64_t arrival_ = 0;
    uint64_t creation_ = 0;

    mutable bool transformDirty_ = true;
    mutable Affine2D transform_;

    friend class EventDispatcher;
    friend class Director;
};

}  // namespace eng
