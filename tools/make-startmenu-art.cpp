// make-startmenu-art [DIR]: paints the start screen's pictures (background, title, button)
// and writes them as PNG files to DIR (default: the asset folder's Image/StartMenu). Run it
// again to remake them; the pictures are drawn from code, so the same program always gives
// the same pictures.
#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/resources/Resources.h"
#include "ArtPicture.h"

namespace {

using namespace art;

// Adds five layers of noise, each half as strong and 2.1 times as fine as the one before, and
// divides by the summed strengths (1.9375), so the result keeps the range of a single Noise call.
// scale is the width in pixels of the broadest features and must not be 0. The seed moves by 31 a
// layer so that the layers do not repeat one pattern.
float Ridge(float x, int seed, float scale) {
    float v = 0, amp = 1, freq = 1 / scale, total = 0;
    for (int o = 0; o < 5; ++o) {
        v += Noise(x * freq, seed + o * 31) * amp;
        total += amp;
        amp *= 0.5f;
        freq *= 2.1f;
    }
    return v / total;
}

// ---- background: a dusk over mountains, a castle on a hill and a lake ----

void PaintBackground(Picture& p) {
    const int W = p.w(), H = p.h();
    // The sky, the sun, the ranges, the castle's ground and the lake are all placed from this row;
    // in a picture 1080 high it is about 713.
    const float horizon = H * 0.66f;
    const RGBA zenith{0.05f, 0.06f, 0.20f, 1}, mid{0.30f, 0.18f, 0.42f, 1}, glow{0.98f, 0.58f, 0.32f, 1};
    const float sunX = W * 0.8f, sunY = horizon - H * 0.05f;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            float t = y / horizon;
            // t runs from 0 at the top to 1 at the horizon. Dark blue turns to violet over the
            // first 60 %, then to orange over the rest.
            RGBA c = t < 0.6f ? Mix(zenith, mid, t / 0.6f) : Mix(mid, glow, (t - 0.6f) / 0.4f);
            float dx = (x - sunX) / W, dy = (y - sunY) / H;
            // dx and dy are fractions of the picture, and dy weighs more, so the glow is wider
            // than high. It fades out at d = 0.25, about 380 pixels to the side but 135 up or down
            // in a 1920 by 1080 picture.
            float d = std::sqrt(dx * dx * 1.6f + dy * dy * 4);
            c = Over(c, {1, 0.85f, 0.55f, std::clamp(0.55f - d * 2.2f, 0.0f, 0.55f)});
            // Stars, thinning towards the horizon.
            float s = Hash(x, y, 7);
            if (s > 0.9985f && y < horizon * 0.7f) {
                // Stretches the narrow range above the threshold to 0..1, so stars differ in
                // brightness. The hash depends only on the position and the seed, so they stay in
                // place from run to run.
                float tw = (s - 0.9985f) / 0.0015f;
                c = Over(c, {1, 1, 0.95f, tw * (1 - y / (horizon * 0.7f))});
            }
            p.at(x, y) = c;
        }
    }
    // The moon, upper left. It and the castle stay inside the middle 70 % of the width, so
    // a window of another shape, which crops the sides, still shows them (down to 5:4).
    const float mx = W * 0.2f, my = H * 0.16f, mr = H * 0.055f;
    // The square reaches four radii out because the halo does; the disc itself fills only the
    // middle.
    for (int y = (int)(my - mr * 4); y < my + mr * 4; ++y)
        for (int x = (int)(mx - mr * 4); x < mx + mr * 4; ++x) {
            // The halo is cut by the top of the picture: at 1080 rows the centre is at 173 and the
            // halo's reach is 238, so the loop starts on negative rows.
            if (x < 0 || y < 0 || x >= W || y >= H) continue;
            float d = std::hypot(x - mx, y - my);
            RGBA& c = p.at(x, y);
            // The halo goes on before the disc, so the disc's colours cover it.
            c = Over(c, {0.95f, 0.92f, 0.8f, std::clamp(0.25f * (1 - d / (mr * 4)), 0.0f, 1.0f)});
            float e = std::clamp(mr - d + 1, 0.0f, 1.0f);
            // A few soft grey patches for the seas.
            float crater = 0;
            // Each patch is an x offset, a y offset and a radius, all in moon radii, so they scale
            // with the moon.
            const float seas[3][3] = {{-0.35f, -0.2f, 0.35f}, {0.25f, 0.1f, 0.3f}, {-0.05f, 0.4f, 0.22f}};
            for (const auto& c3 : seas) {
                float sd = std::hypot(x - (mx + c3[0] * mr), y - (my + c3[1] * mr)) / (c3[2] * mr);
                // Patches add up where they overlap. Each darkens by 0.1 at its centre and by
                // nothing at its edge.
                crater += 0.1f * std::clamp(1 - sd, 0.0f, 1.0f);
            }
            c = Over(c, {0.97f - crater, 0.95f - crater, 0.86f - crater, e});
        }
    // Three mountain ranges, far to near.
    struct Range {
        float base, height, scale;
        RGBA color;
        int seed;
    } ranges[] = {
        {horizon - H * 0.02f, H * 0.30f, 420, {0.36f, 0.26f, 0.46f, 1}, 11},
        {horizon + H * 0.01f, H * 0.22f, 260, {0.20f, 0.14f, 0.30f, 1}, 23},
        {horizon + H * 0.04f, H * 0.12f, 150, {0.10f, 0.07f, 0.16f, 1}, 37},
    };
    // The list must stay ordered from far to near, as each range is painted over the ones before
    // it.
    for (const Range& r : ranges) {
        for (int x = 0; x < W; ++x) {
            float top = r.base - Ridge((float)x, r.seed, r.scale) * r.height;
            // Columns are filled from the ridge line down and stop where the lake begins.
            for (int y = std::max(0, (int)top); y < H && y < horizon + H * 0.05f; ++y) {
                // The row the ridge line passes through gets no colour and the next one a share
                // equal to how far it lies below the line, which smooths the outline.
                float edge = std::clamp(y - top, 0.0f, 1.0f);
                // Slopes grow lighter downwards, up to a limit of 0.35, reached at about half the
                // range's height below the ridge line.
                float haze = std::clamp((y - top) / (r.height * 1.5f), 0.0f, 0.35f);
                p.at(x, y) = Over(p.at(x, y), {r.color.r + haze * 0.3f, r.color.g + haze * 0.2f, r.color.b + haze * 0.2f,
                                               edge});
            }
        }
    }
    // The castle on the near hill: towers with pointed roofs and a few lit windows.
    const RGBA castle{0.05f, 0.04f, 0.09f, 1};
    const float cx = W * 0.76f, ground = horizon + H * 0.02f;
    // dx is the offset of the tower's middle from cx. These sizes are plain pixels and do not
    // scale with the picture, unlike the sky and the mountains.
    struct Tower {
        float dx, w, h;
    } towers[] = {{-150, 60, 170}, {-70, 70, 250}, {0, 90, 320}, {80, 70, 230}, {150, 55, 160}};
    for (const Tower& t : towers) {
        float x0 = cx + t.dx - t.w / 2, x1 = cx + t.dx + t.w / 2, top = ground - t.h;
        float roof = t.w * 0.9f;
        for (int y = (int)(top - roof); y < ground + 5; ++y)
            for (int x = (int)x0 - 2; x <= (int)x1 + 2; ++x) {
                if (x < 0 || y < 0 || x >= W || y >= H) continue;
                bool in;
                if (y < top) {
                    float half = (t.w / 2 + 6) * (y - (top - roof)) / roof;
                    in = std::fabs(x - (cx + t.dx)) <= half;
                } else {
                    in = x >= x0 && x <= x1;
                }
                if (in) p.at(x, y) = castle;
                // Window rows repeat every 60 pixels below the tower's top, 22 high and about 12
                // wide. At 130 pixels down, 130 % 60 = 10 is below 22, so the row crosses a
                // window.
                bool window = y > top + 30 && y < ground - 20 && ((int)(y - top) % 60) < 22 &&
                              std::fabs(x - (cx + t.dx)) < 6;
                // The hash takes the tower and the storey, not the pixel, so a window is lit or
                // dark as a whole.
                if (in && window && Hash((int)t.dx, (int)(y - top) / 60, 5) > 0.35f)
                    p.at(x, y) = {1, 0.78f, 0.38f, 1};
            }
    }
    // The wall between the towers.
    for (int y = (int)(ground - 110); y < ground + 5; ++y)
        for (int x = (int)(cx - 150); x < cx + 150; ++x) {
            // The top 15 rows are kept only in every other 16-pixel column block, which cuts the
            // battlements. The rows below are solid.
            bool merlon = y < ground - 95 && ((x / 16) % 2 == 0);
            if (y >= ground - 95 || merlon) p.at(x, y) = castle;
        }
    // The lake: the sky mirrored and darkened, with ripples.
    const int lakeTop = (int)(horizon + H * 0.05f);
    // The lake must come after everything it mirrors and before the dark frame, which would
    // otherwise be reflected too.
    for (int y = lakeTop; y < H; ++y) {
        float depth = (y - lakeTop) / float(H - lakeTop);
        for (int x = 0; x < W; ++x) {
            float ripple = std::sin(y * 0.35f + Noise(x * 0.01f, 41) * 9) * 3;
            // Row lakeTop + 10 reads about row lakeTop - 10, shifted by up to 3 for the ripple.
            // The clamp to lakeTop - 1 keeps the source above the shore, so the loop never reads a
            // row of water it has already written.
            int sy = std::clamp(2 * lakeTop - y + (int)ripple, 0, lakeTop - 1);
            RGBA m = p.at(std::clamp(x + (int)ripple, 0, W - 1), sy);
            RGBA water{0.03f, 0.04f, 0.10f, 1};
            // The mirrored picture keeps 55 % of its strength at the shore and about 11 % at the
            // bottom, where the second mix adds 80 % more water.
            p.at(x, y) = Mix(Mix(m, water, 0.45f), water, depth * 0.8f);
        }
    }
    // A darker frame at the edges so the menu reads well.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float dx = (x - W / 2.0f) / (W / 2.0f), dy = (y - H / 2.0f) / (H / 2.0f);
            // Nothing darkens until the squared distance from the centre passes 0.55. The middle
            // of an edge gets 0.225 and the corners the limit of 0.45.
            float v = std::clamp((dx * dx + dy * dy - 0.55f) * 0.5f, 0.0f, 0.45f);
            p.at(x, y) = Over(p.at(x, y), {0, 0, 0.02f, v});
        }
}

// ---- title: the game's name in gold strokes over a sword ----


void PaintTitle(Picture& p) {
    const int W = p.w(), H = p.h();
    // Letters on a unit box (y down), placed side by side.
    std::vector<std::vector<Seg>> letters = {
        {{0, 0, 1, 0}, {1, 0, 0, 1}, {0, 1, 1, 1}},                                          // Z
        {{0, 1, 0.5f, 0}, {0.5f, 0, 1, 1}, {0.22f, 0.62f, 0.78f, 0.62f}},                     // A
        {{0, 1, 0, 0}, {0, 0, 0.68f, 0}, {0.68f, 0, 0.92f, 0.14f}, {0.92f, 0.14f, 0.92f, 0.34f},
         {0.92f, 0.34f, 0.68f, 0.5f}, {0.68f, 0.5f, 0, 0.5f}, {0.42f, 0.5f, 0.98f, 1}},       // R
        {{0, 1, 0, 0}, {0, 0, 1, 1}, {1, 1, 1, 0}},                                           // N
    };
    const float letterW = 170, letterH = 190, gap = 70;
    // There is one gap fewer than letters: four letters take 4 * 170 + 3 * 70 = 890 pixels, which
    // leaves a margin of 105 on each side of a picture 1100 wide.
    const float totalW = letters.size() * letterW + (letters.size() - 1) * gap;
    const float ox = (W - totalW) / 2, oy = 40;
    std::vector<Seg> segs;
    for (size_t i = 0; i < letters.size(); ++i)
        for (const Seg& s : letters[i]) {
            float lx = ox + i * (letterW + gap);
            segs.push_back({lx + s.x0 * letterW, oy + s.y0 * letterH, lx + s.x1 * letterW, oy + s.y1 * letterH});
        }
    // This is half the thickness, as it is compared with the distance to the middle of a stroke;
    // the letters are 34 pixels thick.
    const float stroke = 17;
    // The sword under the name: blade, guard and grip.
    const float swordY = oy + letterH + 52;
    std::vector<Seg> blade = {{ox + 60, swordY, ox + totalW - 20, swordY}};
    std::vector<Seg> guard = {{ox + 40, swordY - 26, ox + 40, swordY + 26}};
    std::vector<Seg> grip = {{ox - 40, swordY, ox + 40, swordY}};
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            float d = 1e9f;
            // Taking the nearest of all strokes turns the letters into one shape, so glow and
            // outline do not double where strokes meet.
            for (const Seg& s : segs) d = std::min(d, SegDistance(fx, fy, s));
            RGBA c{};
            // Glow, outline, gold fill with a light band across the middle.
            c = Over(c, {1, 0.75f, 0.3f, std::clamp(0.45f * (1 - (d - stroke) / 28), 0.0f, 0.45f)});
            // The outline is the same shape grown by 5 pixels. It is painted before the gold,
            // which leaves only its border showing.
            c = Over(c, {0.18f, 0.08f, 0.02f, std::clamp(stroke + 5 - d, 0.0f, 1.0f)});
            float band = (fy - oy) / letterH;
            RGBA gold = Mix(RGBA{1, 0.93f, 0.6f, 1}, RGBA{0.85f, 0.52f, 0.12f, 1}, std::fabs(band - 0.35f) * 1.6f);
            c = Over(c, {gold.r, gold.g, gold.b, std::clamp(stroke - d, 0.0f, 1.0f)});
            // The sword.
            float db = 1e9f, dg = 1e9f, dh = 1e9f;
            // Each of the three lists holds one segment, so a plain assignment is enough. A second
            // segment in a list would need std::min, as with the letters.
            for (const Seg& s : blade) db = SegDistance(fx, fy, s);
            for (const Seg& s : guard) dg = SegDistance(fx, fy, s);
            for (const Seg& s : grip) dh = SegDistance(fx, fy, s);
            // The taper is 0 at the tip on the right and 1 from 60 pixels before it, so the
            // blade's half width falls from 8 to 1. It never reaches 0, which the division for the
            // steel shading relies on.
            float taper = std::clamp((ox + totalW - 20 - fx) / 60, 0.0f, 1.0f);
            float bladeW = 7 * taper + 1;
            c = Over(c, {0.1f, 0.1f, 0.14f, std::clamp(bladeW + 3 - db, 0.0f, 1.0f)});
            RGBA steel = Mix(RGBA{0.95f, 0.97f, 1, 1}, RGBA{0.55f, 0.6f, 0.7f, 1}, (fy - swordY + bladeW) / (2 * bladeW));
            c = Over(c, {steel.r, steel.g, steel.b, std::clamp(bladeW - db, 0.0f, 1.0f)});
            // The guard covers the blade's start and the grip is painted last, over the guard. The
            // dark layer is 3 pixels wider than the gold one and remains as its outline.
            c = Over(c, {0.18f, 0.08f, 0.02f, std::clamp(11 - dg, 0.0f, 1.0f)});
            c = Over(c, {0.95f, 0.7f, 0.25f, std::clamp(8 - dg, 0.0f, 1.0f)});
            c = Over(c, {0.3f, 0.14f, 0.06f, std::clamp(8 - dh, 0.0f, 1.0f)});
            p.at(x, y) = c;
        }
}

// ---- button: a dark plate with a gold rim, stretched by its nine-slice borders ----

void PaintButton(Picture& p) {
    const int W = p.w(), H = p.h();
    // The rounded corners end 25 pixels from the picture's edge, inside the 28-pixel borders that
    // main writes for the button, so stretching does not distort them.
    const float r = 22, inset = 3;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            // Signed distance to a rounded rectangle.
            float qx = std::fabs(fx - W / 2.0f) - (W / 2.0f - inset - r);
            float qy = std::fabs(fy - H / 2.0f) - (H / 2.0f - inset - r);
            // The hypot measures the distance outside the straight sides, corners included. The
            // min part is negative inside, so out is negative on the plate, 0 on its edge and
            // positive beyond.
            float out = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
            RGBA c{};
            float shade = fy / H;
            RGBA plate = Mix(RGBA{0.22f, 0.16f, 0.30f, 0.92f}, RGBA{0.08f, 0.05f, 0.12f, 0.92f}, shade);
            c = Over(c, {plate.r, plate.g, plate.b, plate.a * std::clamp(-out, 0.0f, 1.0f)});
            // The rim is centred 3 pixels inside the edge and fades to nothing 2.5 pixels to
            // either side, so it stays on the plate.
            float rim = std::clamp(1 - std::fabs(out + 3) / 2.5f, 0.0f, 1.0f);
            c = Over(c, {0.96f, 0.78f, 0.38f, rim});
            p.at(x, y) = c;
        }
}


// ---- place-type icons of the world map: City, Field, Stronghold, Lock, Current ----

// A triangle pointing up with its apex at (cx, top) and its base at `bottom`.
float Roof(float x, float y, float cx, float top, float bottom, float halfBase) {
    if (y > bottom) return std::max(y - bottom, std::fabs(x - cx) - halfBase);
    // t is 0 at the apex and 1 at the base, so bottom must be greater than top. For the city's
    // roof, 18 to 58 with a half base of 46, y = 38 gives t = 0.5 and a half width of 23.
    float t = (y - top) / (bottom - top);
    // Above the apex t is negative; the max holds the width at 0 there, and top - y makes the
    // result positive.
    return std::max(std::fabs(x - cx) - halfBase * std::max(t, 0.0f), top - y);
}

// Like the other place icons, this uses fixed pixels of a 128 by 128 picture. The parts are
// painted back to front: the roof overlaps the top of the wall and the door lies on the wall.
void PaintCity(Picture& p) {
    Fill(p, {0.86f, 0.78f, 0.62f, 1}, [](float x, float y) { return Box(x, y, 64, 82, 34, 26); });
    Fill(p, {0.72f, 0.22f, 0.18f, 1}, [](float x, float y) { return Roof(x, y, 64, 18, 58, 46); });
    Fill(p, {0.38f, 0.24f, 0.14f, 1}, [](float x, float y) { return Box(x, y, 64, 94, 9, 14); });
}

void PaintField(Picture& p) {
    Fill(p, {0.36f, 0.62f, 0.24f, 1}, [](float x, float y) { return Box(x, y, 64, 112, 56, 8); });
    Fill(p, {0.45f, 0.30f, 0.16f, 1}, [](float x, float y) { return Box(x, y, 64, 88, 7, 22); });
    // The crown is painted after the trunk and hides its upper end.
    Fill(p, {0.22f, 0.56f, 0.26f, 1}, [](float x, float y) {
        return std::min({Circle(x, y, 64, 46, 30), Circle(x, y, 42, 62, 20), Circle(x, y, 86, 62, 20)});
    });
}

void PaintStronghold(Picture& p) {
    Fill(p, {0.55f, 0.56f, 0.62f, 1}, [](float x, float y) {
        float tower = Box(x, y, 64, 78, 30, 40);
        // The merlons reach slightly into the tower below them, so no gap shows between them and
        // the wall.
        float merlons = std::min({Box(x, y, 40, 30, 7, 9), Box(x, y, 64, 30, 7, 9), Box(x, y, 88, 30, 7, 9)});
        return std::min(tower, merlons);
    });
    Fill(p, {0.20f, 0.18f, 0.22f, 1}, [](float x, float y) {
        // The circle is as wide as the gate and centred on its top edge, which rounds it into an
        // arch.
        return std::min(Box(x, y, 64, 104, 11, 14), Circle(x, y, 64, 90, 11));
    });
}

void PaintLock(Picture& p) {
    Fill(p, {0.62f, 0.62f, 0.66f, 1}, [](float x, float y) {
        float ring = std::fabs(Circle(x, y, 64, 50, 22)) - 7;
        // The ring is cut off at y = 64, and the lock's body, painted next, starts higher up and
        // hides the cut ends.
        return y > 56 ? std::max(ring, y - 64.0f) : ring;
    });
    Fill(p, {0.86f, 0.68f, 0.22f, 1}, [](float x, float y) { return Box(x, y, 64, 84, 36, 28); });
    Fill(p, {0.30f, 0.22f, 0.10f, 1}, [](float x, float y) {
        return std::min(Circle(x, y, 64, 78, 7), Box(x, y, 64, 92, 3, 10));
    });
}

void PaintCurrent(Picture& p) {
    // A map pin: a disc over a point.
    Fill(p, {0.90f, 0.24f, 0.20f, 1}, [](float x, float y) {
        float disc = Circle(x, y, 64, 48, 30);
        // The point narrows from the disc's full half width of 30 at y = 48 to 0 at y = 116, and
        // is 15 wide on each side at y = 82. Above y = 48 the huge value leaves the shape to the
        // disc alone.
        float point = y < 48 ? 1e9f : std::max(std::fabs(x - 64) - 30 * (1 - (y - 48) / 68), y - 116.0f);
        return std::min(disc, point);
    });
    Fill(p, {1, 0.96f, 0.90f, 1}, [](float x, float y) { return Circle(x, y, 64, 48, 12); });
}
}  // namespace

// Returns 0 when done or when asked for help, 2 for too many arguments, and 1 as soon as a folder
// or file cannot be written. Pictures saved before a failure stay where they are.
int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::printf("usage: make-startmenu-art [DIR]\n  writes Background.png, Title.png and Button.png to DIR\n"
                    "  and the place icons (City, Field, Stronghold, Lock, Current) to DIR/..\n"
                    "  (default %s/Image/StartMenu)\n",
                    engine::Resources::Root().c_str());
        return argc > 2 ? 2 : 0;
    }
    std::string dir = argc == 2 ? argv[1] : engine::Resources::Root() + "/Image/StartMenu";
    if (!engine::MakeDirectories(dir)) {
        std::fprintf(stderr, "make-startmenu-art: cannot make %s\n", dir.c_str());
        return 1;
    }
    // The painters rely on these sizes: the castle, the letters and the button's corners are given
    // in pixels, so another size changes their proportions.
    Picture back(1920, 1080), title(1100, 330), button(96, 96);
    PaintBackground(back);
    PaintTitle(title);
    PaintButton(button);
    // The chain stops at the first failed save, so later pictures are then not written.
    bool ok = back.Save(dir + "/Background.png") && title.Save(dir + "/Title.png") && button.Save(dir + "/Button.png");
    // The button stretches between 28-pixel borders.
    ok = ok && engine::WriteFileAtomic(dir + "/Button.sprite.json", "{\"border\": [28, 28, 28, 28]}\n");
    if (!ok) {
        std::fprintf(stderr, "make-startmenu-art: cannot write the pictures to %s: %s\n", dir.c_str(), SDL_GetError());
        return 1;
    }
    // The world map's place-type icons sit beside the start screen's folder.
    std::string icons = dir + "/..";
    // Pairs a file name with its painter. A new place icon needs a function taking a Picture& and
    // a row here.
    struct {
        const char* name;
        void (*paint)(Picture&);
    } kinds[] = {{"City", PaintCity}, {"Field", PaintField}, {"Stronghold", PaintStronghold},
                 {"Lock", PaintLock}, {"Current", PaintCurrent}};
    for (auto& k : kinds) {
        // Each painter gets a fresh picture, so nothing of the previous icon shows through.
        Picture icon(128, 128);
        k.paint(icon);
        if (!icon.Save(icons + "/" + k.name + ".png")) {
            std::fprintf(stderr, "make-startmenu-art: cannot write %s/%s.png: %s\n", icons.c_str(), k.name, SDL_GetError());
            return 1;
        }
    }
    std::printf("make-startmenu-art: wrote Background.png, Title.png and Button.png to %s, and the place icons "
                "City, Field, Stronghold, Lock and Current beside it\n",
                dir.c_str());
    return 0;
}
