// The headless world shared by the overlay tests (see OverlayWorld.h).
#include "OverlayWorld.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/Globals.h"
#include "engine/scene/Layer.h"
#include "overlay/Setting_Panel.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace overlay_test {

namespace {

eng::test::HarnessOptions Options(const std::string& pictures) {
    eng::test::HarnessOptions o;
    o.assetPack = false;
    o.extraAssetPaths = {pictures};
    return o;
}

}  // namespace

// The folder is made before the harness because Options() hands its path over as an extra asset
// path. The design size, the Java side and the globals are then set on top of the harness, so each
// world starts from the same state.
OverlayWorld::OverlayWorld(const HostJavaOptions& java) {
    std::string pattern = (std::filesystem::temp_directory_path() / "overlay-pictures-XXXXXX").string();
    // mkdtemp creates the folder and replaces the X's of `pattern` in place. On failure it returns
    // null and `dir_` stays empty, which the destructor checks before deleting.
    if (char* made = mkdtemp(pattern.data())) dir_ = made;
    harness_ = std::make_unique<eng::test::Harness>(Options(dir_));
    eng::director().setDesignResolutionSize(640.f, 1136.f);
    installHostJava(java);
    resetGlobals();
}

// Tears down in dependency order: the director is reset while the harness still exists, and the
// folder goes last, once the harness that was given its path is gone. The error_code overload
// reports a failed removal through `ec` instead of throwing from a destructor.
OverlayWorld::~OverlayWorld() {
    eng::director().reset();
    resetGlobals();
    harness_.reset();
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

void OverlayWorld::writePicture(const std::string& name, int w, int h) {
    // Four bytes per pixel, all 200, so alpha is 200 too and the picture is slightly see-through.
    std::vector<unsigned char> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u, 200);
    const std::string path = (std::filesystem::path(dir_) / name).string();
    // The last argument is the row stride in bytes: a 120-pixel-wide picture has rows of 480.
    stbi_write_png(path.c_str(), w, h, 4, pixels.data(), w * 4);
}

void OverlayWorld::writeText(const std::string& name, const std::string& text) {
    std::ofstream out(std::filesystem::path(dir_) / name, std::ios::binary);
    out << text;
}

void OverlayWorld::writeOverlayPictures() {
    struct Picture {
        const char* name;
        int w, h;
    };
    const Picture pictures[] = {
        {"BT_SETTING.png", 120, 120},
        {"BT_Back_Button.png", 120, 120},
        {"Icon_Ad.png", 105, 105},
        {"Black_Screen.png", 64, 114},
        {"BT_Setting_Popup.png", 660, 700},
        {"BT_ON.png", 160, 70},
        {"BT_OFF.png", 160, 70},
        {"BT_CLOSE.png", 90, 90},
        {"BT_EXIT_POPUP.png", 640, 300},
        {"BT_YES.png", 130, 70},
        {"BT_NO.png", 130, 70},
        {"BT_MORE1.png", 130, 70},
        {"Hand_indication.png", 80, 100},
        {"Round_Indication.png", 100, 100},
        {"Arrow_Indication.png", 60, 80},
    };
    for (const Picture& p : pictures) writePicture(p.name, p.w, p.h);
}

Setting_Panel* OverlayWorld::runOverlayScene(int selectedLevel) {
    Selected_Level = selectedLevel;
    auto scene = eng::Scene::create();
    scene->setName("OverlayTest");
    auto layer = eng::Layer::create();
    // The raw pointer stays usable after the layer moves into the scene, but the scene tree owns
    // the panel, so it must not outlive that scene.
    Setting_Panel* panel = layer->addChild(Setting_Panel::create(), 12);
    scene->addChild(std::move(layer));
    harness_->runScene(std::move(scene));
    harness_->frames(1);
    return panel;
}

eng::Layer* OverlayWorld::runEmptyScene() {
    auto scene = eng::Scene::create();
    scene->setName("EffectsTest");
    eng::Layer* layer = scene->addChild(eng::Layer::create());
    harness_->runScene(std::move(scene));
    harness_->frames(1);
    return layer;
}

std::vector<std::string> OverlayWorld::javaMethods() const {
    std::vector<std::string> out;
    for (const eng::JavaCall& c : eng::hostJavaGate().calls()) out.push_back(c.method);
    return out;
}

}  // namespace overlay_test
