// The headless backend: no window, a virtual clock with a fixed 1/60 s step, recorded audio.
// Tests and the replay driver can queue input and simulate going to the background.
#pragma once

#include "engine/runtime/Platform.h"

namespace eng {

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(Size frame = {640, 1136}) : frame_(frame) {}
    Size frameSize() const override { return frame_; }
    void setFrameSize(Size s) { frame_ = s; }
    bool pollEvents() override;
    float frameTime() override { return 1.f / 60.f; }

    // Closes the virtual window: the next poll reports it.
    void close() { closed_ = true; }
    bool isClosed() const { return closed_; }
    // Simulates the app going to the background / coming back (calls the hooks at once).
    void enterBackground();
    void enterForeground();

private:
    Size frame_;
    bool closed_ = false;
};

}  // namespace eng
