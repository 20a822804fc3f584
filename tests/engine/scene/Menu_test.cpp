// Menus: an item fires on release inside, not when the touch leaves it.
#include "engine/scene/Menu.h"

#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "harness/Harness.h"

using namespace eng;

namespace {

// Drives one menu item through two touches. The first is pressed and released at the same point
// and must raise the count to 1; the second moves away before its release and must leave it there.
class MenuItemTest : public test::StageTest {};

}  // namespace

TEST_F(MenuItemTest, ItemFiresOnReleaseInside) {
    Ref<Menu> menu = Menu::create();
    menu->setPosition(0, 0);
    Menu* m = scene->addChild(menu);
    int fired = 0;
    Ref<MenuItemImage> item = MenuItemImage::create("none.png", "none.png", [&](MenuItemImage*) { ++fired; });
    item->setContentSize({50, 50});
    item->setPosition(200, 200);
    MenuItemImage* it = m->addChild(item);
    h.press({200, 200});
    EXPECT_TRUE(it->isSelected());
    h.release({200, 200});
    EXPECT_FALSE(it->isSelected());
    EXPECT_EQ(fired, 1);
    h.press({200, 200});
    // Leaving the item deselects it during the move, before any release.
    h.move({400, 400});
    EXPECT_FALSE(it->isSelected());
    h.release({400, 400});
    EXPECT_EQ(fired, 1);
}
