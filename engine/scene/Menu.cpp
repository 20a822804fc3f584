// Menus of picture items: the item under the touch shows its selected picture while pressed
// and fires when the touch is released on it.
#include "engine/scene/Menu.h"

#include "engine/scene/DrawHelpers.h"
#include "engine/scene/Input.h"
#include "engine/scene/SceneServices.h"

namespace eng {

// --- MenuItemImage -------------------------------------------------------------------------

Ref<MenuItemImage> MenuItemImage::create(const std::string& normal, const std::string& selected,
                                         Callback cb) {
    // Neither sprite is added as a child: the item keeps them only for their texture, file name
    // and blend function, and draws the quad itself with its own colour and opacity.
    Ref<MenuItemImage> item = makeRef<MenuItemImage>();
    item->setAnchorPoint({0.5f, 0.5f});
    item->setCascadeOpacityEnabled(true);
    item->normal_ = Sprite::create(normal);
    // An empty name leaves this null. draw() then keeps showing the normal picture while pressed,
    // and getSelectedFile() returns an empty string.
    item->selectedSprite_ = selected.empty() ? nullptr : Sprite::create(selected);
    item->callback_ = std::move(cb);
    // The normal picture sets the size, which is also the tap area in itemForTouch(). A selected
    // picture of another size is stretched to fit it.
    item->setContentSize(item->normal_->getContentSize());
    return item;
}

void MenuItemImage::selected() {
    selected_ = true;
}
void MenuItemImage::unselected() {
    selected_ = false;
}

void MenuItemImage::activate() {
    if (!enabled_) return;
    // The call-back may remove this item from its menu, so this reference keeps the item and
    // callback_ alive until the call returns.
    Ref<Node> keep(this);
    if (callback_) callback_(this);
}

Rect MenuItemImage::rect() const {
    return getBoundingBox();
}

const std::string& MenuItemImage::getNormalFile() const {
    return normal_->getTextureFile();
}

const std::string& MenuItemImage::getSelectedFile() const {
    // Static because the function returns a reference, which a local string would leave dangling.
    static const std::string none;
    return selectedSprite_ ? selectedSprite_->getTextureFile() : none;
}

void MenuItemImage::draw(DrawContext& ctx, const Affine2D& transform, uint8_t opacity) {
    Sprite* pic = normal_.get();
    if (selected_ && selectedSprite_ && selectedSprite_->getTexture()) pic = selectedSprite_.get();
    if (!pic || !pic->getTexture() || size_.width <= 0.f || size_.height <= 0.f) return;
    drawTexturedRect(ctx, pic->getTexture(), transform, Rect(0, 0, size_.width, size_.height),
                     premultiplied(color_, opacity), pic->getBlendFunc());
}

// --- Menu ----------------------------------------------------------------------------------

Ref<Menu> Menu::create() {
    return createAndInit<Menu>();
}

bool Menu::init() {
    const Size win = SceneServices::current()->director.getWinSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(win);
    // With the anchor ignored, this position is the menu's origin, so an item placed at (0, 0) has
    // its anchor at the screen centre.
    setPosition(win.width * 0.5f, win.height * 0.5f);
    setCascadeOpacityEnabled(true);
    return true;
}

Menu::~Menu() {
    releaseTouchListener(listener_.get());
}

MenuItemImage* Menu::itemForTouch(Touch* t) {
    // Hit testing relies on draw order, and children may have been added or reordered since the
    // last visit().
    sortChildren();
    const auto& kids = getChildren();
    // Front-most first.
    for (size_t i = kids.size(); i-- > 0;) {
        auto* item = dynamic_cast<MenuItemImage*>(kids[i].get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space keeps the tap area right for scaled or rotated items.
        const Vec2 p = item->convertToNodeSpace(t->getLocation());
        const Size s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(p)) return item;
    }
    return nullptr;
}

void Menu::onEnter() {
    Node::onEnter();
    // The listener is built once and kept over onExit(), which only unregisters it; each entry
    // registers it again.
    if (!listener_) {
        listener_ = TouchOneByOneListener::create();
        listener_->setSwallowTouches(true);
        listener_->onTouchBegan = [this](Touch* t) {
            // While one touch holds an item, further touches are refused, so active_ belongs to a
            // single touch.
            if (!enabled_ || active_) return false;
            if (!isVisibleWithAncestors()) return false;
            active_ = Ref<MenuItemImage>(itemForTouch(t));
            if (!active_) return false;
            active_->selected();
            return true;
        };
        listener_->onTouchMoved = [this](Touch* t) {
            // Sliding off an item clears active_, and sliding onto another enabled one selects
            // that instead, so the release fires whichever item was last under the touch.
            MenuItemImage* now = itemForTouch(t);
            if (now == active_.get()) return;
            if (active_) active_->unselected();
            active_ = Ref<MenuItemImage>(now);
            if (active_) active_->selected();
        };
        listener_->onTouchEnded = [this](Touch*) {
            // Moved to a local first, so the menu is already idle when the call-back runs and the
            // item outlives its removal.
            Ref<MenuItemImage> item = std::move(active_);
            active_.reset();
            if (!item) return;
            item->unselected();
            // An item taken out of the menu during the press does not fire.
            if (item->getParent() == this) item->activate();
        };
        listener_->onTouchCancelled = [this](Touch*) {
            if (active_) active_->unselected();
            active_ = nullptr;
        };
    }
    SceneServices::current()->events.addListenerWithSceneGraphPriority(listener_, this);
}

void Menu::onExit() {
    if (listener_) SceneServices::current()->events.removeListener(listener_.get());
    // Leaving in mid-press must reset the look and active_, or the item would come back pressed
    // and onTouchBegan would refuse new touches.
    if (active_) active_->unselected();
    active_ = nullptr;
    Node::onExit();
}

}  // namespace eng
