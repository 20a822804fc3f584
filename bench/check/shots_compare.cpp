// Compares two folders of screenshots (and traces) made by the same runs of two builds:
//   shots_compare BEFORE AFTER [TOLERANCE]
// Every PNG under BEFORE must exist under AFTER with the same size and no channel differing by
// more than TOLERANCE (default 0); every other file must be byte-identical. Prints one line per
// file that differs, then a summary; exits 1 when anything is over the tolerance or missing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace fs = std::filesystem;

namespace {

std::vector<char> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PixelDiff {
    bool sameSize = false;
    int maxDelta = 0;
    size_t pixelsDiffering = 0;
    size_t pixels = 0;
};

bool comparePng(const fs::path& a, const fs::path& b, PixelDiff& d) {
    int wa = 0, ha = 0, wb = 0, hb = 0, ca = 0, cb = 0;
    unsigned char* pa = stbi_load(a.c_str(), &wa, &ha, &ca, 4);
    unsigned char* pb = stbi_load(b.c_str(), &wb, &hb, &cb, 4);
    const bool ok = pa && pb;
    if (ok && wa == wb && ha == hb) {
        d.sameSize = true;
        d.pixels = size_t(wa) * size_t(ha);
        for (size_t i = 0; i < d.pixels; ++i) {
            int worst = 0;
            for (int c = 0; c < 4; ++c)
                worst = std::max(worst, std::abs(int(pa[i * 4 + c]) - int(pb[i * 4 + c])));
            if (worst) ++d.pixelsDiffering;
            d.maxDelta = std::max(d.maxDelta, worst);
        }
    }
    stbi_image_free(pa);
    stbi_image_free(pb);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: shots_compare BEFORE AFTER [TOLERANCE]\n");
        return 2;
    }
    const fs::path before = argv[1], after = argv[2];
    const int tolerance = argc > 3 ? std::atoi(argv[3]) : 0;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(before))
        if (e.is_regular_file()) files.push_back(fs::relative(e.path(), before));
    std::sort(files.begin(), files.end());
    size_t identical = 0, within = 0, failed = 0;
    int worstDelta = 0;
    for (const fs::path& rel : files) {
        const fs::path a = before / rel, b = after / rel;
        if (!fs::exists(b)) {
            std::printf("missing %s\n", rel.c_str());
            ++failed;
            continue;
        }
        if (rel.extension() != ".png") {
            if (readAll(a) == readAll(b)) {
                ++identical;
            } else {
                std::printf("differs %s\n", rel.c_str());
                ++failed;
            }
            continue;
        }
        PixelDiff d;
        if (!comparePng(a, b, d) || !d.sameSize) {
            std::printf("unreadable or resized %s\n", rel.c_str());
            ++failed;
            continue;
        }
        worstDelta = std::max(worstDelta, d.maxDelta);
        if (d.maxDelta == 0) {
            ++identical;
            continue;
        }
        const bool over = d.maxDelta > tolerance;
        std::printf("%s %s: %zu of %zu pixels differ, at most %d levels\n", over ? "over" : "within",
                    rel.c_str(), d.pixelsDiffering, d.pixels, d.maxDelta);
        ++(over ? failed : within);
    }
    std::printf("%zu files: %zu identical, %zu within %d levels, %zu over or missing; worst %d levels\n",
                files.size(), identical, within, tolerance, failed, worstDelta);
    return failed ? 1 : 0;
}
