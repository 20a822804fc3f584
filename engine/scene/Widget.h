// Interactive widgets: buttons with normal / pressed / disabled pictures, and scroll strips.
// Each widget has its own swallowing one-by-one touch listener. A widget reacts while it and all
// its ancestors are visible, it is enabled, and the touch hits it in world space.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Sprite.h"

namespace eng {

class Touch;
class TouchOneByOneListener;
class ScrollStrip;

enum class TouchEventType { Began, Moved, Ended, Canceled };

class Widget : public Node {
public:
    ~Widget() override;
    virtual void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    // Grey look, independent of enabled.
    virtual void setBright(bool b) { bright_ = b; }
    bool isBright() const { return bright_; }
    void setSwallowTouches(bool s);
    // Whether a world point hits this widget (its content box through the node-to-world transform).
    virtual bool hitTest(Vec2 worldPoint) const;
    // Visible with all ancestors, enabled, in the running scene.
    bool isInteractive() const;
    void onEnter() override;
    void onExit() override;

    // Called by the scroll strip that contains this widget once a drag starts.
    virtual void cancelTouch(Touch* touch) {}

protected:
    virtual bool onTouchBegan(Touch* t) { return false; }
    virtual void onTouchMoved(Touch* t) {}
    virtual void onTouchEnded(Touch* t) {}
    virtual void onTouchCancelled(Touch* t) {}
    // Nearest scroll strip ancestor (touches inside it are shared with the strip).
    ScrollStrip* findScrollParent() const;

    bool enabled_ = true;
    bool bright_ = true;
    bool swallow_ = true;
    Ref<TouchOneByOneListener> listener_;
};

class Button : public Widget {
public:
    using Callback = std::function<void(Button* sender, TouchEventType type)>;
    static Ref<Button> create(const std::string& normal = "", const std::string& pressed = "",
                              const std::string& disabled = "");

    void loadTextureNormal(const std::string& file);
    void loadTexturePressed(const std::string& file);
    void loadTextureDisabled(const std::string& file);
    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled = "");
    const std::string& getNormalFile() const { return normalFile_; }
    const std::string& getPressedFile() const { return pressedFile_; }
    // The picture drawn right now (normal, pressed or disabled).
    const std::string& getCurrentFile() const;

    void addTouchEventListener(Callback cb) { callback_ = std::move(cb); }
    // Press zoom: extra scale while pressed (default 0.1; 0 disables it).
    void setZoomScale(float z) { zoom_ = z; }
    float getZoomScale() const { return zoom_; }
    void setPressedActionEnabled(bool e) { pressedAction_ = e; }
    bool isHighlighted() const { return pressed_; }

    void cancelTouch(Touch* touch) override;
    void draw(DrawContext& ctx, const Affine2D& transform, uint8_t opacity) override;
    void setContentSize(Size s) override;

protected:
    bool onTouchBegan(Touch* t) override;
    void onTouchMoved(Touch* t) override;
    void onTouchEnded(Touch* t) override;
    void onTouchCancelled(Touch* t) override;

private:
    void refreshLook();
    Ref<Sprite> normal_, pressedSprite_, disabled_;
    std::string normalFile_, pressedFile_, disabledFile_;
    Callback callback_;
    float zoom_ = 0.1f;
    bool pressedAction_ = true;
    bool pressed_ = false;
    bool cancelled_ = false;
};

enum class ScrollDirection { Vertical, Horizontal, Both };
enum class ScrollEvent {
    ScrollingBegan,
    Scrolling,
    ScrollingEnded,
    ScrollToTop,
    ScrollToBottom,
    ScrollToLeft,
    ScrollToRight
};

// A clipped (or not) window onto a larger inner container that the player drags.
// Children added to the strip go into its inner container.
class ScrollStrip : public Widget {
public:
    using Callback = std::function<void(ScrollStrip* sender, ScrollEvent event)>;
    static Ref<ScrollStrip> create();
    bool init() override;

    void setDirection(ScrollDirection d) { direction_ = d; }
    ScrollDirection getDirection() const { return direction_; }
    // The visible size is the strip's content size.
    void setContentSize(Size s) override;
    void setInnerContainerSize(Size s);
    Size getInnerContainerSize() const;
    Node* getInnerContainer() const { return inner_.get(); }
    Vec2 getInnerContainerPosition() const;
    void setInnerContainerPosition(Vec2 p);

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void setBounceEnabled(bool b) { bounce_ = b; }
    bool isBounceEnabled() const { return bounce_; }
    void setClippingEnabled(bool c) { clipping_ = c; }
    bool isClippingEnabled() const { return clipping_; }
    // Accepted and ignored: strips draw no scroll bar.
    void setScrollBarEnabled(bool) {}
    void addEventListener(Callback cb) { callback_ = std::move(cb); }
    // Drag distance (design units) after which a child button's touch is cancelled.
    static constexpr float kDragThreshold = 7.f;
    // A flick keeps the content gliding after release, slowing down (on by default).
    void setInertiaEnabled(bool e) { inertia_ = e; }
    bool isInertiaEnabled() const { return inertia_; }
    bool isAutoScrolling() const { return gliding_; }

    // Children added or removed through any pointer (Node's addChild, removeChild and
    // removeAllChildren) go into and out of the inner container, so they scroll with it.
    // Looked up and listed there too through a ScrollStrip pointer; through Node the strip
    // lists its one real child, the container.
    Node* getChildByTag(int tag) const { return inner_->getChildByTag(tag); }
    Node* getChildByName(const std::string& name) const { return inner_->getChildByName(name); }
    const std::vector<Ref<Node>>& getChildren() const { return inner_->getChildren(); }
    size_t getChildrenCount() const { return inner_->getChildrenCount(); }

    // Shared touches: a child widget that claimed a touch forwards it here.
    void childTouchBegan(Widget* child, Touch* t);
    void childTouchMoved(Widget* child, Touch* t);
    void childTouchEnded(Widget* child, Touch* t);
    bool isDragging() const { return dragging_; }

    void visit(DrawContext& ctx, const Affine2D& parentTransform, uint8_t parentOpacity) override;
    void update(float dt) override;
    void onExit() override;

protected:
    Node* contentNode() override { return inner_ ? inner_.get() : this; }
    bool onTouchBegan(Touch* t) override;
    void onTouchMoved(Touch* t) override;
    void onTouchEnded(Touch* t) override;
    void onTouchCancelled(Touch* t) override;

private:
    void dragBy(Vec2 delta);
    void clampInner();
    Ref<Node> inner_;
    ScrollDirection direction_ = ScrollDirection::Vertical;
    Callback callback_;
    bool bounce_ = false, clipping_ = false;
    bool tracking_ = false, dragging_ = false;
    Vec2 dragStart_;
    // Recent drag steps (world units, game time) for the release velocity.
    struct Sample {
        Vec2 delta;
        double time;
    };
    std::vector<Sample> samples_;
    Vec2 velocity_;
    bool inertia_ = true, gliding_ = false;
    void stopGliding();
    Widget* trackedChild_ = nullptr;
};

}  // namespace eng
