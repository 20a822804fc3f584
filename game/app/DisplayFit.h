// The display fit: the start-up arithmetic that keeps the 640 x 1136 design frame in proportion on
// any screen, and the per-frame fit run by the scenes that react to the top banner.
#pragma once

namespace eng {
class Node;
}

// Start-up arithmetic (single precision): fills Max_ScaleX/Y, Max_Gap_WIDTH, Store_Height,
// Store_scale, Device_Height, Max_Gap_HEIGHT from the window size W x H in pixels.
void computeDisplayFit(float W, float H);
// Set-up of a scene that runs the per-frame fit, at its creation: anchor (0.5, 0), so the
// vertical scale shrinks towards the bottom edge, and the x scale Max_ScaleX, which undoes the
// exact-fit stretch on screens wider than the design frame (the overlay's corner inset,
// Max_Gap_WIDTH, counts on it; the per-frame fit only ever sets the y scale). Then the fit once
// (applyDisplayFit with the same scale, overlay and root): a scene entered during a frame is
// drawn at its end, before its first update, and must not show one frame unfitted.
void prepareDisplayFit(eng::Node* sceneLayer, float scaleY, eng::Node* overlay, eng::Node* root = nullptr);
// Per-frame fit: the scene layer's y scale to `scaleY` (the banner's squeeze, which the caller
// takes from BridgeClass::scaleMyView() first: that also moves Device_Height), the overlay's y
// to Device_Height, and (when given) the root node's y to Device_Height.
void applyDisplayFit(eng::Node* sceneLayer, float scaleY, eng::Node* overlay, eng::Node* root = nullptr);
