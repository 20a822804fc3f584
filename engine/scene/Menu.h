// A menu of picture items: the item under a touch shows its selected picture while pressed and
// calls back when the touch is released on it. The menu ignores its anchor, like a layer.
#pragma once

#include <functional>
#include <string>

#include "engine/scene/Sprite.h"

namespace eng {

class TouchOneByOneListener;
class Touch;

class MenuItemImage : public Node {
public:
    using Callback = std::function<void(MenuItemImage* sender)>;
    static Ref<MenuItemImage> create(const std::string& normal, const std::string& selected, Callback cb);
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void selected();
    void unselected();
    void activate();
    Rect rect() const;  // in the menu's space
    // Picture files of the two looks.
    const std::string& getNormalFile() const;
    const std::string& getSelectedFile() const;
    void draw(DrawContext& ctx, const Affine2D& transform, uint8_t opacity) override;

private:
    Ref<Sprite> normal_, selectedSprite_;
    Callback callback_;
    bool enabled_ = true, selected_ = false;
};

class Menu : public Node {
public:
    static Ref<Menu> create();
    bool init() override;
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    void onEnter() override;
    void onExit() override;
    ~Menu() override;

private:
    MenuItemImage* itemForTouch(Touch* t);
    Ref<TouchOneByOneListener> listener_;
    Ref<MenuItemImage> active_;  // held while pressed: the item may be removed meanwhile
    bool enabled_ = true;
};

}  // namespace eng
