// zarn-shot-check WxH FILE.png...: says whether each screenshot of a windowed run shows a
// drawn frame: the window's size, many colours, light and dark parts, and no single
// colour over nearly all of it. A black frame, a cleared window or a screen whose UI
// failed to load is refused with the reason, and so is a shot the same as the one before
// it (a window that stopped drawing). Exits 0 when every file passes, 1 otherwise.
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Texture.h"

namespace {

// A drawn screen of the game has hundreds of colours (text edges, shading, pictures) and
// both light and dark parts; a cleared frame has one, a frame with only a bar or a line
// of text on a flat background a handful, all of one brightness.
constexpr size_t kMinColours = 64;
// A screen dimmed on purpose (the sleep screen fading out over the dark around the home's
// room) still spreads about 28; a dim wash over one colour about 12.
constexpr int kMinSpread = 22;            // brightness from the 2nd to the 98th percentile, of 255
constexpr double kMaxOneColour = 0.92;    // share of the picture one colour may cover

struct Verdict {
    bool drawn = true;
    std::string why;
};

Verdict Judge(const engine::Texture& t, int wantW, int wantH) {
    if (t.width() != wantW || t.height() != wantH)
        return {false, "size " + std::to_string(t.width()) + "x" + std::to_string(t.height()) + ", not " +
                           std::to_string(wantW) + "x" + std::to_string(wantH)};
    const std::vector<uint8_t>& px = t.pixels();
    const size_t n = (size_t)t.width() * t.height();
    std::unordered_map<uint32_t, size_t> colours;
    std::array<size_t, 256> brightness{};
    for (size_t i = 0; i < n; ++i) {
        const uint8_t* p = &px[i * 4];
        ++colours[(uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2]];
        ++brightness[(p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8];
    }
    auto most = std::max_element(colours.begin(), colours.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    const double share = (double)most->second / (double)n;
    if (colours.size() == 1) {
        char rgb[32];
        std::snprintf(rgb, sizeof rgb, "#%06x", most->first);
        return {false, std::string("one colour (") + rgb + ")"};
    }
    if (colours.size() < kMinColours)
        return {false, "only " + std::to_string(colours.size()) + " colours (at least " +
                           std::to_string(kMinColours) + ")"};
    if (share > kMaxOneColour) {
        char rgb[32];
        std::snprintf(rgb, sizeof rgb, "#%06x", most->first);
        return {false, std::string("one colour (") + rgb + ") covers " + std::to_string((int)(share * 100)) + "%"};
    }
    auto percentile = [&](double q) {
        size_t seen = 0, at = (size_t)(q * (double)n);
        for (int b = 0; b < 256; ++b)
            if ((seen += brightness[b]) > at) return b;
        return 255;
    };
    const int spread = percentile(0.98) - percentile(0.02);
    if (spread < kMinSpread)
        return {false, "brightness spread " + std::to_string(spread) + " of 255 (at least " +
                           std::to_string(kMinSpread) + ")"};
    return {true, std::to_string(colours.size()) + " colours, brightness spread " + std::to_string(spread)};
}

}  // namespace

int main(int argc, char** argv) {
    int w = 0, h = 0;
    if (argc < 3 || std::sscanf(argv[1], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
        std::fprintf(stderr, "usage: zarn-shot-check WIDTHxHEIGHT FILE.png...\n");
        return 2;
    }
    int refused = 0;
    std::shared_ptr<engine::Texture> last;
    for (int i = 2; i < argc; ++i) {
        std::shared_ptr<engine::Texture> t = engine::Texture::LoadFile(argv[i]);
        Verdict v = t ? Judge(*t, w, h) : Verdict{false, "missing or not a PNG"};
        if (v.drawn && last && last->pixels() == t->pixels())
            v = {false, std::string("the same picture as ") + argv[i - 1]};
        if (t) last = t;
        std::printf("%s %s: %s\n", v.drawn ? "drawn" : "refused", argv[i], v.why.c_str());
        refused += !v.drawn;
    }
    if (refused) std::printf("%d of %d screenshot(s) refused\n", refused, argc - 2);
    return refused ? 1 : 0;
}
