// The game side of the application: what the platform calls at start and when the app goes to
// the background or comes back (the engine's "application delegate").
#pragma once

namespace eng {

struct SurfaceAttributes {
    int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisamples = 0;
};

class Application {
public:
    virtual ~Application() = default;
    // Before the rendering view exists: which surface to ask for.
    virtual SurfaceAttributes surfaceAttributes() const { return {}; }
    // Once the engine is up. Returns true on success.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace eng
