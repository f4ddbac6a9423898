// make-item-icons [ASSETS]: paints the pictures the tables name and the skill tool does not:
// an icon per equipment, potion, enhancement material and special item (the thing itself on
// a plate framed in its rarity's colour: grey D, green C, blue B, purple A, gold S), the
// default pictures the game falls back on, and a portrait per monster and NPC drawn from
// its figure look (body, head wear, wings, colours), so each kind keeps its own face, and
// the summons' and the pet dragons' pictures.
// ASSETS defaults to the game's asset folder; the same tables always give the same pictures.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ArtPicture.h"
#include "engine/core/Files.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"

namespace {

using namespace art;

// The painters below place their shapes with plain pixel numbers laid out for a 128 by 128 picture
// with its middle at 64, so changing this size alone would leave the drawings at their old place
// and scale.
constexpr int kSize = 128;
constexpr float kC = kSize / 2.0f;

using Dist = std::function<float(float, float)>;

// Shapes are signed distances: below zero inside, zero on the outline, above zero outside. The
// smaller of two values is therefore inside when either shape is.
float Union(float a, float b) { return std::min(a, b); }
// Keeps what is inside a and outside b: negating b turns it inside out, and the larger value is
// below zero only where both conditions hold.
float Sub(float a, float b) { return std::max(a, -b); }
// w is half the stroke's thickness, so 5 gives a stroke about 10 pixels wide with round ends.
float Line(float x, float y, Seg s, float w) { return SegDistance(x, y, s) - w; }
// An approximate distance: zero exactly on the outline, but understated along the longer axis.
// With radii 30 and 14, a point 40 to the right of the centre gives (40/30 - 1) * 14, about 4.7,
// where the true distance is 10. Bands cut from it with fabs come out a little thicker at the long
// ends for the same reason.
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
    return (std::hypot((x - cx) / rx, (y - cy) / ry) - 1) * std::min(rx, ry);
}
// Shrinks the box by r and then grows it by r, which rounds the corners and keeps the outer half
// sizes at hw and hh. r must not exceed either half size; the glove's fingers sit at that limit
// with hw and r both 5.
float RoundBox(float x, float y, float cx, float cy, float hw, float hh, float r) {
    return Box(x, y, cx, cy, hw - r, hh - r) - r;
}
RGBA Shade(RGBA c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
// White is given the colour's own alpha, so the mix brightens without changing how opaque the
// colour is.
RGBA Lift(RGBA c, float t) { return Mix(c, {1, 1, 1, c.a}, t); }

// Indexed by rarity from 0 to 4. Painters clamp the table's number before indexing, so an odd
// rarity takes the nearest end colour and does not read past the array.
const RGBA kRare[5] = {{0.62f, 0.62f, 0.64f, 1}, {0.36f, 0.74f, 0.36f, 1}, {0.3f, 0.56f, 0.95f, 1},
                       {0.7f, 0.38f, 0.9f, 1},   {0.98f, 0.76f, 0.25f, 1}};
// Element colours: physical, water, fire, thunder, dark (also earth/poison hues for names).
const std::map<std::string, RGBA> kElement = {
    {"Physic", {0.75f, 0.75f, 0.78f, 1}}, {"Water", {0.3f, 0.6f, 1, 1}},  {"Fire", {1, 0.42f, 0.18f, 1}},
    {"Thunder", {1, 0.9f, 0.3f, 1}},      {"Dark", {0.6f, 0.35f, 0.85f, 1}}, {"Frost", {0.7f, 0.9f, 1, 1}},
    {"Ice", {0.7f, 0.9f, 1, 1}},          {"Flame", {1, 0.42f, 0.18f, 1}}, {"Ember", {1, 0.5f, 0.2f, 1}},
    {"Storm", {1, 0.9f, 0.3f, 1}},        {"Tide", {0.3f, 0.6f, 1, 1}},    {"Void", {0.55f, 0.3f, 0.8f, 1}},
    {"Shadow", {0.5f, 0.3f, 0.7f, 1}},    {"Night", {0.45f, 0.35f, 0.7f, 1}}, {"Venom", {0.5f, 0.9f, 0.3f, 1}},
    {"Plague", {0.55f, 0.85f, 0.3f, 1}},  {"Rot", {0.5f, 0.7f, 0.25f, 1}},  {"Dragon", {0.9f, 0.3f, 0.2f, 1}},
    {"Phoenix", {1, 0.55f, 0.2f, 1}},     {"Golden", {1, 0.8f, 0.3f, 1}},  {"Ruby", {0.95f, 0.2f, 0.3f, 1}},
    {"Jade", {0.3f, 0.8f, 0.5f, 1}},      {"Silver", {0.85f, 0.87f, 0.92f, 1}}, {"Copper", {0.85f, 0.5f, 0.3f, 1}},
    {"Star", {0.85f, 0.8f, 1, 1}},        {"Spirit", {0.6f, 0.9f, 1, 1}},  {"Titan", {0.7f, 0.6f, 0.5f, 1}},
    {"Mithril", {0.7f, 0.85f, 1, 1}},     {"Iron", {0.6f, 0.6f, 0.64f, 1}}, {"Obsidian", {0.25f, 0.2f, 0.3f, 1}},
    {"Lucky", {0.4f, 0.9f, 0.5f, 1}},
};

// The match is case-sensitive and may fall anywhere in the name: "Carrot" does not hold "Rot", but
// "Nightblade" does hold "Night".
bool Has(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }

RGBA ElementOf(const std::string& icon, RGBA fallback) {
    // The map walks its words in alphabetical order, not in the order they are written above, and
    // the first one found wins. A name holding both Golden and Dragon therefore takes the Dragon
    // colour.
    for (const auto& [word, c] : kElement)
        if (Has(icon, word.c_str())) return c;
    return fallback;
}

// The plate every item sits on: a dark rounded square inside a frame of its rarity.
void Plate(Picture& p, int rare) {
    RGBA frame = kRare[std::clamp(rare, 0, 4)];
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The distance is taken at the pixel's centre, hence the half added to x and y.
            float d = RoundBox(x + 0.5f, y + 0.5f, kC, kC, kC - 1, kC - 1, 18);
            if (d > 1) continue;
            // The lighter spot lies above the middle, at y = 51.2, and the colour sinks towards
            // near-black with distance from it.
            float t = std::hypot(x - kC, y - kC * 0.8f) / kSize;
            RGBA c = Mix(Shade(frame, 0.42f), {0.07f, 0.07f, 0.1f, 1}, t * 1.4f);
            // Turns the distance into edge coverage: half a pixel inside is opaque, half a pixel
            // outside is clear, and the outline itself is half covered, which smooths the rounded
            // corners.
            c.a = std::clamp(0.5f - d, 0.0f, 1.0f);
            p.at(x, y) = c;
        }
    // Taking the absolute distance and subtracting 3 leaves a band 3 pixels to each side of the
    // outline. Around a half size of 60 that spans 57 to 63, so the frame's outer edge meets the
    // plate's edge at 63.
    Fill(p, frame, [](float x, float y) {
        return std::fabs(RoundBox(x, y, kC, kC, kC - 4, kC - 4, 16)) - 3;
    });
}

// ---- the things themselves, each a few filled shapes ------------------------------------

void Sword(Picture& p, RGBA blade, RGBA hilt, float width) {
    Fill(p, blade, [&](float x, float y) { return Line(x, y, {38, 90, 94, 30}, width); });
    Fill(p, Lift(blade, 0.5f), [&](float x, float y) { return Line(x, y, {44, 82, 90, 34}, width * 0.25f); });
    Fill(p, hilt, [&](float x, float y) { return Line(x, y, {28, 80, 48, 100}, 5); });
    Fill(p, Shade(hilt, 0.8f), [&](float x, float y) { return Line(x, y, {22, 106, 36, 92}, 5); });
}
void Club(Picture& p, RGBA c) {
    Fill(p, c, [](float x, float y) { return Union(Line(x, y, {34, 98, 80, 44}, 7), Circle(x, y, 84, 40, 16)); });
}
void Bow(Picture& p, RGBA wood, RGBA string) {
    Fill(p, string, [](float x, float y) { return Line(x, y, {40, 24, 40, 104}, 1.5f); });
    // The limb is the right half of an elliptical band. Each pixel left of x = 40 adds 10 to the
    // distance, more than the band's depth of 5, so the left half vanishes within a pixel of the
    // string.
    Fill(p, wood, [](float x, float y) { return std::fabs(Ellipse(x, y, 40, 64, 50, 42)) - 5 + std::max(0.0f, 40 - x) * 10; });
    Fill(p, {0.85f, 0.85f, 0.9f, 1}, [](float x, float y) { return Line(x, y, {30, 64, 100, 64}, 2); });
    Fill(p, {0.85f, 0.85f, 0.9f, 1}, [](float x, float y) { return Ellipse(x, y, 102, 64, 7, 5); });
}
void Staff(Picture& p, RGBA wood, RGBA gem, bool wand) {
    // The height of the head sets the rest: the shaft ends 14 below it and the gem sits 6 below
    // it. A staff gets its gem at y = 34 and a wand at y = 50, with a smaller gem and a thinner
    // shaft.
    float top = wand ? 44 : 28;
    Fill(p, wood, [&](float x, float y) { return Line(x, y, {40, 106, 82, top + 14}, wand ? 4.0f : 5.0f); });
    Fill(p, Shade(gem, 0.8f), [&](float x, float y) { return Circle(x, y, 86, top + 6, wand ? 10.0f : 14.0f); });
    Fill(p, Lift(gem, 0.4f), [&](float x, float y) { return Circle(x, y, 82, top + 2, wand ? 4.0f : 5.0f); });
}
void Glove(Picture& p, RGBA c) {
    Fill(p, c, [](float x, float y) {
        float palm = RoundBox(x, y, 64, 72, 22, 24, 10);
        // Fingers 10 wide stand 12 apart, at x = 46, 58, 70 and 82, which leaves a gap of 2
        // between them. They reach down to y = 58 while the palm starts at 48, so the shapes join
        // without a seam.
        for (int i = 0; i < 4; ++i) palm = Union(palm, RoundBox(x, y, 46 + i * 12.0f, 44, 5, 14, 5));
        return Union(palm, Line(x, y, {42, 76, 30, 58}, 6));
    });
    Fill(p, Shade(c, 0.7f), [](float x, float y) { return Box(x, y, 64, 100, 22, 6); });
}
void Dagger(Picture& p, RGBA blade, RGBA hilt, bool twin) {
    auto one = [&](float dx) {
        // The half width shrinks above y = 60 to taper the blade: at the tip, y = 36, it is 6 - 24
        // * 0.06 = 4.56.
        Fill(p, blade, [&](float x, float y) { return Line(x, y, {50 + dx, 78, 84 + dx, 36}, 6 - std::max(0.0f, 60 - y) * 0.06f); });
        Fill(p, hilt, [&](float x, float y) { return Line(x, y, {38 + dx, 82, 54 + dx, 98}, 4); });
        Fill(p, Shade(hilt, 0.8f), [&](float x, float y) { return Line(x, y, {34 + dx, 104, 48 + dx, 88}, 4); });
    };
    // The left dagger of a pair goes first so that the right one lies over it where they cross; a
    // single dagger is drawn unshifted.
    if (twin) one(-14);
    one(twin ? 10.0f : 0.0f);
}
void Sickle(Picture& p, RGBA blade, RGBA hilt) {
    Fill(p, hilt, [](float x, float y) { return Line(x, y, {40, 108, 64, 56}, 5); });
    Fill(p, blade, [](float x, float y) {
        float ring = std::fabs(Circle(x, y, 70, 50, 30)) - 5;
        return std::max(ring, Union(-(y - 60), 0.0f) + (x < 52 ? 50.0f : 0.0f));
    });
}
void Armour(Picture& p, RGBA c, bool robe) {
    Fill(p, c, [&](float x, float y) {
        // A robe flares downwards: its half width is 20 at y = 40 and 20 + 68 * 0.35 = 43.8 at the
        // hem, y = 108. The second part cuts it off flat at the shoulders and the hem.
        float body = robe ? std::max(std::fabs(x - 64) - 20 - (y - 40) * 0.35f, std::max(36 - y, y - 108))
                          : RoundBox(x, y, 64, 70, 26, 32, 8);
        float arms = Union(RoundBox(x, y, 34, 50, 12, 14, 6), RoundBox(x, y, 94, 50, 12, 14, 6));
        // The neck is cut after body and arms are joined, so the opening goes through whatever
        // part lies there and the plate shows through.
        return Sub(Union(body, arms), Circle(x, y, 64, 34, 10));
    });
    Fill(p, Lift(c, 0.35f), [&](float x, float y) { return Line(x, y, {64, 48, 64, robe ? 104.0f : 96.0f}, 2); });
}
void Boot(Picture& p, RGBA c) {
    Fill(p, c, [](float x, float y) { return Union(RoundBox(x, y, 54, 58, 16, 30, 6), RoundBox(x, y, 70, 90, 32, 12, 8)); });
    Fill(p, Shade(c, 0.6f), [](float x, float y) { return Box(x, y, 70, 102, 32, 3); });
}
void Ring(Picture& p, RGBA band, RGBA gem) {
    Fill(p, band, [](float x, float y) { return std::fabs(Ellipse(x, y, 64, 72, 30, 26)) - 6; });
    // Adding the weighted horizontal and vertical offsets gives a diamond: 14 high to each side of
    // its centre and 14 / 0.9, about 15.6, wide to each side.
    Fill(p, gem, [](float x, float y) { return std::fabs(x - 64) * 0.9f + std::fabs(y - 42) - 14; });
    Fill(p, Lift(gem, 0.6f), [](float x, float y) { return Circle(x, y, 60, 38, 3); });
}
void Flask(Picture& p, RGBA liquid, bool tall) {
    const RGBA glass{0.82f, 0.88f, 0.95f, 0.9f};
    // One outline serves both glass and liquid, so body and neck stay aligned whichever flask is
    // drawn. It reads tall by reference and is used only within this call.
    auto shape = [&](float x, float y) {
        float body = tall ? RoundBox(x, y, 64, 76, 22, 30, 8) : Circle(x, y, 64, 78, 28);
        return Union(body, Box(x, y, 64, tall ? 38.0f : 42.0f, 9, 12));
    };
    Fill(p, glass, shape);
    // Adding 4 to the outline's distance pulls the liquid in by 4 pixels and leaves a rim of
    // glass. The second term empties everything above the surface, at y = 62 in the tall flask and
    // 70 in the round one.
    Fill(p, liquid, [&](float x, float y) { return std::max(shape(x, y) + 4, (tall ? 62.0f : 70.0f) - y); });
    Fill(p, {0.55f, 0.36f, 0.2f, 1}, [&](float x, float y) { return Box(x, y, 64, tall ? 26.0f : 30.0f, 10, 5); });
    Fill(p, {1, 1, 1, 0.7f}, [&](float x, float y) { return Ellipse(x, y, tall ? 52.0f : 50.0f, tall ? 70.0f : 72.0f, 4, 9); });
}
void Gem(Picture& p, RGBA c) {
    // A tall diamond centred on y = 68 whose tip is cut off at y = 34. What remains of the width
    // there is (26 - 34 * 0.55) / 0.8, about 9 to each side, which makes the flat top of the
    // stone.
    Fill(p, c, [](float x, float y) { return std::max(std::fabs(x - 64) * 0.8f + std::fabs(y - 68) * 0.55f - 26, 34 - y); });
    Fill(p, Lift(c, 0.45f), [](float x, float y) { return std::fabs(x - 56) * 0.9f + std::fabs(y - 52) - 10; });
}
void Rock(Picture& p, RGBA c, RGBA fleck) {
    // The sine and cosine push the outline in and out by up to 3 pixels so that it looks rough.
    // They depend on position alone, so every run gives the same rock.
    Fill(p, c, [](float x, float y) { return Ellipse(x, y, 64, 70, 34, 26) + 3 * std::sin(x * 0.3f) * std::cos(y * 0.25f); });
    for (int i = 0; i < 5; ++i)
        Fill(p, fleck, [&](float x, float y) { return Circle(x, y, 44 + i * 10.0f, 60 + (i % 2) * 14.0f, 4); });
}
void Seed(Picture& p, RGBA crop) {
    Fill(p, {0.8f, 0.66f, 0.42f, 1}, [](float x, float y) { return RoundBox(x, y, 64, 72, 28, 32, 8); });
    Fill(p, {0.6f, 0.46f, 0.28f, 1}, [](float x, float y) { return Box(x, y, 64, 42, 24, 4); });
    Fill(p, crop, [](float x, float y) { return Circle(x, y, 64, 76, 12); });
}
void Vegetable(Picture& p, const std::string& icon) {
    const RGBA leaf{0.3f, 0.7f, 0.3f, 1};
    if (Has(icon, "Carrot")) {
        Fill(p, leaf, [](float x, float y) { return Union(Line(x, y, {60, 40, 50, 22}, 4), Line(x, y, {66, 40, 76, 22}, 4)); });
        // Half the root's width is 16 at y = 42 and shrinks by 0.28 a row, reaching a point near y
        // = 99. The slope alone would go on widening above 42; the steep last term stops it there.
        Fill(p, {1, 0.55f, 0.15f, 1}, [](float x, float y) { return std::fabs(x - 64) - 16 + (y - 42) * 0.28f + std::max(0.0f, 42 - y) * 9; });
    } else if (Has(icon, "Onion")) {
        Fill(p, {0.85f, 0.7f, 0.85f, 1}, [](float x, float y) { return Union(Circle(x, y, 64, 74, 28), Line(x, y, {64, 48, 64, 30}, 4)); });
    } else if (Has(icon, "Pumpkin")) {
        Fill(p, {0.95f, 0.55f, 0.12f, 1}, [](float x, float y) { return Ellipse(x, y, 64, 74, 38, 28); });
        Fill(p, {0.75f, 0.4f, 0.1f, 1}, [](float x, float y) { return std::fabs(x - 64) - 2 + std::max(0.0f, std::fabs(y - 74) - 26) * 4; });
        Fill(p, leaf, [](float x, float y) { return Line(x, y, {64, 46, 70, 34}, 4); });
    } else if (Has(icon, "Cabbage")) {
        Fill(p, {0.55f, 0.85f, 0.4f, 1}, [](float x, float y) { return Circle(x, y, 64, 70, 32); });
        // A narrow circular band inside the head hints at the folded leaves.
        Fill(p, {0.4f, 0.7f, 0.3f, 1}, [](float x, float y) { return std::fabs(Circle(x, y, 64, 70, 18)) - 2; });
    } else {  // corn
        Fill(p, {1, 0.85f, 0.3f, 1}, [](float x, float y) { return Ellipse(x, y, 64, 64, 14, 34); });
        Fill(p, leaf, [](float x, float y) { return Union(Line(x, y, {50, 100, 54, 60}, 5), Line(x, y, {78, 100, 74, 60}, 5)); });
    }
}
void Fish(Picture& p, RGBA c) {
    Fill(p, c, [](float x, float y) {
        // The tail is a triangle that opens to the right from a point at x = 86 and is cut off at
        // x = 108, where it reaches 19.8 above and below the middle. The body ends at x = 92, so
        // the two overlap and join.
        float tail = std::max(std::fabs(y - 64) - (x - 86) * 0.9f, std::max(86 - x, x - 108));
        return Union(Ellipse(x, y, 60, 64, 32, 18), tail);
    });
    Fill(p, Lift(c, 0.4f), [](float x, float y) { return Ellipse(x, y, 58, 70, 22, 6); });
    Fill(p, {0.08f, 0.08f, 0.1f, 1}, [](float x, float y) { return Circle(x, y, 42, 60, 3.5f); });
}
void Bowl(Picture& p, RGBA food) {
    Fill(p, food, [](float x, float y) { return Ellipse(x, y, 64, 62, 30, 14); });
    // Keeps the half of the ellipse below y = 64 and covers the lower half of the food, so the
    // food shows as a mound above the rim.
    Fill(p, {0.9f, 0.88f, 0.82f, 1}, [](float x, float y) { return std::max(Ellipse(x, y, 64, 64, 38, 32), 64 - y); });
    Fill(p, Lift(food, 0.3f), [](float x, float y) { return Circle(x, y, 56, 58, 5); });
}
void Leaf(Picture& p, RGBA c) {
    Fill(p, c, [](float x, float y) { return Ellipse(x, y, 64, 60, 16, 34); });
    Fill(p, Shade(c, 0.6f), [](float x, float y) { return Line(x, y, {64, 30, 64, 104}, 2); });
}
void Hide(Picture& p, RGBA c) {
    // The sine moves the outline by up to 4 pixels along x, which gives the skin an uneven edge.
    Fill(p, c, [](float x, float y) { return RoundBox(x, y, 64, 66, 34, 28, 14) + 4 * std::sin(x * 0.35f); });
}
void Spool(Picture& p, RGBA c) {
    Fill(p, {0.6f, 0.45f, 0.3f, 1}, [](float x, float y) { return Union(Box(x, y, 64, 34, 30, 5), Box(x, y, 64, 96, 30, 5)); });
    Fill(p, c, [](float x, float y) { return Box(x, y, 64, 65, 22, 26); });
}
void Log(Picture& p) {
    Fill(p, {0.5f, 0.34f, 0.2f, 1}, [](float x, float y) { return RoundBox(x, y, 60, 64, 34, 16, 14); });
    Fill(p, {0.8f, 0.64f, 0.42f, 1}, [](float x, float y) { return Ellipse(x, y, 92, 64, 8, 16); });
}
void Horn(Picture& p, RGBA c) {
    Fill(p, c, [](float x, float y) { return std::fabs(Circle(x, y, 40, 80, 44)) - 12 + std::max(0.0f, 80 - y + 10) * 0.0f + (x < 40 ? 60.0f : 0.0f) + std::max(0.0f, x - 84) * 0.5f; });
}
void Feather(Picture& p, RGBA c) {
    Fill(p, c, [](float x, float y) { return Ellipse(x, y, 66, 60, 14, 38); });
    Fill(p, Shade(c, 0.7f), [](float x, float y) { return Line(x, y, {62, 108, 68, 26}, 2); });
}
void Envelope(Picture& p) {
    Fill(p, {0.92f, 0.88f, 0.78f, 1}, [](float x, float y) { return Box(x, y, 64, 66, 34, 24); });
    Fill(p, {0.7f, 0.6f, 0.5f, 1}, [](float x, float y) { return Union(Line(x, y, {32, 44, 64, 70}, 2), Line(x, y, {96, 44, 64, 70}, 2)); });
    Fill(p, {0.8f, 0.15f, 0.15f, 1}, [](float x, float y) { return Circle(x, y, 64, 70, 7); });
}
void Badge(Picture& p, RGBA c) {
    // The sides run straight down to y = 70 and then close in by 0.9 a row, so they meet at about
    // y = 99, before the cut at 104 is reached.
    Fill(p, c, [](float x, float y) { return std::max(std::fabs(x - 64) - 26 + std::max(0.0f, y - 70) * 0.9f, std::max(34 - y, y - 104)); });
    Fill(p, Lift(c, 0.5f), [](float x, float y) { return Circle(x, y, 64, 60, 9); });
}
void Worm(Picture& p, RGBA c) {
    // Measures the height above or below a sine wave, which gives a body of half width 7 that
    // swings 14 up and down. More than 36 pixels from the middle the distance grows by 2 a pixel,
    // so each end tapers away within 3.5 pixels.
    Fill(p, c, [](float x, float y) { return std::fabs(y - 64 - 14 * std::sin(x * 0.12f)) - 7 + std::max(0.0f, std::fabs(x - 64) - 36) * 2; });
}
void Sack(Picture& p, RGBA c, RGBA mark) {
    Fill(p, c, [](float x, float y) { return Union(Ellipse(x, y, 64, 76, 32, 28), Box(x, y, 64, 44, 12, 8)); });
    Fill(p, mark, [](float x, float y) { return Circle(x, y, 64, 78, 10); });
}
void Spray(Picture& p) {
    Fill(p, {0.4f, 0.7f, 0.4f, 1}, [](float x, float y) { return RoundBox(x, y, 60, 76, 18, 30, 6); });
    Fill(p, {0.3f, 0.3f, 0.34f, 1}, [](float x, float y) { return Union(Box(x, y, 60, 40, 8, 6), Box(x, y, 74, 38, 10, 3)); });
}
void Hammer(Picture& p, RGBA c) {
    Fill(p, {0.55f, 0.38f, 0.22f, 1}, [](float x, float y) { return Line(x, y, {40, 100, 72, 48}, 5); });
    Fill(p, c, [](float x, float y) { return RoundBox(x, y, 76, 42, 22, 10, 3); });
}
void Bread(Picture& p) {
    Fill(p, {0.8f, 0.55f, 0.28f, 1}, [](float x, float y) { return Ellipse(x, y, 64, 68, 36, 22); });
    for (int i = 0; i < 3; ++i)
        Fill(p, {0.6f, 0.38f, 0.18f, 1}, [&](float x, float y) { return Line(x, y, {46 + i * 16.0f, 58, 54 + i * 16.0f, 76}, 2); });
}
void Stone(Picture& p, RGBA c) {
    Fill(p, c, [](float x, float y) { return Ellipse(x, y, 64, 66, 30, 24); });
    Fill(p, Lift(c, 0.5f), [](float x, float y) { return Ellipse(x, y, 54, 56, 8, 5); });
}
void Bar(Picture& p, RGBA c) {
    // A slanted band: its middle line rises by 0.4 for each pixel to the right, from y = 78.4 at x
    // = 28 to 49.6 at x = 100, where it is cut off upright.
    Fill(p, c, [](float x, float y) { return std::max(std::fabs(y - 64 + (x - 64) * 0.4f) - 12, std::fabs(x - 64) - 36); });
}
void Dust(Picture& p, RGBA c) {
    Fill(p, c, [](float x, float y) { return std::max(Ellipse(x, y, 64, 90, 38, 30), 62 - y); });
    for (int i = 0; i < 6; ++i)
        Fill(p, Lift(c, 0.6f), [&](float x, float y) { return Circle(x, y, 40 + i * 9.0f, 50 - (i % 3) * 8.0f, 2.5f); });
}

// ---- the item tables ---------------------------------------------------------------

void PaintEquipment(Picture& p, const std::string& icon, int type, int rare) {
    Plate(p, rare);
    const RGBA metal = ElementOf(icon, {0.78f, 0.8f, 0.86f, 1}), hilt{0.55f, 0.36f, 0.2f, 1};
    const RGBA wood{0.6f, 0.42f, 0.24f, 1};
    // A gem with no element word in its name takes the rarity's colour, the same as the frame.
    const RGBA gem = ElementOf(icon, kRare[std::clamp(rare, 0, 4)]);
    if (type == 1) return Armour(p, ElementOf(icon, Has(icon, "Robe") || Has(icon, "Mantle") ? RGBA{0.4f, 0.4f, 0.7f, 1} : RGBA{0.6f, 0.62f, 0.68f, 1}),
                                 Has(icon, "Robe") || Has(icon, "Mantle"));
    if (type == 2) return Boot(p, ElementOf(icon, Has(icon, "Straw") ? RGBA{0.85f, 0.75f, 0.45f, 1} : RGBA{0.55f, 0.38f, 0.22f, 1}));
    if (type == 3) return Ring(p, ElementOf(icon, Has(icon, "Wooden") ? wood : RGBA{0.95f, 0.8f, 0.35f, 1}), gem);
    // The first word that matches decides the weapon, so the order of these lines is part of the
    // rule: a name holding both Bow and Fang is a bow. The lower-case words catch the tails of
    // joined names.
    if (Has(icon, "Bow") || Has(icon, "string") || Has(icon, "piercer")) return Bow(p, wood, {0.9f, 0.9f, 0.85f, 1});
    if (Has(icon, "Wand")) return Staff(p, wood, gem, true);
    if (Has(icon, "Staff")) return Staff(p, wood, gem, false);
    if (Has(icon, "Glove") || Has(icon, "Hands")) return Glove(p, ElementOf(icon, {0.75f, 0.65f, 0.5f, 1}));
    if (Has(icon, "Sickle") || Has(icon, "Scythe") || Has(icon, "hook") || Has(icon, "Harvester")) return Sickle(p, metal, hilt);
    if (Has(icon, "Dagger") || Has(icon, "Fang") || Has(icon, "Nightblade") || Has(icon, "Whisper"))
        return Dagger(p, metal, hilt, Has(icon, "Twin"));
    if (Has(icon, "Club")) return Club(p, wood);
    // The shape for weapon names no test above has caught. Great, Cleaver and Broad differ from a
    // plain sword in blade width alone.
    Sword(p, metal, hilt, Has(icon, "Great") || Has(icon, "Cleaver") || Has(icon, "Broad") ? 8.0f : 5.5f);
}

void PaintDrug(Picture& p, const std::string& icon, int type, int rare) {
    Plate(p, rare);
    // Effect words are tried before element words, so an effect keeps its colour whatever element
    // the name also holds. Ironbark shows why: left to ElementOf it would match Iron and turn
    // metal grey instead of brown.
    RGBA liquid = Has(icon, "HP") || Has(icon, "Restoration") ? RGBA{0.9f, 0.15f, 0.2f, 1}
                  : Has(icon, "MP") || Has(icon, "Deep") || Has(icon, "Clarity") ? RGBA{0.2f, 0.4f, 0.95f, 1}
                  : Has(icon, "Rage") || Has(icon, "Berserker") ? RGBA{0.95f, 0.45f, 0.1f, 1}
                  : Has(icon, "Ironbark") || Has(icon, "Stoneskin") ? RGBA{0.6f, 0.5f, 0.35f, 1}
                  : Has(icon, "Antidote") ? RGBA{0.4f, 0.9f, 0.4f, 1}
                  : Has(icon, "Scholar") || Has(icon, "Sage") ? RGBA{0.3f, 0.85f, 0.8f, 1}
                  : ElementOf(icon, kRare[std::clamp(rare, 0, 4)]);
    Flask(p, liquid, type == 1);
    // The ring at the upper right sets a resistance potion apart from another flask with the same
    // element colour.
    if (Has(icon, "Resistance")) Fill(p, {0.9f, 0.9f, 0.95f, 1}, [](float x, float y) { return std::fabs(Circle(x, y, 92, 36, 10)) - 2.5f; });
}

void PaintMaterial(Picture& p, const std::string& icon, int rare) {
    Plate(p, rare);
    RGBA c = ElementOf(icon, kRare[std::clamp(rare, 0, 4)]);
    // Names with one of these words get a fixed shape and fixed colour; rarity then shows in the
    // plate alone. The element or rarity colour worked out above is used by the last line.
    if (Has(icon, "Whetstone")) return Bar(p, {0.55f, 0.55f, 0.6f, 1});
    if (Has(icon, "Plate")) return Armour(p, {0.65f, 0.66f, 0.72f, 1}, false);
    if (Has(icon, "Thread")) return Spool(p, {0.85f, 0.3f, 0.3f, 1});
    if (Has(icon, "Dust")) return Dust(p, {0.9f, 0.85f, 0.6f, 1});
    if (Has(icon, "Shard")) return Gem(p, {0.6f, 0.9f, 1, 1});
    Gem(p, c);
}

// Types 1 to 9 each lead to a return, so the word tests from the vegetables down are reached only
// by type 0 and numbers outside that range. A new type number without a line here falls through to
// those words and at last to a plain stone.
void PaintSpecial(Picture& p, const std::string& icon, int type, int rare) {
    Plate(p, rare);
    if (type == 3) {  // seeds: the bag shows its crop's colour
        // These are the same colours Vegetable gives the crops, with corn again as the fallback.
        // Change both places together or the bag will no longer match what it grows.
        RGBA crop = Has(icon, "Carrot") ? RGBA{1, 0.55f, 0.15f, 1} : Has(icon, "Onion") ? RGBA{0.85f, 0.7f, 0.85f, 1}
                    : Has(icon, "Pumpkin") ? RGBA{0.95f, 0.55f, 0.12f, 1} : Has(icon, "Cabbage") ? RGBA{0.55f, 0.85f, 0.4f, 1}
                    : RGBA{1, 0.85f, 0.3f, 1};
        return Seed(p, crop);
    }
    if (type == 2) {
        // Golden is tested first, so a golden variety stays gold whatever fish its name also
        // holds. Names that match nothing get a silvery grey fish.
        RGBA c = Has(icon, "Golden") ? RGBA{1, 0.8f, 0.3f, 1} : Has(icon, "Salmon") ? RGBA{0.95f, 0.55f, 0.45f, 1}
                 : Has(icon, "Ice") ? RGBA{0.75f, 0.9f, 1, 1} : Has(icon, "Puffer") ? RGBA{0.9f, 0.85f, 0.45f, 1}
                 : Has(icon, "Eel") ? RGBA{0.35f, 0.4f, 0.3f, 1} : Has(icon, "Trout") ? RGBA{0.6f, 0.7f, 0.55f, 1}
                 : Has(icon, "Catfish") ? RGBA{0.45f, 0.4f, 0.35f, 1} : Has(icon, "Perch") ? RGBA{0.55f, 0.7f, 0.35f, 1}
                 : Has(icon, "Carp") ? RGBA{0.8f, 0.65f, 0.4f, 1} : RGBA{0.7f, 0.75f, 0.8f, 1};
        return Fish(p, c);
    }
    if (type == 6) {
        // Dishes with their own look come before the choice by vegetable below: a name with both
        // Carrot and Pie gets the pie's filling.
        if (Has(icon, "Bread") || Has(icon, "Ration")) return Bread(p);
        if (Has(icon, "Pie")) return Bowl(p, {0.95f, 0.6f, 0.2f, 1});
        if (Has(icon, "Fish") || Has(icon, "Salmon")) return Bowl(p, {0.95f, 0.6f, 0.5f, 1});
        if (Has(icon, "Feast") || Has(icon, "Banquet")) return Bowl(p, {1, 0.8f, 0.35f, 1});
        return Bowl(p, Has(icon, "Carrot") ? RGBA{1, 0.55f, 0.2f, 1} : Has(icon, "Onion") ? RGBA{0.9f, 0.8f, 0.55f, 1} : RGBA{0.5f, 0.8f, 0.4f, 1});
    }
    if (type == 1) return Worm(p, Has(icon, "Glow") ? RGBA{0.6f, 1, 0.7f, 1} : Has(icon, "Golden") ? RGBA{1, 0.8f, 0.3f, 1} : RGBA{0.85f, 0.5f, 0.5f, 1});
    if (type == 4) return Sack(p, {0.65f, 0.5f, 0.32f, 1}, {0.4f, 0.7f, 0.3f, 1});
    if (type == 5) return Spray(p);
    if (type == 7) return Hammer(p, {0.7f, 0.72f, 0.78f, 1});
    if (type == 8) return Gem(p, {0.7f, 0.5f, 1, 1});
    if (type == 9) return Stone(p, {1, 0.85f, 0.5f, 1});
    // Corn has to be named here even though Vegetable does not test for it, because Vegetable
    // draws corn for any name that reaches its last branch.
    if (Has(icon, "Carrot") || Has(icon, "Onion") || Has(icon, "Pumpkin") || Has(icon, "Cabbage") || Has(icon, "Corn"))
        return Vegetable(p, icon);
    if (Has(icon, "Ore")) return Rock(p, {0.45f, 0.42f, 0.4f, 1}, ElementOf(icon, {0.8f, 0.8f, 0.85f, 1}));
    if (Has(icon, "Hide") || Has(icon, "SI1043")) return Hide(p, {0.6f, 0.42f, 0.26f, 1});
    if (Has(icon, "Silk")) return Spool(p, {0.92f, 0.92f, 0.95f, 1});
    if (Has(icon, "Wood")) return Log(p);
    if (Has(icon, "Scale")) return Badge(p, {0.85f, 0.3f, 0.2f, 1});
    if (Has(icon, "Horn")) return Horn(p, {0.5f, 0.2f, 0.25f, 1});
    if (Has(icon, "Crystal")) return Gem(p, {0.85f, 0.8f, 1, 1});
    if (Has(icon, "Gland")) return Stone(p, {0.5f, 0.9f, 0.3f, 1});
    if (Has(icon, "Feather")) return Feather(p, {0.98f, 0.95f, 0.85f, 1});
    if (Has(icon, "SI1041")) return Envelope(p);
    if (Has(icon, "SI1042")) return Leaf(p, {0.35f, 0.8f, 0.4f, 1});
    if (Has(icon, "SI1044")) return Badge(p, {0.7f, 0.55f, 0.3f, 1});
    if (Has(icon, "SI1045")) return Ring(p, {0.75f, 0.65f, 0.4f, 1}, {0.4f, 0.8f, 0.8f, 1});
    Stone(p, kRare[std::clamp(rare, 0, 4)]);
}

// ---- portraits ----------------------------------------------------------------------

struct Look {
    std::string body = "humanoid", headwear, hair, weapon;
    bool wings = false, tail = false, ears = false, glow = false, shell = false;
    std::map<std::string, RGBA> colors;
    // Parts missing from the map are normal; the caller passes the colour to use instead, often
    // one derived from another part.
    RGBA Color(const char* part, RGBA fallback) const {
        auto it = colors.find(part);
        return it == colors.end() ? fallback : it->second;
    }
};

// Writes over l and leaves untouched any field the entry does not have. ReadLooks relies on this
// to lay a figure's own fields over those of its base.
void ReadLook(const engine::JsonValue& v, Look& l) {
    auto str = [&](const char* k, std::string& out) {
        // A value of another kind than text is passed over, so the inherited or initial value
        // stays.
        if (v.Has(k) && v.Get(k).IsText()) out = v.Get(k).Str();
    };
    str("body", l.body);
    str("headwear", l.headwear);
    str("hair", l.hair);
    str("weapon", l.weapon);
    auto flag = [&](const char* k, bool& out) {
        // A missing key keeps the inherited flag, so an entry that wants to drop its base's wings
        // must set them to false explicitly.
        if (v.Has(k)) out = v.Get(k).BoolOr(true);
    };
    flag("wings", l.wings);
    flag("tail", l.tail);
    flag("ears", l.ears);
    flag("glow", l.glow);
    flag("shell", l.shell);
    if (v.Has("colors")) {
        for (const auto& [k, a] : v.Get("colors").Members()) {
            float rgb[3];
            // Colours merge part by part: an entry that gives just "top" keeps its base's "skin".
            // If three numbers cannot be read, the earlier colour for that part stays.
            if (a.ReadFloats(rgb, 3)) l.colors[std::string(k)] = {rgb[0], rgb[1], rgb[2], 1};
        }
    }
}

// Paints from back to front: disc, glow, wings, body and face, head wear, weapon, frame. Moving a
// step changes what hides what; wings drawn after the body, for one, would lie across it.
void PaintPortrait(Picture& p, const Look& l, RGBA frame) {
    const RGBA skin = l.Color("skin", {0.92f, 0.76f, 0.62f, 1}), top = l.Color("top", {0.5f, 0.5f, 0.55f, 1});
    // Without an accent of its own a figure gets a lighter shade of its top, so the backdrop, glow
    // and trim still suit it.
    const RGBA accent = l.Color("accent", Lift(top, 0.3f)), eyes = l.Color("eyes", {0.1f, 0.1f, 0.12f, 1});
    const RGBA hair = l.Color("hair", {0.3f, 0.2f, 0.12f, 1});
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            float d = std::hypot(x + 0.5f - kC, y + 0.5f - kC);
            // Pixels outside the circle are not written, so the corners keep the state the picture
            // came with.
            if (d > kC) continue;
            RGBA c = Mix(Shade(accent, 0.55f), {0.06f, 0.06f, 0.09f, 1}, d / kC);
            c.a = std::clamp(kC - d, 0.0f, 1.0f);
            p.at(x, y) = c;
        }
    if (l.glow) Fill(p, {accent.r, accent.g, accent.b, 0.35f}, [](float x, float y) { return Circle(x, y, 64, 58, 44); });
    if (l.wings)
        Fill(p, Shade(top, 0.7f), [](float x, float y) {
            // Each wing is a slanted band that rises by 0.45 for each pixel away from the middle.
            // The second term leaves out the 20 pixels to each side of the centre, and the next
            // line ends the wings at 58.
            float wing = std::max(std::fabs(y - 52 + std::fabs(x - 64) * 0.45f) - 14, 20 - std::fabs(x - 64));
            return std::max(wing, std::fabs(x - 64) - 58);
        });
    if (l.body == "blob") {
        Fill(p, top, [](float x, float y) { return std::max(Ellipse(x, y, 64, 80, 40, 34), y - 112); });
        Fill(p, {1, 1, 1, 1}, [](float x, float y) { return Union(Circle(x, y, 50, 72, 9), Circle(x, y, 78, 72, 9)); });
        // The pupils sit 2 pixels right of and below the centres of the whites, so the figure
        // seems to glance aside.
        Fill(p, eyes, [](float x, float y) { return Union(Circle(x, y, 52, 74, 4.5f), Circle(x, y, 80, 74, 4.5f)); });
    } else if (l.body == "quadruped") {
        Fill(p, top, [](float x, float y) { return Ellipse(x, y, 64, 108, 44, 22); });
        // The ears are drawn before the head so that it covers their inner edges.
        if (l.ears) Fill(p, Shade(skin, 0.8f), [](float x, float y) { return Union(Circle(x, y, 38, 40, 12), Circle(x, y, 90, 40, 12)); });
        Fill(p, skin, [](float x, float y) { return Union(Ellipse(x, y, 64, 64, 30, 26), Ellipse(x, y, 64, 82, 18, 14)); });
        Fill(p, Shade(skin, 0.5f), [](float x, float y) { return Ellipse(x, y, 64, 86, 7, 4); });
        Fill(p, eyes, [](float x, float y) { return Union(Circle(x, y, 52, 60, 4), Circle(x, y, 76, 60, 4)); });
    } else {
        Fill(p, top, [](float x, float y) { return std::max(Ellipse(x, y, 64, 118, 44, 32), 0.0f * x); });
        Fill(p, accent, [](float x, float y) { return Box(x, y, 64, 100, 6, 14); });
        Fill(p, skin, [](float x, float y) { return Union(Ellipse(x, y, 64, 58, 22, 26), Box(x, y, 64, 84, 8, 6)); });
        if (!l.hair.empty() && l.hair != "none")
            Fill(p, hair, [&](float x, float y) {
                // The hair is the part of an ellipse above y = 46, which leaves the face free. Any
                // style that is neither empty nor "none" gets this cap; "long" adds a strand down
                // each side to y = 86.
                float cap = std::max(Ellipse(x, y, 64, 50, 24, 22), y - 46);
                if (l.hair == "long") cap = Union(cap, Union(Box(x, y, 42, 66, 5, 20), Box(x, y, 86, 66, 5, 20)));
                return cap;
            });
        Fill(p, eyes, [](float x, float y) { return Union(Ellipse(x, y, 55, 60, 3, 3.5f), Ellipse(x, y, 73, 60, 3, 3.5f)); });
    }
    // Head wear over any head.
    const RGBA wear = l.Color("accent", Lift(top, 0.2f));
    // The reference height for the head wear below, which is placed relative to it so that one set
    // of shapes fits all three heads. A new body kind needs its own value here.
    float hy = l.body == "blob" ? 50.0f : l.body == "quadruped" ? 40.0f : 36.0f;
    if (l.headwear == "horns")
        Fill(p, {0.9f, 0.85f, 0.75f, 1}, [&](float x, float y) {
            return Union(Line(x, y, {48, hy + 6, 36, hy - 16}, 4.5f), Line(x, y, {80, hy + 6, 92, hy - 16}, 4.5f));
        });
    else if (l.headwear == "crown")
        Fill(p, {1, 0.82f, 0.3f, 1}, [&](float x, float y) {
            return std::max(Box(x, y, 64, hy - 2, 20, 8), y - (hy + 6) + 0 * x) + (std::fabs(std::fmod(x + 100, 10.0f) - 5) < 2 ? 0 : 0);
        });
    else if (l.headwear == "helmet")
        Fill(p, Shade({0.7f, 0.72f, 0.78f, 1}, 0.95f), [&](float x, float y) { return std::max(Ellipse(x, y, 64, hy + 14, 26, 24), y - (hy + 16)); });
    else if (l.headwear == "hood" || l.headwear == "wizard" || l.headwear == "cap")
        Fill(p, wear, [&](float x, float y) {
            // A cone: half width 26 at hy + 16, narrowing by 0.7 a row, so the tip is about 37
            // pixels higher. On a humanoid it reaches y = 15.
            if (l.headwear == "wizard") return std::max(std::fabs(x - 64) - 26 + (hy + 16 - y) * 0.7f, y - (hy + 18));
            // Hood and cap share one dome and differ in how far down it goes: to y = 56 and y = 48
            // on a humanoid.
            return std::max(Ellipse(x, y, 64, hy + 16, 27, 26), y - (hy + (l.headwear == "cap" ? 12.0f : 20.0f)));
        });
    else if (l.headwear == "halo")
        Fill(p, {1, 0.92f, 0.5f, 1}, [&](float x, float y) { return std::fabs(Ellipse(x, y, 64, hy - 8, 20, 6)) - 2; });
    // What it carries, at the lower right.
    const RGBA w = l.Color("weapon", {0.8f, 0.82f, 0.88f, 1});
    // Several weapon names share one simple shape, since little detail would show at this size. A
    // name in none of these groups draws nothing.
    if (l.weapon == "sword" || l.weapon == "greatsword" || l.weapon == "spear" || l.weapon == "dagger" || l.weapon == "daggers")
        Fill(p, w, [&](float x, float y) { return Line(x, y, {92, 120, 110, 70}, l.weapon == "greatsword" ? 5.0f : 3.0f); });
    else if (l.weapon == "staff" || l.weapon == "wand")
        Fill(p, w, [](float x, float y) { return Union(Line(x, y, {96, 122, 106, 76}, 3), Circle(x, y, 107, 72, 6)); });
    else if (l.weapon == "axe" || l.weapon == "hammer" || l.weapon == "scythe")
        Fill(p, w, [](float x, float y) { return Union(Line(x, y, {94, 122, 106, 80}, 3), Box(x, y, 108, 80, 9, 7)); });
    else if (l.weapon == "bow")
        Fill(p, w, [](float x, float y) { return std::fabs(Ellipse(x, y, 96, 96, 12, 26)) - 2.5f + (x < 96 ? 30.0f : 0.0f); });
    // Comes last so that the ring lies over shoulders, wings and weapon where they reach the edge.
    Fill(p, frame, [](float x, float y) { return std::fabs(Circle(x, y, kC, kC, kC - 4)) - 3; });
}

// Looks by name, each with its base's fields under its own.
std::map<std::string, Look> ReadLooks(const engine::JsonValue& root) {
    std::map<std::string, Look> out;
    // Kept in a std::function because it calls itself for the base. It fills l from the furthest
    // base inwards, so the nearest entry has the last word.
    std::function<bool(const std::string&, Look&, int)> build = [&](const std::string& n, Look& l, int depth) {
        // Depth 0 to 4 allows the figure itself and four bases. The limit also ends a circle: if A
        // names B and B names A, the fifth level is the last one read and the next call returns
        // false.
        if (depth > 4 || !root.Has(n)) return false;
        const engine::JsonValue v = root.Get(n);
        // The result is ignored on purpose of the rule that a missing base is no failure: the
        // figure is then built from the initial values and its own fields.
        if (v.Has("base") && v.Get("base").IsText()) build(v.Get("base").Str(), l, depth + 1);
        ReadLook(v, l);
        return true;
    };
    for (const auto& [n, v] : root.Members()) {
        Look l;
        if (build(std::string(n), l, 0)) out[std::string(n)] = l;
    }
    return out;
}

// Reports the reason on stderr itself, so callers need just to stop when they get nothing back.
std::optional<engine::JsonDocument> Table(const std::string& assets, const std::string& name) {
    std::optional<std::string> text = engine::ReadFile(assets + "/" + name);
    if (!text) {
        std::fprintf(stderr, "make-item-icons: cannot read %s/%s\n", assets.c_str(), name.c_str());
        return std::nullopt;
    }
    std::string error;
    engine::JsonDocument doc = engine::JsonDocument::Parse(*text, &error);
    if (!doc.IsValid()) {
        std::fprintf(stderr, "make-item-icons: %s: %s\n", name.c_str(), error.c_str());
        return std::nullopt;
    }
    return doc;
}

int IntOf(const engine::JsonValue& row, const char* key) {
    // A missing key counts as 0, and atoi also gives 0 for text that does not start with a number.
    // The painters therefore have to treat 0 as a usable type and rarity.
    if (!row.Has(key)) return 0;
    return std::atoi(row.Get(key).Str().c_str());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::printf("usage: make-item-icons [ASSETS]\n  paints the item icons, default pictures and the monster and NPC\n"
                    "  portraits the tables under ASSETS/Json name (default %s)\n",
                    engine::Resources::Root().c_str());
        // Too many arguments end with 2 and a plain request for help with 0, so a script can tell
        // a wrong call from help.
        return argc > 2 ? 2 : 0;
    }
    const std::string assets = argc == 2 ? argv[1] : engine::Resources::Root();
    int written = 0, failed = 0;
    auto save = [&](const Picture& p, const std::string& folder, const std::string& name) {
        // A refused name is skipped quietly: it counts neither as written nor as failed, and the
        // exit code does not show it.
        if (!engine::Resources::IsSafeName(name)) return;
        const std::string dir = assets + "/Image/" + folder;
        if (!engine::MakeDirectories(dir) || !p.Save(dir + "/" + name + ".png")) {
            std::fprintf(stderr, "make-item-icons: cannot write %s/%s.png\n", dir.c_str(), name.c_str());
            // A picture that cannot be written does not stop the run. The rest are still painted,
            // and the count turns the exit code to 1 at the end.
            ++failed;
            return;
        }
        // Counts saves, not separate files: two rows with the same icon name go to the same path
        // and add two.
        ++written;
    };
    using Painter = void (*)(Picture&, const std::string&, int, int);
    const struct {
        const char* table;
        const char* folder;
        const char* typeKey;
        Painter paint;
    } kItems[] = {
        {"Json/Equipment.json", "EquipmentIcon", "equipType", PaintEquipment},
        {"Json/Drug.json", "DrugIcon", "type", PaintDrug},
        {"Json/EnhanceMaterial.json", "EnhanceMaterialIcon", "type",
         [](Picture& p, const std::string& i, int, int r) { PaintMaterial(p, i, r); }},
        {"Json/SpecialItem.json", "GoodsIcon", "type", PaintSpecial},
    };
    for (const auto& t : kItems) {
        std::optional<engine::JsonDocument> doc = Table(assets, t.table);
        // An unreadable table ends the run at once, unlike a failed save; pictures already written
        // stay on disk.
        if (!doc) return 1;
        const engine::JsonValue rows = doc->Root();
        for (size_t i = 0; i < rows.Size(); ++i) {
            Picture p(kSize, kSize);
            const std::string icon = rows[i].Get("icon").Str();
            // The icon name does double duty: its words choose shape and colours here, and it
            // becomes the file name in the save below.
            t.paint(p, icon, IntOf(rows[i], t.typeKey), IntOf(rows[i], "rare"));
            save(p, t.folder, icon);
        }
    }
    // The pictures shown when a row names none.
    {
        Picture potion(kSize, kSize), stone(kSize, kSize), special(kSize, kSize), weapon(kSize, kSize);
        // Type 0 gives the round flask and HP the red liquid; rarity 0 puts all four defaults on a
        // grey plate.
        PaintDrug(potion, "HP", 0, 0);
        PaintMaterial(stone, "Stone", 0);
        PaintSpecial(special, "", 0, 0);
        PaintEquipment(weapon, "Sword", 0, 0);
        save(potion, "Default", "Potion");
        save(stone, "Default", "Stone");
        save(special, "Default", "Goods");
        save(weapon, "Default", "Equipment");
    }
    std::optional<engine::JsonDocument> figures = Table(assets, "Looks/Figures.json");
    if (!figures) return 1;
    // Each Look holds its own strings, flags and colours, so the map can be used through all the
    // portrait tables without reading the entries again.
    const std::map<std::string, Look> looks = ReadLooks(figures->Root());
    const struct {
        const char* table;
        const char* folder;
    } kPortraits[] = {{"Json/Monster.json", "MonsterCG"}, {"Json/NPC.json", "NPCCG"}, {"Json/Summon.json", "SummonCG"}};
    for (const auto& t : kPortraits) {
        std::optional<engine::JsonDocument> doc = Table(assets, t.table);
        if (!doc) return 1;
        const engine::JsonValue rows = doc->Root();
        for (size_t i = 0; i < rows.Size(); ++i) {
            const std::string icon = rows[i].Get("icon").Str();
            auto it = looks.find(icon);
            // The look is found by the row's icon name. A row with no matching figure still gets a
            // portrait, the plain humanoid of a fresh Look.
            Look l = it == looks.end() ? Look{} : it->second;
            const bool boss = IntOf(rows[i], "isBoss") == 1;
            Picture p(kSize, kSize);
            // Bosses get a gold frame and the others a pale one. Tables without isBoss read as 0
            // and so get the pale frame.
            PaintPortrait(p, l, boss ? RGBA{0.98f, 0.76f, 0.25f, 1} : RGBA{0.72f, 0.74f, 0.8f, 1});
            save(p, t.folder, icon);
        }
    }
    // The pet dragons, one per element.
    const struct {
        const char* name;
        RGBA color;
    } kPets[] = {{"DragonPhysic", {0.62f, 0.6f, 0.58f, 1}}, {"DragonWater", {0.3f, 0.55f, 0.95f, 1}},
                 {"DragonFire", {0.92f, 0.35f, 0.18f, 1}}, {"DragonThunder", {0.95f, 0.82f, 0.3f, 1}},
                 {"DragonDark", {0.5f, 0.3f, 0.75f, 1}}};
    // These looks are built here and not read from the figures table, so they change with the
    // code. All five share one shape and differ in colour alone.
    for (const auto& pet : kPets) {
        Look l;
        l.body = "quadruped";
        l.wings = l.glow = true;
        l.headwear = "horns";
        // The shades derive from the one pet colour. The body takes 0.8 of it, and PaintPortrait
        // darkens that by another 0.7 for the wings, which end at 0.56 and stand out from the
        // body.
        l.colors = {{"skin", pet.color}, {"top", Shade(pet.color, 0.8f)}, {"accent", Lift(pet.color, 0.3f)},
                    {"eyes", {1, 0.9f, 0.3f, 1}}};
        Picture p(kSize, kSize);
        PaintPortrait(p, l, {0.72f, 0.74f, 0.8f, 1});
        save(p, "PetCG", pet.name);
    }
    std::printf("make-item-icons: %d pictures under %s/Image\n", written, assets.c_str());
    return failed ? 1 : 0;
}
