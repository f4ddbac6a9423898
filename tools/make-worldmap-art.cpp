// make-worldmap-art [DIR]: paints the world map the travel screen shows (Map.png) and one
// round picture per place (GP1001.png ...), and writes them as PNG files to DIR (default:
// the asset folder's Image/BigMap). Land, roads and pictures follow the screen's own
// place table, so every place stands where its picture is painted. The pictures are drawn
// from code, so the same program always gives the same pictures.
#include <cstdio>
#include <string>
#include <vector>

#include "ArtPicture.h"
#include "engine/core/Files.h"
#include "engine/resources/Resources.h"
#include "game/screens/travel/WorldMapLayout.h"

namespace {

using namespace art;
using worldmap::MapPlace;
using worldmap::Terrain;

// Smooth value noise on a plane, roughly in [0, 1], and a few octaves of it.
float Noise2(float x, float y, int seed) {
    // Floor rather than a plain cast keeps fx and fy in [0, 1) for negative coordinates too, so
    // the pattern has no seam at zero.
    int ix = (int)std::floor(x), iy = (int)std::floor(y);
    float fx = x - ix, fy = y - iy;
    // Smoothstep weights flatten the slope at cell edges. Linear weights would show the noise grid
    // as creases in the coast and the shading.
    float u = fx * fx * (3 - 2 * fx), v = fy * fy * (3 - 2 * fy);
    float a = Hash(ix, iy, seed), b = Hash(ix + 1, iy, seed), c = Hash(ix, iy + 1, seed), d = Hash(ix + 1, iy + 1, seed);
    return (a * (1 - u) + b * u) * (1 - v) + (c * (1 - u) + d * u) * v;
}
float Fbm(float x, float y, int seed) {
    float sum = 0, amp = 0.5f, f = 1;
    for (int o = 0; o < 5; ++o, amp *= 0.5f, f *= 2) sum += amp * Noise2(x * f, y * f, seed + o * 17);
    return sum;
}

// One colour per terrain serves both the map's regions and the ground in the place pictures, so a
// change here shows in both.
RGBA TerrainColor(Terrain t) {
    switch (t) {
        case Terrain::Town: return {0.62f, 0.70f, 0.40f, 1};
        case Terrain::Harbour: return {0.66f, 0.72f, 0.46f, 1};
        case Terrain::Meadow: return {0.52f, 0.74f, 0.34f, 1};
        case Terrain::Forest: return {0.20f, 0.44f, 0.24f, 1};
        case Terrain::Marsh: return {0.42f, 0.48f, 0.30f, 1};
        case Terrain::Highland: return {0.52f, 0.46f, 0.40f, 1};
        case Terrain::Outpost: return {0.50f, 0.36f, 0.30f, 1};
        case Terrain::Fortress: return {0.50f, 0.50f, 0.50f, 1};
        case Terrain::Canyon: return {0.78f, 0.50f, 0.30f, 1};
        case Terrain::Temple: return {0.80f, 0.78f, 0.62f, 1};
        case Terrain::Castle: return {0.34f, 0.22f, 0.30f, 1};
    }
    // A terrain without a case of its own falls through to this neutral grey.
    return {0.5f, 0.5f, 0.5f, 1};
}

struct Pt {
    float x, y;
};
// The table's v grows upward while picture rows grow downward, hence the flip: with h = 800, v =
// 0.25 lands on y = 600.
Pt At(const MapPlace& p, float w, float h) { return {p.u * w, (1 - p.v) * h}; }

// Roads: each pair of places joined on the map.
const char* const kRoads[][2] = {{"GP1001", "GP1003"}, {"GP1001", "GP1004"}, {"GP1001", "GP1010"},
                                 {"GP1003", "GP1005"}, {"GP1003", "GP1009"}, {"GP1009", "GP1002"},
                                 {"GP1004", "GP1008"}, {"GP1004", "GP1006"}, {"GP1006", "GP1007"},
                                 {"GP1007", "GP1023"}, {"GP1002", "GP1007"}};

// How much land there is at a pixel: high near the places, broken by noise at the coasts.
float LandAt(float x, float y, float w, float h) {
    // The strongest place wins instead of the sum, so a cluster of places does not pile up into
    // higher ground than a lone one.
    float land = 0;
    for (const MapPlace& p : worldmap::kPlaces) {
        Pt c = At(p, w, h);
        // Distance is measured in units of 13% of the map's width. Before noise, a lone place's
        // land falls to the coast level of 0.42 at about 0.93 units, or 12% of the width.
        float d = std::hypot(x - c.x, y - c.y) / (0.13f * w);
        land = std::max(land, std::exp(-d * d));
    }
    float nx = x / w, ny = y / h;
    // A broad ellipse around the map's centre joins the places into one mainland. Scaled by 0.9
    // below, it alone stays above the coast level out to about 0.30 of the width on either side.
    float body = std::exp(-(std::pow((nx - 0.5f) / 0.34f, 2.0f) + std::pow((ny - 0.5f) / 0.32f, 2.0f)));
    // The noise shifts the field by roughly -0.28 to +0.26, so the result can leave [0, 1]. At a
    // place's own centre the field is 1 before noise, so at least about 0.72 remains and the place
    // stays on land. A much larger noise factor would put places under water.
    return std::max(land, body * 0.9f) + (Fbm(nx * 6, ny * 6, 3) - 0.5f) * 0.55f;
}

// The regions' colours blended softly across their borders.
RGBA BlendedColor(float x, float y, float w, float h) {
    float d[std::size(worldmap::kPlaces)], best = 1e9f;
    for (size_t i = 0; i < std::size(worldmap::kPlaces); ++i) {
        Pt c = At(worldmap::kPlaces[i], w, h);
        // This frayed distance has to match the one in NearestTerrain. If the two differ, trees
        // and marsh spots no longer line up with the colours of their regions.
        d[i] = std::hypot(x - c.x, y - c.y) * (0.85f + 0.3f * Noise2(x / 60, y / 60, 11));
        best = std::min(best, d[i]);
    }
    RGBA sum{};
    float total = 0;
    for (size_t i = 0; i < std::size(worldmap::kPlaces); ++i) {
        // Measuring from the nearest place gives that place weight 1, so total is at least 1 and
        // the division below is sound however far away the places are. A place 22 units farther
        // weighs 0.37, one 66 farther only 0.05, which sets the width of the soft borders.
        float wgt = std::exp(-(d[i] - best) / 22);
        RGBA c = TerrainColor(worldmap::kPlaces[i].terrain);
        sum.r += c.r * wgt, sum.g += c.g * wgt, sum.b += c.b * wgt;
        total += wgt;
    }
    return {sum.r / total, sum.g / total, sum.b / total, 1};
}

// Returns the terrain of the place with the smallest frayed distance and hands that distance back
// in dist. It is the true pixel distance times a factor of about 0.85 to 1.15, so limits set on
// dist are approximate.
Terrain NearestTerrain(float x, float y, float w, float h, float& dist) {
    dist = 1e9f;
    Terrain t = Terrain::Meadow;
    for (const MapPlace& p : worldmap::kPlaces) {
        Pt c = At(p, w, h);
        // A little noise in the distance frays the borders between regions.
        float d = std::hypot(x - c.x, y - c.y) * (0.85f + 0.3f * Noise2(x / 60, y / 60, 11));
        // The strict comparison lets the earlier table row win a tie.
        if (d < dist) dist = d, t = p.terrain;
    }
    return t;
}

// Paints in layers, back to front: first sea and land pixel by pixel, then mountains, roads and
// the compass rose on top. The paper tint, grid and dark edges belong to the pixel pass, so the
// later layers keep their plain colours.
void PaintMap(Picture& pic) {
    const float W = pic.w(), H = pic.h();
    // Land values below this are sea. The beach, the coast line and the sea's depth are all
    // measured from it.
    const float kCoast = 0.42f;
    const RGBA deep{0.10f, 0.22f, 0.36f, 1}, shallow{0.24f, 0.46f, 0.58f, 1}, sand{0.86f, 0.78f, 0.56f, 1};
    const RGBA parchment{0.93f, 0.86f, 0.70f, 1};
    for (int y = 0; y < pic.h(); ++y)
        for (int x = 0; x < pic.w(); ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            float l = LandAt(fx, fy, W, H);
            RGBA c;
            if (l < kCoast) {
                // Depth runs from 0 at the coast to 1 where the land value is 0.12 or less; a
                // value of 0.27 gives 0.5. Wave strokes need more than 0.35, which keeps them away
                // from the shore.
                float depth = std::clamp((kCoast - l) / 0.3f, 0.0f, 1.0f);
                c = Mix(shallow, deep, depth);
                // Wave strokes on the open sea.
                float wave = std::sin(fx * 0.05f + Noise2(fx / 40, fy / 40, 5) * 6 + fy * 0.22f);
                if (depth > 0.35f && wave > 0.96f) c = Mix(c, {0.5f, 0.68f, 0.78f, 1}, 0.5f);
            } else {
                float dist;
                Terrain t = NearestTerrain(fx, fy, W, H, dist);
                c = BlendedColor(fx, fy, W, H);
                float n = Fbm(fx / 90, fy / 90, 21);
                c = Mix(c, {c.r * 0.7f, c.g * 0.7f, c.b * 0.7f, 1}, n * 0.6f);
                // Height shading from the land field's slope, lit from the upper left.
                float dx = LandAt(fx + 2, fy, W, H) - LandAt(fx - 2, fy, W, H);
                float dy = LandAt(fx, fy + 2, W, H) - LandAt(fx, fy - 2, W, H);
                // Flat ground gives 0.5, which leaves the colour unchanged in the mix below. A
                // combined difference of about 0.083 reaches either end of the clamp, where the
                // mix is strongest at 0.35.
                float light = std::clamp(0.5f - (dx + dy) * 6, 0.0f, 1.0f);
                c = Mix(c, light > 0.5f ? RGBA{1, 0.97f, 0.85f, 1} : RGBA{0.2f, 0.16f, 0.12f, 1},
                        std::fabs(light - 0.5f) * 0.7f);
                // The beach is pure sand at the coast level and fades into the ground colour over
                // the next 0.035 of land value. It follows the shading, so the sand at the water's
                // edge stays even.
                if (l < kCoast + 0.035f) c = Mix(sand, c, (l - kCoast) / 0.035f);
                // Trees in the forest, tufts in the marsh.
                if (t == Terrain::Forest && Hash(x / 9, y / 9, 31) > 0.55f &&
                    std::hypot(std::fmod(fx, 9.0f) - 4.5f, std::fmod(fy, 9.0f) - 4.5f) < 3.2f)
                    c = Mix(c, {0.08f, 0.24f, 0.12f, 1}, 0.75f);
                // Spots where the smooth noise peaks take the shallow sea's colour, so they read
                // as standing water.
                if (t == Terrain::Marsh && Noise2(fx / 14, fy / 14, 41) > 0.78f) c = Mix(c, shallow, 0.7f);
            }
            // Coast line.
            if (std::fabs(l - kCoast) < 0.006f) c = Mix(c, {0.25f, 0.2f, 0.14f, 1}, 0.7f);
            // Old paper: a warm tint, faint grid, darker edges.
            c = Mix(c, parchment, 0.16f);
            // The grid has 8 columns and 6 rows. Pixel centres sit at 0.5, 1.5 and so on, so the
            // limit of 1.2 gives lines one pixel wide when the spacing is a whole number.
            if (std::fmod(fx, W / 8) < 1.2f || std::fmod(fy, H / 6) < 1.2f) c = Mix(c, {0.2f, 0.2f, 0.25f, 1}, 0.12f);
            float ex = fx / W - 0.5f, ey = fy / H - 0.5f;
            // The squared distance from the centre is 0 in the middle, 0.25 at the midpoint of an
            // edge and 0.5 in a corner. Darkening starts at 0.12, reaches about 0.21 at an edge's
            // midpoint and is capped at 0.6 in the corners.
            c = Mix(c, {0.16f, 0.1f, 0.06f, 1}, std::clamp((ex * ex + ey * ey - 0.12f) * 1.6f, 0.0f, 0.6f));
            pic.at(x, y) = c;
        }
    // Mountains over the highlands and around the fortresses.
    for (int i = 0; i < 260; ++i) {
        // The loop index is the only input to the hash, so the candidate spots are the same on
        // each run. Many are dropped below, so 260 is the number of tries, not of mountains.
        float x = Hash(i, 1, 77) * W, y = Hash(i, 2, 77) * H, dist;
        Terrain t = NearestTerrain(x, y, W, H, dist);
        bool rocky = t == Terrain::Highland || t == Terrain::Fortress || t == Terrain::Outpost || t == Terrain::Castle;
        // The land limit of 0.6 is well above the coast level and keeps peaks off the beaches. The
        // distance limit leaves room around each place.
        if (!rocky || LandAt(x, y, W, H) < 0.6f || dist < 70) continue;
        float s = 14 + Hash(i, 3, 77) * 14;
        // Shapes are given as functions that are negative inside. This triangle has its tip at y -
        // s and widens by 0.8 to each side per pixel down, so s = 20 gives a base 32 wide.
        Fill(pic, {0.46f, 0.40f, 0.36f, 1}, [&](float px, float py) {
            float dy = py - (y - s);
            return std::max(std::fabs(px - x) - dy * 0.8f, py - y);
        });
        // The snow cap repeats the mountain's tip and slopes so their edges line up, and cuts off
        // after the top 40% of the height.
        Fill(pic, {0.95f, 0.95f, 0.97f, 1}, [&](float px, float py) {
            float dy = py - (y - s);
            return std::max(std::fabs(px - x) - dy * 0.8f, py - (y - s * 0.6f));
        });
    }
    // Roads: dashed brown lines between joined places.
    for (const auto& r : kRoads) {
        const MapPlace *a = worldmap::Find(r[0]), *b = worldmap::Find(r[1]);
        // A road whose id is not in the place table is skipped without a message.
        if (!a || !b) continue;
        Pt p = At(*a, W, H), q = At(*b, W, H);
        float len = std::hypot(q.x - p.x, q.y - p.y);
        // The unit normal gives the side the road bows to, so swapping the two ids of a pair bends
        // it the other way. Joined places need different positions, since len is the divisor.
        Pt n{-(q.y - p.y) / len, (q.x - p.x) / len};
        const int steps = 60;
        // Stepping by two draws every other piece, which makes 30 dashes with equal gaps.
        for (int k = 0; k < steps; k += 2) {
            float t0 = (float)k / steps, t1 = (float)(k + 1) / steps;
            // The sine is zero at both ends, so the road still meets its places, and peaks midway
            // at 8% of the length: 24 pixels for a road of 300.
            float bend0 = std::sin(t0 * 3.14159f) * len * 0.08f, bend1 = std::sin(t1 * 3.14159f) * len * 0.08f;
            Seg s{p.x + (q.x - p.x) * t0 + n.x * bend0, p.y + (q.y - p.y) * t0 + n.y * bend0,
                  p.x + (q.x - p.x) * t1 + n.x * bend1, p.y + (q.y - p.y) * t1 + n.y * bend1};
            Fill(pic, {0.62f, 0.44f, 0.24f, 1}, [&](float px, float py) { return SegDistance(px, py, s) - 2.0f; });
        }
    }
    // A compass rose in the lower right corner of the sea.
    const float cx = W * 0.93f, cy = H * 0.86f;
    for (int k = 0; k < 4; ++k) {
        float ang = k * 1.5708f;
        // Arm 0 points up, as y grows downward, and is the red one; the others follow clockwise.
        float dx = std::sin(ang), dy = -std::cos(ang);
        Fill(pic, k == 0 ? RGBA{0.8f, 0.2f, 0.15f, 1} : RGBA{0.92f, 0.86f, 0.7f, 1}, [&](float px, float py) {
            float ax = px - cx, ay = py - cy;
            float along = ax * dx + ay * dy, across = std::fabs(ax * dy - ay * dx);
            // Each arm is a blade 44 pixels long: its half width shrinks from about 9.7 at the
            // centre to 0 at the tip, and the second term cuts it off at both ends.
            return std::max(across - (44 - along) * 0.22f, std::fabs(along - 22) - 22);
        });
    }
}

// Distance to a triangle pointing up with its base centre at (cx, base), width w, height h.
float Peak(float x, float y, float cx, float base, float w, float h) {
    // t is 0 at the base and 1 at the tip, so with w = 40 and h = 20 the half width ten pixels up
    // is 10. The sideways gap is measured horizontally, so the sign is right but the value beside
    // a slope is larger than the true distance.
    float t = std::clamp((base - y) / h, 0.0f, 1.0f);
    return std::max(std::fabs(x - cx) - (1 - t) * w / 2, std::max(y - base, base - h - y));
}

// Paints background, then the terrain's motif, then the round mask, which must come last because
// it sets the alpha of each pixel. The result depends only on the terrain and the size, so places
// of the same terrain get the same picture. Sizes derive from the width, so the picture should be
// square.
void PaintPicture(Picture& p, Terrain t) {
    const float S = p.w(), c = S / 2, r = S / 2 - 6;
    RGBA ground = TerrainColor(t);
    RGBA sky = t == Terrain::Castle ? RGBA{0.45f, 0.16f, 0.2f, 1}
               : t == Terrain::Canyon ? RGBA{0.96f, 0.74f, 0.5f, 1}
               : t == Terrain::Temple ? RGBA{0.98f, 0.92f, 0.7f, 1}
                                      : RGBA{0.62f, 0.80f, 0.94f, 1};
    for (int y = 0; y < p.h(); ++y)
        for (int x = 0; x < p.w(); ++x) {
            float fy = (y + 0.5f) / S;
            RGBA col = fy < 0.55f ? Mix(Mix(sky, {1, 1, 1, 1}, 0.3f), sky, fy / 0.55f)
                                  : Mix(ground, {ground.r * 0.6f, ground.g * 0.6f, ground.b * 0.6f, 1}, (fy - 0.55f) / 0.45f);
            p.at(x, y) = col;
        }
    // Motifs stand a little below the horizon at 0.55, so they rest on the ground instead of its
    // edge.
    const float base = S * 0.62f;
    switch (t) {
        case Terrain::Town:
        case Terrain::Harbour:
            for (int i = 0; i < 3; ++i) {
                float hx = S * (0.3f + i * 0.2f), hw = S * 0.08f, top = base - S * (0.12f + 0.04f * (i % 2));
                Fill(p, {0.9f, 0.84f, 0.7f, 1}, [&](float x, float y) { return Box(x, y, hx, (top + base) / 2, hw, (base - top) / 2); });
                // The roof is wider than the wall, 2.6 against 2 half widths, for eaves, and
                // reaches 2 pixels into it so no gap shows.
                Fill(p, {0.72f, 0.26f, 0.2f, 1}, [&](float x, float y) { return Peak(x, y, hx, top + 2, hw * 2.6f, S * 0.1f); });
            }
            if (t == Terrain::Harbour) {
                // Water tints what is already painted, so the white tower and its lamp come after
                // it to keep their colours.
                for (int y = (int)(base + 4); y < p.h(); ++y)
                    for (int x = 0; x < p.w(); ++x) p.at(x, y) = Mix(p.at(x, y), {0.2f, 0.45f, 0.65f, 1}, 0.85f);
                Fill(p, {0.95f, 0.95f, 0.95f, 1}, [&](float x, float y) { return Box(x, y, S * 0.8f, base - S * 0.16f, S * 0.035f, S * 0.16f); });
                Fill(p, {1, 0.85f, 0.3f, 1}, [&](float x, float y) { return Circle(x, y, S * 0.8f, base - S * 0.33f, S * 0.04f); });
            }
            break;
        case Terrain::Meadow:
            for (int i = 0; i < 14; ++i) {
                float fx = S * (0.2f + 0.6f * Hash(i, 1, 5)), fy = base + S * 0.25f * Hash(i, 2, 5);
                Fill(p, i % 2 ? RGBA{1, 0.9f, 0.3f, 1} : RGBA{1, 0.55f, 0.7f, 1}, [&](float x, float y) { return Circle(x, y, fx, fy, 3.5f); });
            }
            // Drawn after the flowers, the hill hides those that fall within it. Its crown just
            // touches the base line.
            Fill(p, {0.42f, 0.64f, 0.3f, 1}, [&](float x, float y) { return Circle(x, y, S * 0.7f, base + S * 0.5f, S * 0.5f); });
            break;
        case Terrain::Forest:
        case Terrain::Marsh:
            for (int i = 0; i < 5; ++i) {
                float tx = S * (0.2f + i * 0.15f), th = S * (0.28f + 0.08f * (i % 2));
                Fill(p, t == Terrain::Forest ? RGBA{0.1f, 0.34f, 0.18f, 1} : RGBA{0.36f, 0.4f, 0.2f, 1},
                     [&](float x, float y) { return Peak(x, y, tx, base + 4, S * 0.16f, th); });
            }
            if (t == Terrain::Marsh)
                Fill(p, {0.3f, 0.44f, 0.44f, 1}, [&](float x, float y) { return Box(x, y, c, base + S * 0.18f, S * 0.3f, S * 0.05f); });
            break;
        case Terrain::Highland:
        case Terrain::Canyon:
            Fill(p, {ground.r * 0.8f, ground.g * 0.8f, ground.b * 0.8f, 1}, [&](float x, float y) { return Peak(x, y, S * 0.35f, base + 6, S * 0.6f, S * 0.36f); });
            Fill(p, {ground.r * 0.65f, ground.g * 0.65f, ground.b * 0.65f, 1}, [&](float x, float y) { return Peak(x, y, S * 0.68f, base + 6, S * 0.5f, S * 0.28f); });
            if (t == Terrain::Canyon)
                Fill(p, {0.55f, 0.85f, 1, 1}, [&](float x, float y) { return Peak(x, y, c, base + S * 0.18f, S * 0.12f, S * 0.22f); });
            break;
        case Terrain::Outpost:
        case Terrain::Fortress:
        case Terrain::Castle: {
            RGBA wall = t == Terrain::Castle ? RGBA{0.26f, 0.18f, 0.26f, 1} : t == Terrain::Outpost ? RGBA{0.42f, 0.3f, 0.24f, 1}
                                                                                                   : RGBA{0.6f, 0.6f, 0.62f, 1};
            Fill(p, wall, [&](float x, float y) {
                // Wall, battlements and tower are joined with min into one shape and filled once,
                // so no seams show between them. Box takes a centre and half sizes, so the wall is
                // 0.56 of the picture wide and the outermost battlements end just inside it.
                float d = Box(x, y, c, base - S * 0.08f, S * 0.28f, S * 0.08f);
                for (int k = 0; k < 5; ++k) d = std::min(d, Box(x, y, c - S * 0.24f + k * S * 0.12f, base - S * 0.18f, S * 0.03f, S * 0.03f));
                d = std::min(d, Box(x, y, c, base - S * 0.2f, S * 0.07f, S * 0.2f));
                return d;
            });
            Fill(p, t == Terrain::Castle ? RGBA{0.85f, 0.15f, 0.15f, 1} : RGBA{0.85f, 0.7f, 0.3f, 1},
                 [&](float x, float y) { return Box(x, y, c + S * 0.05f, base - S * 0.44f, S * 0.05f, S * 0.025f); });
            break;
        }
        case Terrain::Temple:
            Fill(p, {1, 0.92f, 0.55f, 0.6f}, [&](float x, float y) { return Circle(x, y, c, base - S * 0.2f, S * 0.22f); });
            for (int k = 0; k < 4; ++k)
                Fill(p, {0.97f, 0.96f, 0.92f, 1}, [&](float x, float y) { return Box(x, y, S * (0.3f + k * 0.133f), base - S * 0.1f, S * 0.025f, S * 0.12f); });
            // The gable reaches slightly below the tops of the columns and is painted after them,
            // so it covers their ends.
            Fill(p, {0.97f, 0.96f, 0.92f, 1}, [&](float x, float y) { return Peak(x, y, c, base - S * 0.21f, S * 0.56f, S * 0.1f); });
            break;
    }
    // Round, with a gold rim; outside is clear, so only the medallion answers a press.
    for (int y = 0; y < p.h(); ++y)
        for (int x = 0; x < p.w(); ++x) {
            float d = Circle(x + 0.5f, y + 0.5f, c, c, r);
            RGBA col = p.at(x, y);
            // The gold is strongest 3.5 pixels inside the edge and fades out at 0 and 7 pixels.
            if (d > -7) col = Mix(col, {0.93f, 0.76f, 0.38f, 1}, std::clamp(1 - std::fabs(d + 3.5f) / 3.5f, 0.0f, 1.0f));
            if (d > -1.5f && d < 0) col = Mix(col, {0.3f, 0.2f, 0.08f, 1}, 0.7f);
            // The edge fades over one pixel: d = -0.5 is opaque, 0 is half clear and 0.5 is fully
            // clear.
            col.a = std::clamp(0.5f - d, 0.0f, 1.0f);
            p.at(x, y) = col;
        }
}

}  // namespace

// Exits with 0 on success or a help request, 2 on too many arguments and 1 when the folder or a
// picture cannot be written. It stops at the first failure and leaves the pictures already written
// in place.
int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::printf("usage: make-worldmap-art [DIR]\n  writes Map.png and one picture per place to DIR\n"
                    "  (default %s/Image/BigMap)\n",
                    engine::Resources::Root().c_str());
        return argc > 2 ? 2 : 0;
    }
    // Any single argument other than the two help options is taken as the folder, even one that
    // starts with a dash.
    std::string dir = argc == 2 ? argv[1] : engine::Resources::Root() + "/Image/BigMap";
    if (!engine::MakeDirectories(dir)) {
        std::fprintf(stderr, "make-worldmap-art: cannot make %s\n", dir.c_str());
        return 1;
    }
    Picture map((int)worldmap::kMapWidth, (int)worldmap::kMapHeight);
    PaintMap(map);
    if (!map.Save(dir + "/Map.png")) {
        std::fprintf(stderr, "make-worldmap-art: cannot write %s/Map.png: %s\n", dir.c_str(), SDL_GetError());
        return 1;
    }
    for (const MapPlace& place : worldmap::kPlaces) {
        Picture p(worldmap::kPictureSize, worldmap::kPictureSize);
        PaintPicture(p, place.terrain);
        // The file is named after the place's id, so ids must be unique or a later picture
        // replaces an earlier one.
        if (!p.Save(dir + "/" + place.id + ".png")) {
            std::fprintf(stderr, "make-worldmap-art: cannot write %s/%s.png: %s\n", dir.c_str(), place.id, SDL_GetError());
            return 1;
        }
    }
    std::printf("make-worldmap-art: wrote Map.png and %zu place pictures to %s\n", std::size(worldmap::kPlaces), dir.c_str());
    return 0;
}
