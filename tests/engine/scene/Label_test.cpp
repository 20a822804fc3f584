// Labels: the size follows the rendered text, and a missing font is safe.
#include "engine/scene/Label.h"

#include <gtest/gtest.h>

#include "harness/Harness.h"

using namespace eng;

// Measures one label under two strings, checks that its texture is as wide as its content size,
// then asks for a font that does not exist and expects a zero size and a log entry naming the
// file.
TEST(Label, SizeFollowsTheRenderedTextAndMissingFontIsSafe) {
    test::HarnessOptions o;
    o.extraAssetPaths = {"/usr/share/fonts/truetype/dejavu"};
    test::Harness h(o);
    // DejaVuSans.ttf comes from the machine's own font folder, so the test skips where that is
    // absent.
    if (!h.engine().files.isFileExist("DejaVuSans.ttf")) GTEST_SKIP() << "no DejaVu font on this machine";
    Ref<Label> l = Label::createWithTTF("0%", "DejaVuSans.ttf", 40);
    const Size one = l->getContentSize();
    EXPECT_GT(one.width, 0);
    EXPECT_GT(one.height, 0);
    EXPECT_EQ(l->getAnchorPoint(), Vec2(0.5f, 0.5f));
    l->setString("100%");
    EXPECT_GT(l->getContentSize().width, one.width);
    ASSERT_NE(l->getTexture(), nullptr);
    EXPECT_EQ(l->getTexture()->width, int(l->getContentSize().width));
    Ref<Label> none = Label::createWithTTF("x", "NoSuchFont.ttf", 40);
    EXPECT_EQ(none->getContentSize(), Size(0, 0));
    EXPECT_TRUE(h.logContains("NoSuchFont.ttf"));
}
