// Decoders for the pack tests, over stb_image, stb_truetype, libmpg123 and tinyxml2.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <mpg123.h>
#include <stb_truetype.h>
#include <tinyxml2.h>

#include <cmath>
#include <fstream>
#include <iterator>

#include "Decoders.h"

namespace packtest {

// Reads pack assets with the real decoding libraries and reduces each to plain values that tests
// can compare. Image and Audio own their data, so nothing a library allocated outlives the call
// that made it. Failure comes back as an empty optional or false, and the functions that take why
// write the reason through it without a null check, so callers must pass a valid string. The
// functions share no state of their own and can be called in any order.
int Image::alpha(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Four bytes per pixel, alpha last. In a picture 4 wide, pixel (1, 2) has its alpha at (2 * 4
    // + 1) * 4 + 3 = 39.
    return rgba[(size_t(y) * width + x) * 4 + 3];
}

std::optional<Image> loadPng(const std::string& path) {
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count
    // and is not used.
    unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
    if (!data) return std::nullopt;
    Image img;
    img.width = w;
    img.height = h;
    img.rgba.assign(data, data + size_t(w) * h * 4);
    stbi_image_free(data);
    return img;
}

bool pngSize(const std::string& path, int* w, int* h) {
    int n = 0;
    // Reads only the picture's header, so damaged pixel data goes unnoticed here; loadPng() has to
    // decode it.
    return stbi_info(path.c_str(), w, h, &n) != 0;
}

bool fontRenders(const std::string& path, std::string* why) {
    std::ifstream f(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // A file that cannot be opened also ends up here, because its stream yields no bytes.
    if (data.empty()) {
        *why = "empty or unreadable";
        return false;
    }
    stbtt_fontinfo info;
    // info keeps pointers into data rather than a copy, so data must stay alive until the glyph is
    // drawn.
    if (!stbtt_InitFont(&info, data.data(), stbtt_GetFontOffsetForIndex(data.data(), 0))) {
        *why = "stb_truetype cannot parse it";
        return false;
    }
    int w = 0, h = 0, xo = 0, yo = 0;
    unsigned char* bm =
        stbtt_GetCodepointBitmap(&info, 0, stbtt_ScaleForPixelHeight(&info, 48), 'A', &w, &h, &xo, &yo);
    // Adds up the coverage bytes of the bitmap. A missing bitmap skips the loop and leaves the sum
    // at 0, the same result as a blank glyph.
    long ink = 0;
    for (int i = 0; bm && i < w * h; ++i) ink += bm[i];
    stbtt_FreeBitmap(bm, nullptr);
    if (ink == 0) *why = "the glyph 'A' renders empty";
    return ink > 0;
}

std::optional<Audio> decodeMp3(const std::string& path, std::string* why) {
    mpg123_init();
    int err = 0;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh) {
        *why = "mpg123_new failed";
        return std::nullopt;
    }
    Audio a;
    if (mpg123_open(mh, path.c_str()) != MPG123_OK) {
        *why = mpg123_strerror(mh);
        mpg123_delete(mh);
        return std::nullopt;
    }
    int enc = 0;
    mpg123_getformat(mh, &a.rate, &a.channels, &enc);
    // Clears the accepted output formats and allows just the file's own rate and channels as
    // 16-bit samples. The loop below relies on this when it reads the bytes as shorts.
    mpg123_format_none(mh);
    mpg123_format(mh, a.rate, a.channels, MPG123_ENC_SIGNED_16);
    size_t samples = 0;
    for (;;) {
        off_t num = 0;
        unsigned char* audio = nullptr;
        size_t bytes = 0;
        int rc = mpg123_decode_frame(mh, &num, &audio, &bytes);
        // A format notice comes before the audio and is not a frame, so it must not be counted.
        // Any other code but OK, such as the end of the stream, ends the loop.
        if (rc == MPG123_NEW_FORMAT) continue;
        if (rc != MPG123_OK) break;
        ++a.frames;
        const short* s = reinterpret_cast<const short*>(audio);
        // Dividing by 32768 maps the lowest sample, -32768, to exactly 1.0, and 16384 to 0.5.
        for (size_t i = 0; i < bytes / 2; ++i) a.peak = std::max(a.peak, std::abs(s[i]) / 32768.0);
        samples += bytes / 2;
    }
    mpg123_close(mh);
    mpg123_delete(mh);
    // samples counts all channels together: 88200 samples in stereo at 44100 Hz are 1 second. The
    // test prevents a division by zero when no format was read.
    if (a.channels > 0 && a.rate > 0) a.seconds = double(samples) / a.channels / a.rate;
    return a;
}

std::optional<std::map<std::string, std::string>> readPlist(const std::string& path, std::string* why) {
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        *why = doc.ErrorStr() ? doc.ErrorStr() : "not well-formed XML";
        return std::nullopt;
    }
    const tinyxml2::XMLElement* plist = doc.FirstChildElement("plist");
    const tinyxml2::XMLElement* dict = plist ? plist->FirstChildElement("dict") : nullptr;
    if (!dict) {
        *why = "no <plist><dict> root";
        return std::nullopt;
    }
    std::map<std::string, std::string> out;
    // Keys and values are siblings in turn, so each pass handles a pair.
    for (const tinyxml2::XMLElement* k = dict->FirstChildElement(); k; k = k->NextSiblingElement()) {
        if (std::string(k->Name()) != "key") {
            *why = std::string("expected <key>, found <") + k->Name() + ">";
            return std::nullopt;
        }
        const tinyxml2::XMLElement* v = k->NextSiblingElement();
        if (!v) {
            *why = std::string("key without a value: ") + (k->GetText() ? k->GetText() : "");
            return std::nullopt;
        }
        std::string type = v->Name();
        // Only simple values are accepted; a nested dict or array makes the whole read fail.
        if (type != "real" && type != "integer" && type != "string" && type != "true" && type != "false") {
            *why = "unexpected value type <" + type + ">";
            return std::nullopt;
        }
        // A value without text is stored as its tag name, so an empty true element gives "true". A
        // repeated key keeps the last value.
        out[k->GetText() ? k->GetText() : ""] = v->GetText() ? v->GetText() : type;
        // Moves onto the value so that the loop's own step reaches the next key.
        k = v;
    }
    return out;
}

}  // namespace packtest
