// Display-fit arithmetic and the per-frame fit.
#include "app/DisplayFit.h"

#include <cmath>

#include "app/Design.h"
#include "app/Globals.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

void computeDisplayFit(float W, float H) {
    // A zero or broken window size would turn every scale into inf or NaN: keep the plain
    // stretch instead and say why.
    const bool usable = std::isfinite(W) && std::isfinite(H) && W > 0.f && H > 0.f;
    if (!usable) eng::log("window size %gx%g unusable; showing the design frame stretched", W, H);

    // Taller than 1136:640 gives r > 1, wider gives r < 1. Every step stays in float.
    const float r = usable ? (H * kDesignSize.width) / (W * kDesignSize.height) : 1.f;
    Max_ScaleX = r;
    Max_ScaleY = 1.f;
    if (r > 1.f) {
        Max_ScaleY = 1.f / r;
        Max_ScaleX = 1.f;
    }
    Max_Gap_WIDTH = (1.f / Max_ScaleX - 1.f) * kDesignSize.width * 0.5f;
    Store_Height = (1.f / Max_ScaleY - 1.f) * kDesignSize.height * 0.5f;
    Store_scale = Store_Height * 0.5f;
    Device_Height = Store_Height * 0.5f;
    Max_Gap_HEIGHT = 0.f;
}

void prepareDisplayFit(eng::Node* sceneLayer, float scaleY, eng::Node* overlay, eng::Node* root) {
    sceneLayer->setAnchorPoint({0.5f, 0.f});
    sceneLayer->setScaleX(Max_ScaleX);
    applyDisplayFit(sceneLayer, scaleY, overlay, root);
}

void applyDisplayFit(eng::Node* sceneLayer, float scaleY, eng::Node* overlay, eng::Node* root) {
    if (sceneLayer) sceneLayer->setScaleY(scaleY);
    if (overlay) overlay->setPositionY(Device_Height);
    if (root) root->setPositionY(Device_Height);
}
