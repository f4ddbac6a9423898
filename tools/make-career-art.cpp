// make-career-art [DIR]: paints the six career portraits (Warrior.png ... Poisoner.png), the
// stand the new-game hero turns on (Stand.png) and the glow behind the goddess (Halo.png),
// and writes them as PNG files to DIR (default: the asset folder's Image/PlayerCG). The
// pictures are drawn from code, so the same program always gives the same pictures.
#include <cstdio>
#include <string>

#include "ArtPicture.h"
#include "engine/core/Files.h"
#include "engine/resources/Resources.h"

namespace {

using namespace art;

// Paints eight PNG pictures from code alone: a portrait for each row of the careers table in main,
// then a stand and a halo. A portrait is built back to front on one canvas, mostly by handing Fill
// a signed-distance lambda for each shape, so later shapes cover earlier ones and the order of
// calls is part of the drawing. The shape coordinates are fixed pixels for a 480x560 canvas, while
// the stand and the halo are computed pixel by pixel. The first picture that cannot be saved ends
// the run with exit code 1.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    // Zero exactly on the edge but only roughly a distance elsewhere, as it is scaled by the
    // smaller radius. With radii 390 and 58, a point 39 px beyond the side end gives 0.1 * 58 =
    // 5.8, so bands and outlines come out wider along the long axis.
    return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * std::min(rx, ry);
}
// The larger distance is negative only inside both shapes, and a negated distance cuts its shape
// away. As y grows downwards, y - 268 keeps what lies above row 268 and 326 - y what lies below
// row 326.
float Intersect(float a, float b) { return std::max(a, b); }
float Union(float a, float b) { return std::min(a, b); }

enum class Gear { Helmet, Hood, Hat, Circlet, Hair };
enum class Emblem { Sword, Bow, Staff, Circle, Daggers, Flask };

// The table in main fills these by position, so a field moved or added here has to be matched in
// each row.
struct Career {
    const char* name;
    RGBA backTop, backBottom, accent, cloth, trim, hair;
    Gear gear;
    Emblem emblem;
    bool longHair;
};

const RGBA kSkin{0.96f, 0.80f, 0.66f, 1};
const RGBA kSteel{0.72f, 0.75f, 0.82f, 1};
const RGBA kGoldRim{0.93f, 0.76f, 0.38f, 1};

void Background(Picture& p, const Career& c) {
    const float W = p.w(), H = p.h();
    for (int y = 0; y < p.h(); ++y)
        for (int x = 0; x < p.w(); ++x) {
            RGBA col = Mix(c.backTop, c.backBottom, y / H);
            // 0 at a point 42% of the way down, 1 at 0.55 of the width from it (264 px of 480),
            // where the accent glow has faded out.
            float g = std::hypot(x - W / 2, y - H * 0.42f) / (W * 0.55f);
            col = Over(col, {c.accent.r, c.accent.g, c.accent.b, std::clamp(0.55f * (1 - g), 0.0f, 0.55f)});
            // Faint diagonal streaks for texture.
            float streak = 0.04f * std::sin((x + y) * 0.05f + Noise(y * 0.02f, 3) * 6);
            // The negative half of the sine is dropped, so streaks only lighten, by 4% at most.
            col = Over(col, {1, 1, 1, std::max(0.0f, streak)});
            // Darkens towards the corners: nothing within 0.35 of the centre, about 0.43 in a
            // corner ((0.707 - 0.35) * 1.2).
            float v = std::clamp((std::hypot((x - W / 2) / W, (y - H / 2) / H) - 0.35f) * 1.2f, 0.0f, 0.5f);
            p.at(x, y) = Over(col, {0, 0, 0, v});
        }
}

// Light falling off from a point.
void Glow(Picture& p, float cx, float cy, float radius, RGBA color) {
    // Clipped to the picture, because at() does not check its indices. The staff's glow, centre 80
    // and radius 90, would otherwise start at row -10.
    for (int y = std::max(0, (int)(cy - radius)); y < std::min(p.h(), (int)(cy + radius)); ++y)
        for (int x = std::max(0, (int)(cx - radius)); x < std::min(p.w(), (int)(cx + radius)); ++x) {
            float d = std::hypot(x - cx, y - cy) / radius;
            // Squared falloff: 0.8 in the centre, 0.2 halfway out. The alpha of the given colour
            // is not used.
            if (d < 1) p.at(x, y) = Over(p.at(x, y), {color.r, color.g, color.b, 0.8f * (1 - d) * (1 - d)});
        }
}

// Runs before the figure, which then covers part of the emblem. Daggers and Flask do nothing here;
// PaintEmblemFront paints them.
void PaintEmblemBehind(Picture& p, const Career& c) {
    switch (c.emblem) {
        case Emblem::Sword:
            // A great sword over the right shoulder.
            Fill(p, kSteel, [](float x, float y) { return SegDistance(x, y, {330, 40, 150, 470}) - 13; });
            Fill(p, kGoldRim, [](float x, float y) { return SegDistance(x, y, {262, 150, 350, 196}) - 10; });
            // The end at y = -20 lies above the picture and is simply cut off, since Fill visits
            // only the picture's own pixels.
            Fill(p, {0.35f, 0.2f, 0.1f, 1}, [](float x, float y) { return SegDistance(x, y, {330, 40, 360, -20}) - 9; });
            break;
        case Emblem::Bow:
            Fill(p, {0.55f, 0.36f, 0.18f, 1}, [](float x, float y) {
                // fabs(...) - 9 turns the ellipse's edge into a band, and the added 1000 drops its
                // right half, because Fill skips distances over 4. The band ends at y = 50 and
                // 550, where the string below is tied.
                return std::fabs(Ellipse(x, y, 130, 300, 120, 250)) - 9 + (x > 130 ? 1e3f : 0);
            });
            Fill(p, {0.95f, 0.93f, 0.85f, 1}, [](float x, float y) { return SegDistance(x, y, {130, 50, 130, 550}) - 2; });
            break;
        case Emblem::Staff:
            Fill(p, {0.45f, 0.30f, 0.18f, 1}, [](float x, float y) { return SegDistance(x, y, {390, 90, 390, 560}) - 10; });
            // Before the orb, which would otherwise be washed over by the brightest part of the
            // glow.
            Glow(p, 390, 80, 90, {0.6f, 0.85f, 1, 1});
            Fill(p, {0.75f, 0.92f, 1, 1}, [](float x, float y) { return Circle(x, y, 390, 80, 26); });
            break;
        case Emblem::Circle:
            for (float r : {205.0f, 170.0f})
                Fill(p, {0.55f, 1, 0.9f, 0.75f}, [r](float x, float y) { return std::fabs(Circle(x, y, 240, 300, r)) - 3; });
            for (int i = 0; i < 8; ++i) {
                // About an eighth of a turn, so eight beads go once round. Their radius of 188
                // runs midway between the rings of 170 and 205.
                float a = i * 0.785f;
                float cx = 240 + 188 * std::cos(a), cy = 300 + 188 * std::sin(a);
                Fill(p, {0.8f, 1, 0.95f, 0.9f}, [cx, cy](float x, float y) { return Circle(x, y, cx, cy, 9); });
            }
            break;
        default: break;
    }
}

void PaintEmblemFront(Picture& p, const Career& c) {
    switch (c.emblem) {
        case Emblem::Daggers:
            for (int s : {-1, 1}) {
                // s mirrors the pair: the blades run from (90, 540) to (160, 400) and from (390,
                // 540) to (320, 400), both leaning inwards.
                float bx = 240 + s * 150;
                Fill(p, kSteel, [bx, s](float x, float y) { return SegDistance(x, y, {bx, 540, bx - s * 70, 400}) - 8; });
                Fill(p, {0.2f, 0.15f, 0.2f, 1}, [bx, s](float x, float y) {
                    return SegDistance(x, y, {bx - s * 24, 530, bx + s * 26, 552}) - 7;
                });
            }
            break;
        case Emblem::Flask:
            Fill(p, {0.55f, 0.95f, 0.35f, 0.92f}, [](float x, float y) {
                // One united shape, so that no outline is drawn where the neck enters the bulb.
                return Union(Circle(x, y, 380, 495, 48), Box(x, y, 380, 438, 16, 26));
            });
            Fill(p, {0.5f, 0.32f, 0.2f, 1}, [](float x, float y) { return Box(x, y, 380, 408, 18, 9); });
            for (int i = 0; i < 4; ++i)
                Fill(p, {0.9f, 1, 0.8f, 0.8f}, [i](float x, float y) { return Circle(x, y, 364 + 12 * i, 500 - 14 * (i % 2), 5); });
            break;
        default: break;
    }
}

// Everything is placed around x = 240, the middle of a 480 px canvas. The body comes first, then
// the face, and the headgear last so that it can cover the forehead.
void PaintFigure(Picture& p, const Career& c) {
    // Long hair falls behind the shoulders.
    if (c.longHair)
        Fill(p, c.hair, [](float x, float y) { return Ellipse(x, y, 240, 360, 110, 170); });
    // Only the back of the hood; its front, with the opening for the face, is painted after the
    // head.
    if (c.gear == Gear::Hood)
        Fill(p, c.cloth, [](float x, float y) { return Ellipse(x, y, 240, 300, 118, 132); });
    // Shoulders and chest, then the collar.
    Fill(p, c.cloth, [](float x, float y) { return Ellipse(x, y, 240, 610, 205, 200); });
    Fill(p, c.trim, [](float x, float y) {
        // A band along the edge of the shoulder ellipse, kept only below row 430 so that it does
        // not run across the base of the neck.
        return Intersect(std::fabs(Ellipse(x, y, 240, 610, 205, 200)) - 6, -(y - 430));
    });
    Fill(p, c.trim, [](float x, float y) {
        return Union(SegDistance(x, y, {240, 520, 195, 425}), SegDistance(x, y, {240, 520, 285, 425})) - 6;
    });
    if (c.gear == Gear::Helmet) {
        // Pauldrons.
        for (int s : {-1, 1})
            Fill(p, kSteel, [s](float x, float y) { return Ellipse(x, y, 240 + s * 150, 455, 70, 46); });
    }
    Fill(p, kSkin, [](float x, float y) { return Box(x, y, 240, 395, 30, 40); });
    Fill(p, kSkin, [](float x, float y) { return Ellipse(x, y, 240, 300, 76, 92); });
    // Eyes and a little colour on the cheeks.
    for (int s : {-1, 1}) {
        Fill(p, {0.18f, 0.12f, 0.16f, 1}, [s](float x, float y) { return Ellipse(x, y, 240 + s * 28, 306, 7, 9); });
        Fill(p, {0.95f, 0.55f, 0.5f, 0.35f}, [s](float x, float y) { return Circle(x, y, 240 + s * 44, 338, 12); });
    }
    Fill(p, {0.75f, 0.42f, 0.38f, 1}, [](float x, float y) { return SegDistance(x, y, {228, 352, 252, 352}) - 2.5f; });
    switch (c.gear) {
        case Gear::Helmet:
            // Cut off at row 268, above the eyes at 306, so the face stays visible. The small box
            // after it reaches down to 292 as a nose guard.
            Fill(p, kSteel, [](float x, float y) { return Intersect(Ellipse(x, y, 240, 282, 86, 96), y - 268); });
            Fill(p, kSteel, [](float x, float y) { return Box(x, y, 240, 276, 7, 16); });
            Fill(p, {0.85f, 0.2f, 0.2f, 1}, [](float x, float y) { return Ellipse(x, y, 240, 175, 16, 38); });
            break;
        case Gear::Hood:
            Fill(p, c.cloth, [](float x, float y) {
                // The hood minus an inner ellipse, which leaves the face open.
                return Intersect(Ellipse(x, y, 240, 290, 104, 118), -Ellipse(x, y, 240, 318, 70, 90));
            });
            Fill(p, c.trim, [](float x, float y) {
                // A thin band round that opening, limited to the hood's own shape so it cannot
                // stick out below.
                return Intersect(std::fabs(Ellipse(x, y, 240, 318, 72, 92)) - 3, Ellipse(x, y, 240, 290, 104, 118));
            });
            // A cloth mask over the lower face.
            Fill(p, c.cloth, [](float x, float y) { return Intersect(Ellipse(x, y, 240, 300, 78, 94), 326 - y); });
            break;
        case Gear::Hat:
            Fill(p, c.hair, [](float x, float y) { return Intersect(Ellipse(x, y, 240, 290, 84, 96), y - 262); });
            Fill(p, c.cloth, [](float x, float y) { return Ellipse(x, y, 240, 232, 150, 26); });
            Fill(p, c.cloth, [](float x, float y) {
                // t runs from 0 at the tip (y = 60) to 1 at the brim (y = 230). The half width is
                // 92 * t and the middle shifts right by 30 * (1 - t)^2, which bends the tip: at y
                // = 145, t is 0.5, the half width 46 and the middle 247.5.
                float t = (y - 60) / 170;
                return y > 230 ? 1e3f : std::max(std::fabs(x - 240 - 30 * (1 - t) * (1 - t)) - 92 * std::max(t, 0.0f), 60 - y);
            });
            Fill(p, c.trim, [](float x, float y) { return Box(x, y, 244, 214, 86, 8); });
            break;
        case Gear::Circlet:
            Fill(p, c.hair, [](float x, float y) { return Intersect(Ellipse(x, y, 240, 286, 86, 98), y - 266); });
            // Only the upper arc of the ring is kept, as if the rest ran behind the head. The
            // stone sits at its top, near y = 240.
            Fill(p, kGoldRim, [](float x, float y) { return Intersect(std::fabs(Ellipse(x, y, 240, 300, 80, 60)) - 4, y - 262); });
            Fill(p, c.accent, [](float x, float y) { return Circle(x, y, 240, 242, 9); });
            break;
        case Gear::Hair:
            Fill(p, c.hair, [](float x, float y) {
                // A cap of hair above the eyes joined with a lock down each side of the face.
                return Union(Intersect(Ellipse(x, y, 240, 286, 88, 100), y - 262),
                             Union(Ellipse(x, y, 168, 330, 20, 70), Ellipse(x, y, 312, 330, 20, 70)));
            });
            break;
    }
}

void Frame(Picture& p) {
    const float W = p.w(), H = p.h(), r = 22;
    for (int y = 0; y < p.h(); ++y)
        for (int x = 0; x < p.w(); ++x) {
            // Distance to a rectangle with corners of radius 22: the box is shrunk by r here, and
            // r is taken off again at the end.
            float qx = std::fabs(x + 0.5f - W / 2) - (W / 2 - r), qy = std::fabs(y + 0.5f - H / 2) - (H / 2 - r);
            float d = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - r;
            RGBA& c = p.at(x, y);
            // Clears the corners outside the rounding, with a one-pixel soft edge.
            if (d > 0) c.a *= std::clamp(1 - d, 0.0f, 1.0f);
            // A dark band centred 6 px inside the edge, then a narrower gold one at 4 px over it.
            // Both have zero alpha outside the edge, so the corners stay clear.
            c = Over(c, {0.25f, 0.16f, 0.06f, std::clamp(1 - std::fabs(d + 6) / 3, 0.0f, 1.0f)});
            c = Over(c, {kGoldRim.r, kGoldRim.g, kGoldRim.b, std::clamp(1 - std::fabs(d + 4) / 2, 0.0f, 1.0f)});
        }
}

void PaintPortrait(Picture& p, const Career& c) {
    Background(p, c);
    PaintEmblemBehind(p, c);
    PaintFigure(p, c);
    PaintEmblemFront(p, c);
    // Has to be last: anything painted later could fill the cleared corners again.
    Frame(p);
}

// The stand: a round plinth seen from a little above, gold-rimmed, with a soft shadow.
void PaintStand(Picture& p) {
    const float cx = p.w() / 2.0f;
    for (int y = 0; y < p.h(); ++y)
        for (int x = 0; x < p.w(); ++x) {
            // Starts transparent and collects the layers from the shadow up to the rims, so pixels
            // no layer reaches stay clear.
            RGBA c{};
            float shadow = Ellipse(x, y, cx, 128, 420, 48);
            c = Over(c, {0, 0, 0, std::clamp(-shadow / 40, 0.0f, 0.45f)});
            float side = Union(Ellipse(x, y, cx, 104, 390, 58), Intersect(Box(x, y, cx, 82, 390, 22), 0));
            float t = std::clamp((x - cx) / 390, -1.0f, 1.0f);
            // Maps t from -1..1 to 0..1: the side is lighter on the left and darker on the right.
            RGBA sideCol = Mix(RGBA{0.30f, 0.22f, 0.36f, 1}, RGBA{0.12f, 0.08f, 0.16f, 1}, t * 0.5f + 0.5f);
            c = Over(c, {sideCol.r, sideCol.g, sideCol.b, std::clamp(0.5f - side, 0.0f, 1.0f)});
            float top = Ellipse(x, y, cx, 78, 390, 58);
            // The top ellipse spans rows 20 to 136 (78 -/+ 58), so the blend runs over exactly its
            // height.
            RGBA topCol = Mix(RGBA{0.42f, 0.34f, 0.52f, 1}, RGBA{0.22f, 0.16f, 0.30f, 1}, (y - 20) / 116.0f);
            c = Over(c, {topCol.r, topCol.g, topCol.b, std::clamp(0.5f - top, 0.0f, 1.0f)});
            c = Over(c, {kGoldRim.r, kGoldRim.g, kGoldRim.b, std::clamp(1 - std::fabs(top + 2) / 2.5f, 0.0f, 1.0f)});
            float inner = std::fabs(Ellipse(x, y, cx, 78, 300, 42));
            c = Over(c, {kGoldRim.r, kGoldRim.g, kGoldRim.b, 0.45f * std::clamp(1 - inner / 1.5f, 0.0f, 1.0f)});
            p.at(x, y) = c;
        }
}

// The goddess's glow: warm light with soft rays.
void PaintHalo(Picture& p) {
    const float cx = p.w() / 2.0f, cy = p.h() / 2.0f;
    for (int y = 0; y < p.h(); ++y)
        for (int x = 0; x < p.w(); ++x) {
            // d is 1 at the middle of each side of a square picture and larger in the corners.
            float dx = x - cx, dy = y - cy, d = std::hypot(dx, dy) / cx;
            float a = std::atan2(dy, dx);
            // Twelve rays. The factor has to be a whole number, or a seam would show where atan2
            // jumps from pi to -pi.
            float rays = 0.5f + 0.5f * std::cos(a * 12);
            // The core fades faster than the rays, so the rays show further out. The sum peaks at
            // 0.97 in the centre.
            float glow = std::exp(-d * d * 5) * 0.75f + rays * std::exp(-d * d * 2.2f) * 0.22f;
            // Fades to nothing over the last quarter of the radius (1 at d = 0.75, 0.5 at 0.875),
            // so the square border never shows.
            glow *= std::clamp((1 - d) * 4, 0.0f, 1.0f);
            p.at(x, y) = {1, 0.92f, 0.7f, std::clamp(glow, 0.0f, 1.0f)};
        }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::printf("usage: make-career-art [DIR]\n  writes the career portraits, Stand.png and Halo.png to DIR\n"
                    "  (default %s/Image/PlayerCG)\n",
                    engine::Resources::Root().c_str());
        // Asking for help is a success; too many arguments also print the usage but exit with 2.
        return argc > 2 ? 2 : 0;
    }
    std::string dir = argc == 2 ? argv[1] : engine::Resources::Root() + "/Image/PlayerCG";
    if (!engine::MakeDirectories(dir)) {
        std::fprintf(stderr, "make-career-art: cannot make %s\n", dir.c_str());
        return 1;
    }
    const Career careers[] = {
        {"Warrior", {0.42f, 0.10f, 0.09f, 1}, {0.13f, 0.03f, 0.05f, 1}, {1, 0.5f, 0.3f, 1}, {0.55f, 0.14f, 0.12f, 1},
         {0.9f, 0.72f, 0.35f, 1}, {0.3f, 0.2f, 0.12f, 1}, Gear::Helmet, Emblem::Sword, false},
        {"Archer", {0.14f, 0.34f, 0.16f, 1}, {0.04f, 0.12f, 0.07f, 1}, {0.8f, 1, 0.5f, 1}, {0.22f, 0.45f, 0.2f, 1},
         {0.75f, 0.6f, 0.32f, 1}, {0.55f, 0.36f, 0.16f, 1}, Gear::Hair, Emblem::Bow, false},
        {"Mage", {0.16f, 0.16f, 0.45f, 1}, {0.05f, 0.04f, 0.16f, 1}, {0.5f, 0.7f, 1, 1}, {0.22f, 0.2f, 0.6f, 1},
         {0.95f, 0.8f, 0.4f, 1}, {0.85f, 0.85f, 0.9f, 1}, Gear::Hat, Emblem::Staff, false},
        {"Summoner", {0.10f, 0.32f, 0.36f, 1}, {0.05f, 0.08f, 0.18f, 1}, {0.4f, 1, 0.85f, 1}, {0.16f, 0.42f, 0.46f, 1},
         {0.7f, 0.95f, 0.9f, 1}, {0.2f, 0.16f, 0.3f, 1}, Gear::Circlet, Emblem::Circle, false},
        {"Assassin", {0.30f, 0.12f, 0.36f, 1}, {0.06f, 0.03f, 0.09f, 1}, {0.85f, 0.4f, 1, 1}, {0.12f, 0.10f, 0.16f, 1},
         {0.62f, 0.36f, 0.75f, 1}, {0.12f, 0.1f, 0.14f, 1}, Gear::Hood, Emblem::Daggers, true},
        {"Poisoner", {0.22f, 0.30f, 0.08f, 1}, {0.08f, 0.05f, 0.12f, 1}, {0.7f, 1, 0.3f, 1}, {0.36f, 0.18f, 0.42f, 1},
         {0.6f, 0.9f, 0.3f, 1}, {0.2f, 0.45f, 0.25f, 1}, Gear::Hair, Emblem::Flask, true},
    };
    for (const Career& c : careers) {
        // PaintPortrait's shapes do not scale, so another size here would leave the figure off
        // centre or cut off.
        Picture p(480, 560);
        PaintPortrait(p, c);
        if (!p.Save(dir + "/" + c.name + ".png")) {
            std::fprintf(stderr, "make-career-art: cannot write %s/%s.png: %s\n", dir.c_str(), c.name, SDL_GetError());
            return 1;
        }
    }
    Picture stand(880, 180), halo(512, 512);
    PaintStand(stand);
    PaintHalo(halo);
    // The halo is not tried once the stand has failed, and pictures already written stay in the
    // folder.
    if (!stand.Save(dir + "/Stand.png") || !halo.Save(dir + "/Halo.png")) {
        std::fprintf(stderr, "make-career-art: cannot write to %s: %s\n", dir.c_str(), SDL_GetError());
        return 1;
    }
    std::printf("make-career-art: wrote the six career portraits, Stand.png and Halo.png to %s\n", dir.c_str());
    return 0;
}
