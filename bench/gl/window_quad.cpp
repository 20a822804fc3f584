// The yardstick for the game's window: an SDL2 window with a GLES 2 context of the same kind
// (RGBA8, depth 24, stencil 8, double-buffered) that clears and draws one full-screen blended
// textured quad each frame, swaps and keeps 60 frames a second, and prints the whole process's
// CPU time per frame. Run it beside the game in the same conditions
// (bench/gl/window_side_by_side.sh) to see what the game costs in units of one such quad.
//
//   window_quad [--size WxH] [--seconds S]
//
// Plain SDL and GL on purpose: nothing of the engine, so it measures the driver alone.
#include <GLES2/gl2.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Builds one GL program, one texture and one vertex buffer up front, then repeats the same clear,
// draw and swap in a paced loop, reading the process CPU clock once per turn. main runs the stages
// in a fixed order: options, window and context, GL objects, loop, teardown, figures. The shader
// and buffer calls need the context to be current first. The clock counts CPU time of all the
// process's threads, so driver threads are included while time asleep adds nothing.
double processCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) * 1e-6;
}

// Clip-space corners become texture coordinates: -1 maps to 0 and 1 maps to 1, so the first texel
// row lands at the bottom of the window.
const char* kVertex = R"(
attribute vec2 aPos;
varying vec2 vUv;
void main() {
    vUv = aPos * 0.5 + 0.5;
    gl_Position = vec4(aPos, 0.0, 1.0);
}
)";

const char* kFragment = R"(
precision mediump float;
varying vec2 vUv;
uniform sampler2D uTex;
void main() {
    gl_FragColor = texture2D(uTex, vUv);
}
)";

// Returns 0 after printing the log when compilation fails. GL never uses 0 as the name of a real
// shader, so main can test the result directly.
GLuint compile(GLenum type, const char* src) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char msg[512] = {};
        glGetShaderInfoLog(s, sizeof msg, nullptr, msg);
        std::fprintf(stderr, "window_quad: shader: %s\n", msg);
        return 0;
    }
    return s;
}

// The result serves as the exit status: 2 for bad arguments, against 1 for a run that fails later.
int usage() {
    std::fprintf(stderr, "usage: window_quad [--size WxH] [--seconds S]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int w = 640, h = 1136;
    double seconds = 60.0;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // An option that comes last without its value fails this test and ends in usage().
        if (a == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0 || w > 8192 || h > 8192)
                return usage();
        } else if (a == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
            // Written as a negation so that NaN is refused too. Text that is not a number reads as
            // 0 and is refused as well.
            if (!(seconds > 1.0)) return usage();
        } else {
            return usage();
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "window_quad: no display (%s)\n", SDL_GetError());
        return 1;
    }
    // The attributes must be set before the window is created, because its pixel format and the
    // context are chosen from them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("window_quad", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                          SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN);
    // With no window the context stays null, so the one test below covers both failures.
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "window_quad: no GLES 2 window (%s)\n", SDL_GetError());
        return 1;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(1);
    int dw = 0, dh = 0;
    // The drawable can differ in pixels from the size asked for. The viewport uses this size, the
    // texture uses w and h.
    SDL_GL_GetDrawableSize(window, &dw, &dh);
    GLint alphaBits = 0;
    glGetIntegerv(GL_ALPHA_BITS, &alphaBits);

    const GLuint vs = compile(GL_VERTEX_SHADER, kVertex), fs = compile(GL_FRAGMENT_SHADER, kFragment);
    if (!vs || !fs) return 1;
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // The binding takes effect only at link time, so it must come before glLinkProgram. The vertex
    // set-up below relies on location 0.
    glBindAttribLocation(program, 0, "aPos");
    glLinkProgram(program);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTex"), 0);

    // A picture of the frame's size, translucent in places (premultiplied), sampled 1:1.
    std::vector<uint8_t> texels(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &texels[(size_t(y) * w + x) * 4];
            // Alpha climbs from 128 at the left edge to 254 at the right for a width of 640, so no
            // texel is fully opaque.
            const int a = 128 + (x * 127) / w;
            // Colour is scaled by alpha here: at x = 320 of 640, alpha is 191 and red is 127 * 191
            // / 255 = 95.
            p[0] = uint8_t((x * 255 / w) * a / 255);
            p[1] = uint8_t((y * 255 / h) * a / 255);
            p[2] = uint8_t(96 * a / 255);
            p[3] = uint8_t(a);
        }
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Only level 0 is uploaded, and the default minifying filter would need mipmaps. Clamping is
    // what core GLES 2 requires for sizes that are not powers of two, such as 640 x 1136.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());

    const float quad[12] = {-1, -1, 1, -1, -1, 1, -1, 1, 1, -1, 1, 1};
    GLuint vbo = 0;
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof quad, quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // The null pointer means offset 0 in the bound buffer, so the buffer must be bound before this
    // call.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnable(GL_BLEND);
    // The colour already carries its alpha, so the source is added whole and only the destination
    // is scaled.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glViewport(0, 0, dw, dh);
    // Catches an error left by the set-up calls above, including a failed link, since glUseProgram
    // rejects an unlinked program.
    if (glGetError() != GL_NO_ERROR) {
        std::fprintf(stderr, "window_quad: GL set-up failed\n");
        return 1;
    }

    // The first second (start-up, the first uploads) is left out of the figures.
    const long frames = std::lround(seconds * 60.0), warmUp = 60;
    std::vector<double> samples;
    // Reserved up front so that growing the vector does not add to the CPU time being measured.
    samples.reserve(size_t(frames));
    const Uint64 freq = SDL_GetPerformanceFrequency(), period = freq / 60;
    Uint64 last = 0;
    double mark = processCpuMs(), sinceWarmUp = 0.0;
    bool open = true;
    for (long f = 0; f < frames && open; ++f) {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            if (e.type == SDL_QUIT) open = false;
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDrawArrays(GL_TRIANGLES, 0, 6);
        SDL_GL_SwapWindow(window);
        // The same pacing as the game's window where the swap does not wait (a virtual X server).
        Uint64 now = SDL_GetPerformanceCounter();
        // On the first frame last is 0 and there is no deadline to wait for.
        if (last && now < last + period) {
            SDL_Delay(static_cast<Uint32>((last + period - now) * 1000 / freq));
            now = SDL_GetPerformanceCounter();
        }
        // The delay is cut to whole milliseconds and may end early. Taking the deadline itself
        // then stops the loop from creeping above 60 frames a second, while a late frame restarts
        // the count from now.
        last = (last && now < last + 3 * period) ? std::max<Uint64>(now, last + period) : now;
        const double cpu = processCpuMs();
        // Frame 60 only sets the baseline and samples start at frame 61, so a 60-second run of
        // 3600 frames gives 3539 samples.
        if (f == warmUp) sinceWarmUp = cpu;
        if (f > warmUp) samples.push_back(cpu - mark);
        mark = cpu;
    }
    // Spans exactly the sampled frames, so dividing by their number gives the mean.
    const double total = mark - sinceWarmUp;
    // GL objects go while their context still exists, and the context goes before its window.
    glDeleteBuffers(1, &vbo);
    glDeleteTextures(1, &tex);
    glDeleteProgram(program);
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    // Happens when the window is closed during warm-up, or with a length such as 1.001 seconds,
    // which rounds to 60 frames.
    if (samples.empty()) {
        std::fprintf(stderr, "window_quad: too short to measure\n");
        return 1;
    }
    std::vector<double> sorted = samples;
    std::sort(sorted.begin(), sorted.end());
    const size_t n = sorted.size();
    const double median = n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) * 0.5;
    std::printf("window: %d x %d (drawable %d x %d, %d alpha bits)\n", w, h, dw, dh, alphaBits);
    std::printf("frames: %zu\n", n);
    std::printf("process cpu per frame: mean %.3f ms, median %.3f ms\n", total / double(n), median);
    std::printf("median: %.3f ms (%.1f%% of 16.7 ms)\n", median, median / (1000.0 / 60.0) * 100.0);
    return 0;
}
