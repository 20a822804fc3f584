// The headless backend: no window, a virtual clock with a fixed 1/60 s step, recorded audio.
#pragma once

#include "engine/backend/Platform.h"

namespace eng {

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(Size frame = {640, 1136}) : frame_(frame) {}
    Size frameSize() const override { return frame_; }
    void setFrameSize(Size s) { frame_ = s; }
    bool pollEvents() override { return true; }
    float frameTime() override { return 1.f / 60.f; }

private:
    Size frame_;
};

}  // namespace eng
