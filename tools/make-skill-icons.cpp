// make-skill-icons [ASSETS]: paints one round icon per skill of the skill table (a glyph
// for what the skill does on a badge in its career's colours, the skill's own hue in the
// glow, so no two are alike) into ASSETS/Image/SkillIcon/<icon>.png, and the HUD's button
// pictures (skill frame and cover, potion, chest, egg, the six interaction icons) into
// ASSETS/Image/HUD. ASSETS defaults to the game's asset folder. The same table always gives
// the same pictures.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <map>
#include <string>

#include "ArtPicture.h"
#include "engine/core/Files.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"

namespace {

using namespace art;

// The glyph shapes, the centre of 64 in GlyphDistance and the HUD shapes are written in pixels of
// a 128-pixel square. The badge, the rim and the frames follow kSize, so changing it alone would
// resize those and leave the glyphs at their old size and place.
constexpr int kSize = 128;
constexpr float kPi = 3.14159265f;

// The smaller distance is negative when the point lies inside either shape, so min joins two
// shapes. Loops that build a glyph start from 1e9, which any real part beats.
float Union(float a, float b) { return std::min(a, b); }
// Negating b swaps its inside and outside, so max keeps what is in a and not in b. The order of
// the arguments matters.
float Sub(float a, float b) { return std::max(a, -b); }
// w is half the band's thickness: r = 40 with w = 5 covers radii 35 to 45.
float Ring(float x, float y, float cx, float cy, float r, float w) { return std::fabs(Circle(x, y, cx, cy, r)) - w; }
// w is half the thickness here too. Taking it off the distance to a segment gives round ends that
// reach w past the end points.
float Line(float x, float y, Seg s, float w) { return SegDistance(x, y, s) - w; }
// r0 is the radius at the tips and r1 the radius in the notches; the outline runs evenly between
// them with the angle. turn is added to the angle, so with 0 a tip points along +x. The added 100
// keeps fmod's argument positive, since atan2 also gives negative angles and fmod keeps the sign.
// The result is a difference along the radius, not a true distance to the slanted sides.
float Star(float x, float y, float cx, float cy, int n, float r0, float r1, float turn) {
    float a = std::atan2(y - cy, x - cx) + turn, d = std::hypot(x - cx, y - cy);
    float k = std::fabs(std::fmod(a * n / (2 * kPi) + 100.5f, 1.0f) - 0.5f) * 2;  // 0 at a point, 1 between
    return d - (r1 + (r0 - r1) * (1 - k));
}

// The numeric values are never stored, so the order is free. A new glyph needs a name here, a case
// in GlyphDistance and, to be used by a skill, an entry in kGlyphs.
enum class Glyph {
    Star, Shield, Cross, Bomb, Sword, Gem, Arrows, Arrow, Pierce, Swamp, Eye, Monkey, Fist, Chaos, Storm, Focus,
    Mask, Nova, Light, Bubble, Soul, Blast, Trap, Skull, Hourglass, Spiral, Wall, Rot, Gale, Missile, Target,
    Sprout, Death, Flame, Bowl, Step, Mist, Link, Meteor, Scythe, Snow, Plague, Clock, Knife, Dart, Dagger,
    Heart, Flask, Reap, Drop, Coin, Stone, Blood
};

// One glyph per skill, by its icon name.
const std::map<std::string, Glyph> kGlyphs = {
    {"WarCry", Glyph::Star}, {"StoneSkin", Glyph::Shield}, {"Renewal", Glyph::Cross}, {"TimeBomb", Glyph::Bomb},
    {"HeavenSword", Glyph::Sword}, {"MirrorGuard", Glyph::Gem}, {"ArrowRain", Glyph::Arrows},
    {"FrostArrow", Glyph::Arrow}, {"PiercingShot", Glyph::Pierce}, {"ChargingSlash", Glyph::Fist},
    {"PoisonMire", Glyph::Swamp}, {"HawkEye", Glyph::Eye}, {"MonkeyKing", Glyph::Monkey},
    {"Berserker", Glyph::Flame}, {"ChaosBurst", Glyph::Chaos}, {"SwordStorm", Glyph::Storm},
    {"ArcaneFocus", Glyph::Focus}, {"Vanish", Glyph::Mask}, {"ManaNova", Glyph::Nova}, {"HolyLight", Glyph::Light},
    {"HolyShield", Glyph::Bubble}, {"SoulArrow", Glyph::Soul}, {"BlastArrow", Glyph::Blast},
    {"SnareTrap", Glyph::Trap}, {"SoulSacrifice", Glyph::Skull}, {"TimeWarp", Glyph::Hourglass},
    {"GravityWell", Glyph::Spiral}, {"FrostWall", Glyph::Wall}, {"RotArrow", Glyph::Rot}, {"GaleStorm", Glyph::Gale},
    {"ArcaneMissile", Glyph::Missile}, {"DeadeyeShot", Glyph::Target}, {"EarthSpirits", Glyph::Sprout},
    {"SummonDeath", Glyph::Death}, {"FireSpirit", Glyph::Flame}, {"Offering", Glyph::Bowl},
    {"ShadowStep", Glyph::Step}, {"WeakeningMist", Glyph::Mist}, {"LifeLink", Glyph::Link},
    {"Meteor", Glyph::Meteor}, {"DeathScythe", Glyph::Scythe}, {"IceSpirit", Glyph::Snow},
    {"PlagueStorm", Glyph::Plague}, {"ThrowingKnife", Glyph::Knife}, {"TimeMarker", Glyph::Clock},
    {"VenomDart", Glyph::Dart}, {"Assassinate", Glyph::Dagger}, {"KillersHeart", Glyph::Heart},
    {"PoisonMastery", Glyph::Flask}, {"StunningReap", Glyph::Reap}, {"DesperateVenom", Glyph::Drop},
    {"GoldRush", Glyph::Coin}, {"StoneToMana", Glyph::Stone}, {"BloodToMana", Glyph::Blood},
};

// The glyph's shape as a signed distance in a 128-pixel icon, centre (64, 64).
float GlyphDistance(Glyph g, float x, float y) {
    const float c = 64;
    switch (g) {
        case Glyph::Star: return Star(x, y, c, c, 8, 40, 18, 0);
        case Glyph::Shield:
            // The half width is 32 down to y = 60, then shrinks by 0.6 a row: 8 at y = 100 and 2
            // at the cut at y = 110, which gives the pointed foot.
            return std::max(std::fabs(x - c) - 32 + std::max(0.0f, y - 60) * 0.6f, std::max(24 - y, y - 110));
        case Glyph::Cross: return Union(Box(x, y, c, c, 12, 36), Box(x, y, c, c, 36, 12));
        case Glyph::Bomb: return Union(Circle(x, y, c - 4, 70, 30), Line(x, y, {c + 14, 40, c + 28, 22}, 5));
        case Glyph::Sword:
            return Union(Union(Line(x, y, {c, 18, c, 86}, 7), Line(x, y, {c - 22, 86, c + 22, 86}, 5)),
                         Line(x, y, {c, 86, c, 108}, 5));
        // Weighting the two axes differently makes a diamond that reaches 36 pixels up and down
        // but 36 / 0.8 = 45 to the sides.
        case Glyph::Gem: return std::fabs(x - c) * 0.8f + std::fabs(y - c) - 36;
        case Glyph::Arrows: {
            float d = 1e9f;
            for (int i = -1; i <= 1; ++i) {
                float ox = c + i * 24;
                d = Union(d, Union(Line(x, y, {ox, 30, ox, 96}, 3.5f), Star(x, y, ox, 96, 3, 14, 6, kPi / 2)));
            }
            return d;
        }
        case Glyph::Arrow: return Union(Line(x, y, {30, 98, 90, 38}, 5), Star(x, y, 92, 36, 3, 18, 7, -kPi / 4));
        case Glyph::Pierce:
            // The band cut out of the ring is wider than the line through it, so a gap shows on
            // both sides of the line.
            return Union(Line(x, y, {16, c, 112, c}, 4), Sub(Ring(x, y, c, c, 26, 5), Box(x, y, c, c, 40, 7)));
        case Glyph::Swamp:
            return Union(Box(x, y, c, 84, 40, 8), Union(Circle(x, y, 46, 62, 9), Circle(x, y, 80, 54, 7)));
        case Glyph::Eye:
            // The lens is the overlap of two circles of radius 56 centred 40 below and 40 above
            // the middle. It runs from y = 48 to y = 80, so the hole of radius 16 just touches
            // both lids, and the pupil sits inside that hole.
            return Union(Sub(std::max(Circle(x, y, c, 104, 56), Circle(x, y, c, 24, 56)), Circle(x, y, c, c, 16)),
                         Circle(x, y, c, c, 9));
        case Glyph::Monkey:
            return Union(Circle(x, y, c, 66, 28), Union(Circle(x, y, 30, 58, 12), Circle(x, y, 98, 58, 12)));
        case Glyph::Fist: return Union(Box(x, y, c, 70, 26, 22), Box(x, y, c - 8, 40, 18, 12));
        case Glyph::Chaos: return Star(x, y, c, c, 5, 44, 14, 0.3f);
        case Glyph::Storm: {
            float d = 1e9f;
            for (int i = 0; i < 4; ++i) {
                float a = i * kPi / 2;
                d = Union(d, Line(x, y, {c, c, c + 40 * std::cos(a), c + 40 * std::sin(a)}, 5));
            }
            return Union(d, Ring(x, y, c, c, 40, 4));
        }
        case Glyph::Focus: return Union(Ring(x, y, c, c, 38, 4), Union(Ring(x, y, c, c, 22, 4), Circle(x, y, c, c, 7)));
        case Glyph::Mask: return Sub(Box(x, y, c, 58, 40, 18), Union(Circle(x, y, 46, 56, 8), Circle(x, y, 82, 56, 8)));
        // Taking the disc of radius 40 out of the star leaves only its tips, from 40 to 52. The
        // ring ends at 36, so the rays float clear of it.
        case Glyph::Nova: return Union(Ring(x, y, c, c, 30, 6), Sub(Star(x, y, c, c, 12, 52, 40, 0), Circle(x, y, c, c, 40)));
        case Glyph::Light: return Star(x, y, c, c, 16, 50, 22, 0);
        case Glyph::Bubble: return Union(Ring(x, y, c, c, 38, 5), Circle(x, y, 50, 48, 8));
        case Glyph::Soul:
            return Union(Circle(x, y, c, 52, 24), Sub(Box(x, y, c, 86, 24, 18), Circle(x, y, c, 104, 12)));
        case Glyph::Blast: return Star(x, y, c, c, 9, 50, 20, 0.2f);
        case Glyph::Trap: {
            float d = Ring(x, y, c, 74, 36, 5);
            for (int i = 0; i < 5; ++i) d = Union(d, Star(x, y, 32 + i * 16.0f, 66, 3, 12, 4, -kPi / 2));
            // The cut comes after the teeth are joined, so it applies to the whole shape and opens
            // the ring at the bottom.
            return Sub(d, Box(x, y, c, 112, 60, 14));
        }
        case Glyph::Skull:
            return Sub(Union(Circle(x, y, c, 56, 32), Box(x, y, c, 88, 16, 12)),
                       Union(Circle(x, y, 52, 58, 8), Circle(x, y, 76, 58, 8)));
        // The half width is 6 at the waist and grows by 0.8 for each row away from it, to 38 at
        // the flat ends 40 rows from the centre.
        case Glyph::Hourglass: return std::max(std::fabs(x - c) - std::fabs(y - c) * 0.8f - 6, std::fabs(y - c) - 40);
        case Glyph::Spiral: {
            float a = std::atan2(y - c, x - c), d = std::hypot(x - c, y - c);
            // One full turn changes a * 2 / kPi by 4, which is two periods of the fmod, so there
            // are two arms and no seam where atan2 jumps from pi to -pi. Along a ray the arms lie
            // 2 / 0.16 = 12.5 pixels apart. Adding 100 keeps the argument positive.
            float arm = std::fabs(std::fmod(d * 0.16f - a * 2 / kPi + 100, 2.0f) - 1) * 12;
            // Beyond radius 48 the value is positive whatever the arm says, which ends the spiral
            // in a clean circle.
            return d > 48 ? d - 48 : arm - 5;
        }
        case Glyph::Wall: return Union(Box(x, y, c, 80, 44, 14), Union(Box(x, y, 42, 50, 16, 14), Box(x, y, 86, 50, 16, 14)));
        case Glyph::Rot: return Union(Line(x, y, {30, 98, 90, 38}, 5), Circle(x, y, 44, 44, 13));
        case Glyph::Gale: {
            float d = 1e9f;
            for (int i = 0; i < 3; ++i) d = Union(d, std::fabs(y - (40 + i * 24 + 8 * std::sin(x * 0.1f + i))) - 4);
            // The waves of the loop have no ends of their own, so this clips them to 44 pixels on
            // either side of the centre.
            return std::max(d, std::fabs(x - c) - 44);
        }
        case Glyph::Missile: return Union(Circle(x, y, 84, 44, 16), Line(x, y, {30, 98, 76, 52}, 6));
        case Glyph::Target: return Union(Ring(x, y, c, c, 36, 4), Union(Line(x, y, {c, 18, c, 110}, 3), Line(x, y, {18, c, 110, c}, 3)));
        case Glyph::Sprout:
            return Union(Line(x, y, {c, 104, c, 56}, 5), Union(Circle(x, y, 46, 52, 16), Circle(x, y, 82, 46, 16)));
        case Glyph::Death: return Union(Line(x, y, {40, 108, 86, 22}, 5), Sub(Circle(x, y, 70, 28, 30), Circle(x, y, 62, 42, 28)));
        case Glyph::Flame: {
            float w = 30 * (1 - std::clamp((96 - y) / 76, 0.0f, 1.0f)) + 3 * std::sin(y * 0.3f);
            return std::max(std::fabs(x - c) - w, std::max(20 - y, Circle(x, y, c, 80, 30)));
        }
        case Glyph::Bowl: return Union(Sub(Circle(x, y, c, 60, 40), Box(x, y, c, 36, 50, 26)), Star(x, y, c, 40, 5, 14, 6, 0));
        case Glyph::Step: return Union(Box(x, y, 44, 78, 14, 22), Box(x, y, 84, 50, 14, 22));
        case Glyph::Mist: {
            float d = 1e9f;
            for (int i = 0; i < 3; ++i) d = Union(d, Box(x, y, c + (i - 1) * 10.0f, 40 + i * 24.0f, 36, 5));
            return d;
        }
        case Glyph::Link: return Union(Ring(x, y, 48, c, 20, 5), Ring(x, y, 80, c, 20, 5));
        case Glyph::Meteor: return Union(Circle(x, y, 80, 80, 22), Line(x, y, {24, 24, 72, 72}, 8));
        case Glyph::Scythe: return Union(Line(x, y, {44, 110, 60, 20}, 5), Sub(Circle(x, y, 80, 34, 30), Circle(x, y, 86, 46, 28)));
        case Glyph::Snow: {
            float d = 1e9f;
            // Three lines give six arms, because each one runs through the centre to both sides.
            // Storm starts its lines at the centre and so needs one for each arm.
            for (int i = 0; i < 3; ++i) {
                float a = i * kPi / 3;
                d = Union(d, Line(x, y, {c - 42 * std::cos(a), c - 42 * std::sin(a), c + 42 * std::cos(a), c + 42 * std::sin(a)}, 5));
            }
            return d;
        }
        case Glyph::Plague: return Union(Ring(x, y, c, c, 30, 6), Union(Circle(x, y, c, 24, 10), Union(Circle(x, y, 30, 84, 10), Circle(x, y, 98, 84, 10))));
        case Glyph::Clock:
            return Union(Ring(x, y, c, c, 40, 5), Union(Line(x, y, {c, c, c, 34}, 4), Line(x, y, {c, c, 86, c}, 4)));
        case Glyph::Knife: return Union(Line(x, y, {30, 98, 84, 44}, 8), Line(x, y, {24, 104, 36, 92}, 6));
        case Glyph::Dart: return Union(Line(x, y, {28, 100, 90, 38}, 3), Union(Star(x, y, 92, 36, 3, 14, 5, -kPi / 4), Box(x, y, 34, 94, 10, 10)));
        case Glyph::Dagger: return Union(Line(x, y, {c, 18, c, 80}, 6), Union(Line(x, y, {c - 18, 80, c + 18, 80}, 4), Circle(x, y, c, 100, 9)));
        case Glyph::Heart:
            // The two lobes reach 36 pixels from the middle. The wedge below starts at y = 56 with
            // a half width of 46 * 0.8 = 36.8, so it meets them without a step, and closes to a
            // point at y = 102.
            return Union(Union(Circle(x, y, 48, 52, 20), Circle(x, y, 80, 52, 20)),
                         std::max(std::fabs(x - c) - (102 - y) * 0.8f, std::max(y - 102, 56 - y)));
        case Glyph::Flask: return Union(Circle(x, y, c, 80, 28), Box(x, y, c, 40, 10, 20));
        case Glyph::Reap: return Union(Sub(Circle(x, y, c, c, 40), Circle(x, y, c + 14, c - 8, 38)), Star(x, y, c, c, 4, 14, 5, 0));
        // The cone opens by half a pixel a row from its tip at y = 22, so at y = 78 it is 28 wide
        // on each side, exactly the radius of the circle it runs into.
        case Glyph::Drop: return Union(Circle(x, y, c, 78, 28), std::max(std::fabs(x - c) - (y - 22) * 0.5f, std::max(22 - y, y - 78)));
        case Glyph::Coin: return Union(Ring(x, y, c, c, 36, 6), Box(x, y, c, c, 6, 20));
        case Glyph::Stone: return std::fabs(x - c) * 0.7f + std::fabs(y - c) * 0.9f - 32 + 4 * std::sin(std::atan2(y - c, x - c) * 3);
        case Glyph::Blood: return Union(Circle(x, y, 48, 74, 20), Circle(x, y, 82, 54, 14));
    }
    // Reached only by a value without a case. The huge distance puts each point far outside, so no
    // glyph is drawn. Without a default label in the switch, compilers can warn about an
    // enumerator that was left out.
    return 1e9f;
}

// Turns hue, saturation and value into RGB: the whole part of h * 6 picks one of six colour ramps
// and the fraction f the place on it. h must not be negative. For h = 0.618, s = 0.55, v = 1: h *
// 6 = 3.708, so case 3 with f = 0.708 gives p = 0.45 and q = 0.61, the light blue (0.45, 0.61, 1).
RGBA Hue(float h, float s, float v) {
    h = std::fmod(h, 1.0f) * 6;
    int i = (int)h;
    float f = h - i, p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    switch (i % 6) {
        case 0: return {v, t, p, 1};
        case 1: return {q, v, p, 1};
        case 2: return {p, v, t, 1};
        case 3: return {p, q, v, 1};
        case 4: return {t, p, v, 1};
        default: return {v, p, q, 1};
    }
}

// The badge: a disc in the career's colour with a glow in the skill's own hue, a gold rim
// for common skills and a steel one for career skills.
void PaintIcon(Picture& p, Glyph g, int career, float hue) {
    // Keyed by the number in the table's career column. It is static, so it is built on the first
    // call and shared by the later ones.
    static const std::map<int, RGBA> kCareer = {
        {0, {0.55f, 0.42f, 0.12f, 1}},  {10, {0.5f, 0.14f, 0.12f, 1}}, {20, {0.16f, 0.4f, 0.16f, 1}},
        {30, {0.16f, 0.22f, 0.55f, 1}}, {40, {0.36f, 0.18f, 0.5f, 1}}, {50, {0.18f, 0.18f, 0.24f, 1}},
        {60, {0.2f, 0.42f, 0.3f, 1}}};
    auto it = kCareer.find(career);
    // A career without an entry gets a grey badge instead of stopping the run.
    RGBA base = it == kCareer.end() ? RGBA{0.3f, 0.3f, 0.3f, 1} : it->second;
    RGBA glow = Hue(hue, 0.55f, 1);
    const float c = kSize / 2.0f;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // Distances are taken from the pixel's centre, hence the half; without it the disc
            // would sit half a pixel off the middle.
            float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            if (d > c) continue;
            RGBA col = Mix(base, {base.r * 0.35f, base.g * 0.35f, base.b * 0.35f, 1}, d / c);
            // The glow is strongest in the centre, at 0.45, and gone at 80 % of the radius, about
            // 51 pixels out. Halfway there it is 0.225.
            col = Over(col, {glow.r, glow.g, glow.b, 0.45f * std::clamp(1 - d / (c * 0.8f), 0.0f, 1.0f)});
            // Set after the glow is blended in, so that the alpha depends on the edge alone: full
            // up to one pixel inside the rim, 0.5 at d = 63.5, 0 at d = 64.
            col.a = std::clamp(c - d, 0.0f, 1.0f);
            p.at(x, y) = col;
        }
    RGBA ink = Mix(glow, {1, 1, 1, 1}, 0.35f);
    // The glyph goes over the finished badge and the rim over both, so a glyph that reached out to
    // the rim could not break it.
    Fill(p, ink, [&](float x, float y) { return GlyphDistance(g, x, y); });
    RGBA rim = career == 0 ? RGBA{0.95f, 0.78f, 0.35f, 1} : RGBA{0.78f, 0.8f, 0.86f, 1};
    Fill(p, rim, [&](float x, float y) { return Ring(x, y, c, c, c - 5, 3); });
}

// The HUD's own pictures.
void PaintHUD(const std::string& dir) {
    // A picture that cannot be written is reported by name, and the remaining ones are still
    // painted.
    auto save = [&](const Picture& p, const char* name) {
        std::string path = dir + "/" + name + ".png";
        if (!p.Save(path)) std::fprintf(stderr, "could not write %s\n", path.c_str());
    };
    const float c = kSize / 2.0f;
    Picture frame(kSize, kSize);
    Fill(frame, {0.1f, 0.1f, 0.14f, 0.9f}, [&](float x, float y) { return Circle(x, y, c, c, c - 2); });
    Fill(frame, {0.85f, 0.74f, 0.48f, 1}, [&](float x, float y) { return Ring(x, y, c, c, c - 6, 4); });
    save(frame, "SkillFrame");
    Picture cover(kSize, kSize);
    // The cover's radius is 56 and the frame's ring spans 54 to 62, so the two overlap by 2 pixels
    // and leave no gap between them.
    Fill(cover, {1, 1, 1, 1}, [&](float x, float y) { return Circle(x, y, c, c, c - 8); });
    save(cover, "SkillCover");
    Picture potion(kSize, kSize);
    Fill(potion, {0.1f, 0.1f, 0.14f, 0.9f}, [&](float x, float y) { return Circle(x, y, c, c, c - 2); });
    Fill(potion, {0.9f, 0.2f, 0.25f, 1}, [&](float x, float y) { return Union(Circle(x, y, c, 76, 30), Box(x, y, c, 38, 10, 16)); });
    Fill(potion, {1, 0.7f, 0.7f, 1}, [&](float x, float y) { return Circle(x, y, 54, 70, 7); });
    save(potion, "Potion");
    Picture chest(kSize, kSize);
    Fill(chest, {0.1f, 0.1f, 0.14f, 0.9f}, [&](float x, float y) { return Circle(x, y, c, c, c - 2); });
    Fill(chest, {0.62f, 0.4f, 0.18f, 1}, [&](float x, float y) { return Box(x, y, c, 72, 38, 24); });
    // The box removes everything from y = 56 down, leaving the upper half of the circle as a domed
    // lid. It is painted after the body, whose top edge it covers.
    Fill(chest, {0.7f, 0.46f, 0.2f, 1}, [&](float x, float y) { return Sub(Circle(x, y, c, 56, 38), Box(x, y, c, 80, 50, 24)); });
    Fill(chest, {0.95f, 0.8f, 0.35f, 1}, [&](float x, float y) { return Box(x, y, c, 60, 7, 9); });
    save(chest, "Chest");
    Picture egg(kSize, kSize);
    Fill(egg, {0.1f, 0.1f, 0.14f, 0.9f}, [&](float x, float y) { return Circle(x, y, c, c, c - 2); });
    Fill(egg, {0.96f, 0.92f, 0.8f, 1}, [&](float x, float y) {
        // An ellipse 32 wide on each side, 44 high above y = 68 and 36 below it, which makes the
        // top more pointed. Both halves agree on the row where they meet. The factor 32 brings the
        // result back to roughly pixels: at (64, 24) the hypot is 1 and the distance 0.
        return (std::hypot((x - c) / 32, (y - 68) / (y < 68 ? 44.0f : 36.0f)) - 1) * 32;
    });
    Fill(egg, {0.5f, 0.75f, 0.45f, 1}, [&](float x, float y) { return Union(Circle(x, y, 54, 60, 6), Circle(x, y, 76, 80, 7)); });
    save(egg, "Egg");
    // The interaction icons: talk, bed, box, fishing, farm plot, notice.
    const Glyph kinds[6] = {Glyph::Bubble, Glyph::Wall, Glyph::Gem, Glyph::Drop, Glyph::Sprout, Glyph::Focus};
    // Paired by index with kinds, and the same index ends up in the file name, Interact0 to
    // Interact5. Reordering one list alone changes the colours; reordering both changes which
    // picture a name stands for.
    const float hues[6] = {0.12f, 0.6f, 0.08f, 0.55f, 0.3f, 0.15f};
    for (int i = 0; i < 6; ++i) {
        Picture p(kSize, kSize);
        PaintIcon(p, kinds[i], 0, hues[i]);
        // The temporary string lives until the call to save has returned, so the pointer from
        // c_str() stays valid long enough.
        save(p, ("Interact" + std::to_string(i)).c_str());
    }
}

}  // namespace

// Returns 0 when done or when asked for help, 2 for too many arguments, and 1 when the table or
// the folders fail or a skill has no glyph.
int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::printf("usage: make-skill-icons [ASSETS]\n  paints Image/SkillIcon/<icon>.png for every skill of\n"
                    "  ASSETS/Json/Skill.json and the HUD pictures in ASSETS/Image/HUD (default %s)\n",
                    engine::Resources::Root().c_str());
        return argc > 2 ? 2 : 0;
    }
    const std::string assets = argc == 2 ? argv[1] : engine::Resources::Root();
    std::optional<std::string> text = engine::ReadFile(assets + "/Json/Skill.json");
    if (!text) {
        std::fprintf(stderr, "make-skill-icons: cannot read %s/Json/Skill.json\n", assets.c_str());
        return 1;
    }
    std::string error;
    engine::JsonDocument doc = engine::JsonDocument::Parse(*text, &error);
    if (!doc.IsValid()) {
        std::fprintf(stderr, "make-skill-icons: Skill.json: %s\n", error.c_str());
        return 1;
    }
    const std::string iconDir = assets + "/Image/SkillIcon", hudDir = assets + "/Image/HUD";
    // Both folders are made before any painting, so a wrong asset path ends the run before a
    // picture is written.
    if (!engine::MakeDirectories(iconDir) || !engine::MakeDirectories(hudDir)) {
        std::fprintf(stderr, "make-skill-icons: cannot make the picture folders under %s\n", assets.c_str());
        return 1;
    }
    int n = 0, missing = 0;
    const engine::JsonValue rows = doc.Root();
    // i also counts the rows that are skipped below, so a skipped row does not shift the hues of
    // the others. Inserting or moving rows does. The first four rows get the hues 0, 0.618, 0.236
    // and 0.854.
    for (size_t i = 0; i < rows.Size(); ++i) {
        std::string icon = rows[i].Get("icon").Str();
        // atoi gives 0 for text that is not a number, and such a skill is painted like a common
        // one, with the gold rim.
        int career = std::atoi(rows[i].Get("career").Str().c_str());
        // The icon becomes part of a file name, so a name that IsSafeName turns down is skipped,
        // without a message and without counting as missing.
        if (!engine::Resources::IsSafeName(icon)) continue;
        auto g = kGlyphs.find(icon);
        // A missing glyph does not stop the run: the other icons are still painted, and the exit
        // code reports it at the end.
        if (g == kGlyphs.end()) {
            std::fprintf(stderr, "make-skill-icons: no glyph for the icon %s\n", icon.c_str());
            ++missing;
            continue;
        }
        Picture p(kSize, kSize);
        // Each skill's own hue: the golden ratio spreads neighbours far apart.
        PaintIcon(p, g->second, career, std::fmod(i * 0.618034f, 1.0f));
        // Only successful saves are counted. Two rows with the same icon write to the same path
        // and both count.
        if (p.Save(iconDir + "/" + icon + ".png")) ++n;
    }
    PaintHUD(hudDir);
    std::printf("%d skill icons in %s, HUD pictures in %s\n", n, iconDir.c_str(), hudDir.c_str());
    return missing ? 1 : 0;
}
