/*
 * Builds a character out of primitive meshes from a few words of look data, or uses a packaged
 * model when one is found under the look's model name, and animates it from formulas. Look data
 * fills a FigureLook, and Build turns that into parts, each placed in the frame of one bone. For
 * drawing, a state name becomes a clip, the clip and its time give a pose of angles and offsets,
 * Bones turns the pose into matrices, and Submit queues every part at its bone's matrix times its
 * own. Poses are computed from time rather than stored, so the figure keeps only start times and
 * lengths of its present and previous state. Posed matrices are kept for one drawing frame under
 * m_posedFor, so whatever changes the look or the state has to set that back to 0.
 */
#include "engine/render/Figure.h"

#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/DataRead.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLook.h"
#include "engine/render/RenderAssets.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"

namespace engine {

// ---- look data ----

namespace {

// One row of a table that ties a word used in data to its enum value.
template <typename E>
struct NameOf {
    const char* name;
    E value;
};

// Exact, case-sensitive search from the top of the table. On a miss `out` keeps what it had, which
// the readers below depend on to leave a default or an inherited value in place.
template <typename E, size_t N>
bool ByName(const NameOf<E> (&table)[N], std::string_view s, E& out) {
    for (const auto& n : table)
        if (s == n.name) return out = n.value, true;
    return false;
}

// These tables hold the words that data may use. A new enum value needs a row here as well, or
// reading data can't select it and reports its word as unknown.
const NameOf<FigureBody> kBodies[] = {
    {"humanoid", FigureBody::Humanoid}, {"quadruped", FigureBody::Quadruped}, {"blob", FigureBody::Blob}};
const NameOf<FigureWeapon> kWeapons[] = {
    {"none", FigureWeapon::None},   {"sword", FigureWeapon::Sword},   {"greatsword", FigureWeapon::Greatsword},
    {"axe", FigureWeapon::Axe},     {"spear", FigureWeapon::Spear},   {"bow", FigureWeapon::Bow},
    {"staff", FigureWeapon::Staff}, {"wand", FigureWeapon::Wand},     {"dagger", FigureWeapon::Dagger},
    {"daggers", FigureWeapon::Daggers}, {"scythe", FigureWeapon::Scythe}, {"hammer", FigureWeapon::Hammer},
    {"claws", FigureWeapon::Claws}, {"gun", FigureWeapon::Gun}};
const NameOf<FigureOffhand> kOffhands[] = {{"none", FigureOffhand::None},
                                          {"shield", FigureOffhand::Shield},
                                          {"book", FigureOffhand::Book},
                                          {"flask", FigureOffhand::Flask},
                                          {"orb", FigureOffhand::Orb}};
const NameOf<FigureHeadwear> kHeadwear[] = {
    {"none", FigureHeadwear::None},     {"hood", FigureHeadwear::Hood},   {"wizard", FigureHeadwear::Wizard},
    {"helmet", FigureHeadwear::Helmet}, {"horns", FigureHeadwear::Horns}, {"crown", FigureHeadwear::Crown},
    {"cap", FigureHeadwear::Cap},       {"halo", FigureHeadwear::Halo}};
const NameOf<FigureHair> kHair[] = {{"none", FigureHair::None}, {"short", FigureHair::Short}, {"long", FigureHair::Long}};
const NameOf<FigureClip> kClips[] = {{"idle", FigureClip::Idle},     {"walk", FigureClip::Walk},
                                    {"run", FigureClip::Run},       {"attack", FigureClip::Attack},
                                    {"cast", FigureClip::Cast},     {"hurt", FigureClip::Hurt},
                                    {"death", FigureClip::Death},   {"sit", FigureClip::Sit},
                                    {"ready", FigureClip::Ready}};

// An absent key is no problem and changes nothing, so one look can be read over another and only
// the keys present replace what was there. An unknown word is reported and also changes nothing.
template <typename E, size_t N>
void ReadEnum(JsonValue d, const char* key, const NameOf<E> (&table)[N], E& out, std::vector<std::string>& problems) {
    if (!d.Has(key)) return;
    if (!ByName(table, d.Get(key).Text(), out))
        problems.push_back(std::string("unknown ") + key + " \"" + d.Get(key).Str() + "\"");
}

// Prints a limit without the six decimals of std::to_string: 0.05 comes out as "0.050000" and is
// cut to "0.05". For 100 the zeros are cut back to "100." and then the point goes too; the point
// is what stops the zeros of 100 itself from being eaten.
std::string Short(float v) {
    std::string s = std::to_string(v);
    while (s.size() > 1 && s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// Both limits are passed to the check and printed in the message, so the text can't drift from the
// range that is really applied.
void ReadNumber(JsonValue d, const char* key, float lo, float hi, float& out, std::vector<std::string>& problems) {
    if (!d.Has(key)) return;
    if (!render3d::ReadFloatIn(d.Get(key), lo, hi, out))
        problems.push_back(std::string("\"") + key + "\" must be a number from " + Short(lo) + " to " + Short(hi));
}

void ReadFlag(JsonValue d, const char* key, bool& out, std::vector<std::string>& problems) {
    if (!d.Has(key)) return;
    if (!d.Get(key).ReadBool(out)) problems.push_back(std::string("\"") + key + "\" must be true or false");
}

// The named looks of Looks/Figures: the parsed document, and the looks already resolved from it.
// The map compares with std::less<> so that a string_view can be looked up without building a
// string first.
struct Library {
    bool loaded = false;
    JsonDocument doc;
    std::map<std::string, FigureLook, std::less<>> cache;
};
// Allocated on first use and never freed, so it is still there for code that runs during static
// destruction at exit.
Library& Lib() {
    static Library& l = *new Library;
    return l;
}

}  // namespace

// Reads over whatever the look already holds and touches only the fields whose keys are present.
// Named relies on this to read a base and then the entry on top, and ReadFigure to lay an object's
// own data over a named look. Problems are gathered for the caller to log with its own context,
// and one bad value does not stop the rest.
void FigureLook::Read(JsonValue d, std::vector<std::string>& problems) {
    if (!d.IsObject()) {
        problems.push_back("figure data is not an object");
        return;
    }
    ReadEnum(d, "body", kBodies, body, problems);
    ReadNumber(d, "height", 0.05f, 100, height, problems);
    ReadNumber(d, "bulk", 0.2f, 5, bulk, problems);
    ReadNumber(d, "head", 0.2f, 5, head, problems);
    ReadEnum(d, "weapon", kWeapons, weapon, problems);
    ReadEnum(d, "offhand", kOffhands, offhand, problems);
    ReadEnum(d, "headwear", kHeadwear, headwear, problems);
    ReadEnum(d, "hair", kHair, hair, problems);
    ReadFlag(d, "skirt", skirt, problems);
    ReadFlag(d, "float", floating, problems);
    ReadFlag(d, "wings", wings, problems);
    ReadFlag(d, "tail", tail, problems);
    ReadFlag(d, "shell", shell, problems);
    ReadFlag(d, "ears", ears, problems);
    ReadFlag(d, "glow", glow, problems);
    ReadFlag(d, "shadow", shadow, problems);
    // A name that fails the check is reported and the one already in the look stays.
    if (d.Has("model")) {
        std::string m = d.Get("model").Str();
        if (Resources::IsSafeName(m)) model = m;
        else problems.push_back("bad \"model\" name");
    }
    // Parsed into a local first, so that text that is no number, or a number such as 13, leaves
    // the field as it was.
    if (d.Has("tentacles")) {
        int n = 0;
        if (cell::ParseInt(d.Get("tentacles").Text(), n) && n >= 0 && n <= 12) tentacles = n;
        else problems.push_back("\"tentacles\" must be a whole number from 0 to 12");
    }
    if (JsonValue c = d.Get("colors"); c.IsValid()) {
        if (!c.IsObject()) {
            problems.push_back("\"colors\" is not an object");
        } else {
            // slots and names run in parallel: names[3] is "bottom" and slots[3] is colors.bottom.
            // A new colour goes at the same index in both, and the two 9s in the loop below have
            // to grow with them.
            Color* slots[] = {&colors.skin,   &colors.hair,   &colors.top,    &colors.bottom, &colors.shoes,
                              &colors.accent, &colors.weapon, &colors.handle, &colors.eyes};
            const char* names[] = {"skin", "hair", "top", "bottom", "shoes", "accent", "weapon", "handle", "eyes"};
            for (auto& [key, value] : c.Members()) {
                size_t i = 0;
                while (i < 9 && key != names[i]) ++i;
                if (i == 9) problems.push_back("unknown colour \"" + std::string(key) + "\"");
                else if (!value.ReadColor(*slots[i])) problems.push_back("bad colour \"" + std::string(key) + "\"");
            }
        }
    }
    // Maps state names of the game to clips for this look. ClipFor prefers these to its guess from
    // the state's name.
    if (JsonValue c = d.Get("clips"); c.IsValid()) {
        if (!c.IsObject()) {
            problems.push_back("\"clips\" is not an object");
        } else {
            for (auto& [state, value] : c.Members()) {
                FigureClip clip;
                if (!Figure::ParseClip(value.Text(), clip)) {
                    problems.push_back("unknown clip \"" + value.Str() + "\"");
                    // Only this entry is dropped; the states after it are still read.
                    continue;
                }
                // A state that is already listed is overwritten rather than added again. ClipFor
                // stops at the first match, so a second entry appended after a base's would have
                // no effect.
                bool replaced = false;
                for (auto& e : clips)
                    if (e.first == state) e.second = clip, replaced = true;
                if (!replaced) clips.emplace_back(std::string(state), clip);
            }
        }
    }
}

// Looks are resolved once and then copied out of the cache. False means that no such look exists;
// `out` is then untouched, and the name is not remembered, so the document is asked again next
// time.
bool FigureLook::Named(std::string_view name, FigureLook& out) {
    Library& lib = Lib();
    if (auto it = lib.cache.find(name); it != lib.cache.end()) {
        out = it->second;
        return true;
    }
    if (!lib.loaded) {
        // Set before the load is tried, so a missing or broken file is reported once rather than
        // at every look asked for. ClearLibrary is what allows another try.
        lib.loaded = true;
        auto text = Resources::LoadText("Looks/Figures");
        std::string error;
        if (!text) LogWarning("Looks/Figures is missing: figures use their own data only");
        else if (!(lib.doc = JsonDocument::Parse(*text, &error)).IsValid())
            LogError("Looks/Figures: " + error);
    }
    JsonValue root = lib.doc.Root();
    // A document that failed to load or parse ends here too, as its root is then no object.
    if (!root.IsObject() || !root.Has(name)) return false;
    FigureLook look;
    JsonValue entry = root.Get(name);
    // A look may start from another ("base": "Warrior"), one level deep.
    if (entry.IsObject() && entry.Has("base") && root.Has(entry.Get("base").Text())) {
        // Complaints about the base are dropped here because they are logged when the base is
        // asked for by its own name. Read takes no notice of a "base" key, which is why a base of
        // the base is not followed.
        std::vector<std::string> ignored;
        look.Read(root.Get(entry.Get("base").Text()), ignored);
    }
    // Placed between the two reads on purpose: it replaces a model name that came from the base,
    // while a "model" key in the entry itself still wins. Without such a key the look's own name
    // is used to find a model.
    look.model = std::string(name);
    std::vector<std::string> problems;
    look.Read(entry, problems);
    for (auto& p : problems) LogWarning("Looks/Figures " + std::string(name) + ": " + p);
    // Stored after the warnings, so a look with mistakes logs them the first time it is resolved
    // and not for each figure that uses it.
    lib.cache.emplace(std::string(name), look);
    out = look;
    return true;
}

// Makes the next Named read the file again. Figures hold their own copy of their look, so those
// already built do not change until they are given a new one.
void FigureLook::ClearLibrary() {
    Library& lib = Lib();
    lib.loaded = false;
    lib.doc = {};
    lib.cache.clear();
}

// ---- poses ----

FigurePose FigurePose::Blend(const FigurePose& a, const FigurePose& b, float w) {
    // At the ends the pose is returned as it is, and a weight outside 0 to 1 never runs past
    // either pose.
    if (w >= 1) return b;
    if (w <= 0) return a;
    // Straight-line mix of one value: from 10 to 30 at w = 0.25 gives 15. Angles are mixed as
    // plain numbers too, without looking for a shorter way round.
    auto L = [w](float x, float y) { return x + (y - x) * w; };
    auto L2 = [&](const std::array<float, 2>& x, const std::array<float, 2>& y) {
        return std::array<float, 2>{L(x[0], y[0]), L(x[1], y[1])};
    };
    // Starts from a default pose and is filled field by field. A field added to FigurePose and
    // left out here would sit at its default for the whole fade, then jump when w reaches 1.
    FigurePose r;
    r.bob = L(a.bob, b.bob);
    r.lunge = L(a.lunge, b.lunge);
    r.lean = L(a.lean, b.lean);
    r.twist = L(a.twist, b.twist);
    r.headPitch = L(a.headPitch, b.headPitch);
    r.headYaw = L(a.headYaw, b.headYaw);
    r.armPitch = L2(a.armPitch, b.armPitch);
    r.armRoll = L2(a.armRoll, b.armRoll);
    r.elbow = L2(a.elbow, b.elbow);
    r.legPitch = L2(a.legPitch, b.legPitch);
    r.knee = L2(a.knee, b.knee);
    r.backLeg = L2(a.backLeg, b.backLeg);
    r.backKnee = L2(a.backKnee, b.backKnee);
    r.fall = L(a.fall, b.fall);
    r.squash = L(a.squash, b.squash);
    r.wing = L(a.wing, b.wing);
    r.tail = L(a.tail, b.tail);
    r.glow = L(a.glow, b.glow);
    r.staffTilt = L(a.staffTilt, b.staffTilt);
    return r;
}

namespace {
// A full turn in radians, so sin(t * kTau / period) goes round once in `period` seconds.
constexpr float kTau = 2 * kPi;
// Eases from 0 to 1 as x goes from e0 to e1, flat at both ends, and stays at 0 before and 1 after.
// With 0 to 0.38, x = 0.19 gives 0.5 and x = 0.095 gives about 0.16. The clips shape their phases
// with it; e0 must be less than e1, since their difference is divided by.
float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
// Not clamped: a weight beyond 0 to 1 would overshoot, so callers build their weights from Smooth.
float Mix(float a, float b, float t) { return a + (b - a) * t; }

// Idle arms: a held weapon rests a little forward.
void IdleArms(FigurePose& p, const FigureLook& look, float t) {
    // The same 3.2 second breath as in the Idle clip, so arms and body move together. Attack and
    // Hurt also call this first and then overwrite the joints they need, which leaves the others
    // at rest.
    float br = std::sin(t * kTau / 3.2f);
    p.armRoll = {7 + 1.5f * br, 7 + 1.5f * br};
    p.elbow = {12, 12};
    if (look.weapon != FigureWeapon::None) {
        // Index 1 is the right arm, where most weapons are held, and index 0 the left.
        p.armPitch[1] = 12;
        p.elbow[1] = 32;
    }
    // A bow is built in the left hand, so it bends the left arm as an offhand item would.
    if (look.offhand != FigureOffhand::None || look.weapon == FigureWeapon::Bow) {
        p.armPitch[0] = 14;
        p.elbow[0] = 30;
    }
}

// `t` is seconds since the state began and drives the repeating motions; `n` is progress through
// the clip from 0 to 1 and drives those with a beginning and an end. Angles are in degrees, while
// bob and lunge are fractions of the figure's height that Bones scales. What a clip does not set
// stays at the pose's default.
FigurePose Humanoid(FigureClip clip, const FigureLook& look, float t, float n, bool loop) {
    FigurePose p;
    switch (clip) {
        case FigureClip::Idle: {
            float br = std::sin(t * kTau / 3.2f);
            p.bob = 0.004f * br;
            // The head turns on a 7 second cycle, the breath takes 3.2 and the tail 2.4, so they
            // drift against one another and the idle does not look like a short loop.
            p.headYaw = 6 * std::sin(t * kTau / 7.0f);
            p.headPitch = 2 * br;
            IdleArms(p, look, t);
            p.wing = 8 + 6 * br;
            p.tail = 10 * std::sin(t * kTau / 2.4f);
            p.staffTilt = 8;
            break;
        }
        case FigureClip::Ready: {
            // Feet apart, knees bent, weapon up and forward, breathing faster than at rest.
            float br = std::sin(t * kTau / 1.6f);
            // The breath moves about -0.03 rather than 0: the hips stay lowered to go with the
            // bent knees.
            p.bob = -0.03f + 0.006f * br;
            p.lean = 9;
            p.legPitch = {18, -10};
            p.knee = {26, 18};
            p.armRoll = {14, 12};
            p.armPitch = {34 + 3 * br, 46 + 3 * br};
            p.elbow = {48, 58};
            // Has to come after the general arm pitch above, which it replaces for both arms.
            if (look.weapon == FigureWeapon::Bow) p.armPitch = {70, 40};
            p.headPitch = -4;
            p.twist = 10;
            p.headYaw = -8;
            p.glow = 0.25f + 0.1f * br;
            p.staffTilt = 22;
            p.wing = 14 + 8 * br;
            p.tail = 16 * std::sin(t * kTau / 1.2f);
            break;
        }
        case FigureClip::Walk:
        case FigureClip::Run: {
            bool run = clip == FigureClip::Run;
            // Seconds for a whole stride, which is two steps. The pace comes from this and not
            // from the clip's length, so playing a walk with another length does not change its
            // speed.
            float period = run ? 0.64f : 1.04f;
            float ph = t * kTau / period, s = std::sin(ph), c = std::cos(ph);
            float legA = run ? 44 : 27, armA = run ? 40 : 22;
            p.legPitch = {legA * s, -legA * s};
            // The swinging leg bends (it moves forward while the cosine is positive).
            float kneeA = run ? 78 : 36, kneeRest = run ? 14 : 6;
            // Clipping the cosine at 0 gives each knee half the cycle to bend and half at its
            // resting angle. In a walk it goes from 6 to 42 degrees, and the other knee does so
            // half a stride later.
            p.knee = {kneeRest + kneeA * std::max(0.0f, c), kneeRest + kneeA * std::max(0.0f, -c)};
            p.armPitch = {-armA * s, armA * s};
            p.armRoll = {8, 8};
            p.elbow = {run ? 80.0f : 16.0f, run ? 80.0f : 16.0f};
            // A weapon carried at a walk would wave about with the full 22 degree swing, so that
            // arm is held at 10 plus or minus 8 degrees instead. A run keeps the full swing.
            if (look.weapon != FigureWeapon::None && !run) {
                p.armPitch[1] = 10 + 8 * s;
                p.elbow[1] = 30;
            }
            // Twice the stride's frequency, as the body rises once for each step: every 0.52
            // seconds at a walk of 1.04.
            p.bob = (run ? 0.035f : 0.014f) * (0.5f + 0.5f * std::cos(2 * ph));
            p.lean = run ? 14 : 3;
            p.twist = (run ? 8 : 5) * s;
            // Takes back 60 percent of the chest's twist, since the head hangs off the chest: a
            // twist of 5 degrees at a walk leaves the head turned by only 2.
            p.headYaw = -p.twist * 0.6f;
            p.wing = 20 + 12 * std::sin(2 * ph);
            p.tail = 15 * s;
            p.staffTilt = run ? 30 : 12;
            // Overrides the stride for a figure without legs. It must stay after the general
            // values, or they would bring the leg swing and the double bob back.
            if (look.floating) {
                p.legPitch = {0, 0};
                p.knee = {0, 0};
                p.bob = 0.02f * std::sin(ph);
                p.lean = run ? 20 : 8;
            }
            break;
        }
        case FigureClip::Attack: {
            IdleArms(p, look, t);
            // The three phases that every weapon below is built from: `a` winds up until n = 0.38,
            // `b` strikes until 0.55, and `r` recovers from 0.7 to 1. Between 0.55 and 0.7 the
            // struck pose is held. Multiplying by 1 - r brings a value back to rest by the end of
            // the clip.
            float a = Smooth(0.0f, 0.38f, n), b = Smooth(0.38f, 0.55f, n), r = Smooth(0.7f, 1.0f, n);
            if (look.weapon == FigureWeapon::Bow) {
                float up = Smooth(0.0f, 0.25f, n) * (1 - r);
                // The string is drawn until half way, held, and let go between 0.55 and 0.62, far
                // faster than it was drawn. At full draw the right elbow is at 30 + 110 = 140
                // degrees.
                float draw = Smooth(0.15f, 0.5f, n) * (1 - Smooth(0.55f, 0.62f, n));
                p.armPitch = {Mix(14, 88, up), Mix(12, 86, up)};
                p.armRoll = {Mix(7, 0, up), Mix(7, 0, up)};
                p.elbow = {Mix(30, 4, up), Mix(32, 30 + 110 * draw, up)};
                p.twist = -24 * up;
                p.headYaw = 18 * up;
                p.legPitch = {14 * up, -10 * up};
            } else if (look.weapon == FigureWeapon::Gun) {
                // Shouldered and levelled, then a kick at the shot.
                float aim = Smooth(0.0f, 0.3f, n) * (1 - r), kick = b * (1 - Smooth(0.55f, 0.7f, n));
                // The kick adds up to 10 degrees on top of the aimed arm. It peaks at n = 0.55 and
                // is gone by 0.7, when the arms start to come down.
                p.armPitch = {Mix(14, 80, aim), Mix(12, 84, aim) + 10 * kick};
                p.elbow = {Mix(30, 20, aim), Mix(32, 50, aim)};
                p.twist = -10 * aim;
                p.lean = -6 * kick;
            } else if (look.weapon == FigureWeapon::Spear) {
                // `back` gives way to `thrust` as b grows. At n = 0.38 the right arm is at 50
                // degrees with the elbow at 110; at 0.55 the pitch is 50 + 32 = 82 and the elbow
                // has opened to 4.
                float back = a * (1 - b), thrust = b * (1 - r);
                p.armPitch[1] = Mix(12, 50, back + thrust) + 32 * thrust;
                p.elbow[1] = Mix(32, 110, back) * (1 - thrust) + 4 * thrust;
                p.armPitch[0] = 40 * (back + thrust);
                p.lunge = 0.1f * thrust;
                p.lean = 16 * thrust - 4 * back;
                p.legPitch = {24 * thrust, -14 * thrust};
                p.knee = {12 * thrust, 10 * thrust};
            } else if (look.weapon == FigureWeapon::Staff || look.weapon == FigureWeapon::Wand) {
                // Both weights are 1 at the height of the strike, so the right arm's pitch is 70 +
                // 30 = 100 degrees and its elbow 6.
                float raise = a * (1 - r), thrust = b * (1 - r);
                p.armPitch[1] = Mix(12, 70, raise) + 30 * thrust;
                p.elbow[1] = Mix(32, 60, raise) * (1 - thrust) + 6 * thrust;
                p.staffTilt = 8 + 55 * thrust;
                // The glow has its own window: it is full by the middle of the clip, and dies away
                // from 0.6 to 0.85 while the arm is still recovering.
                p.glow = Smooth(0.3f, 0.5f, n) * (1 - Smooth(0.6f, 0.85f, n));
                p.lean = 10 * thrust;
                p.lunge = 0.04f * thrust;
            } else {
                // A swing: raise back, strike down and across, recover.
                float pitch = Mix(Mix(Mix(12, 150, a), -8, b), 12, r);
                // Nested mixes pass from one key value to the next. The pitch above starts at 12,
                // is at 150 by n = 0.38 and at -8 by 0.55, holds until 0.7 and is back at 12 at 1;
                // the elbow goes 32, 42, 6, 32 at the same moments. This works because each phase
                // is complete before the next begins.
                float elbow = Mix(Mix(Mix(32, 42, a), 6, b), 32, r);
                p.armPitch[1] = pitch;
                p.elbow[1] = elbow;
                p.armRoll[1] = Mix(7, 20, a * (1 - b));
                if (look.weapon == FigureWeapon::Daggers || look.weapon == FigureWeapon::Claws ||
                    look.weapon == FigureWeapon::None) {
                    // Both hands strike, one after the other.
                    float b2 = Smooth(0.5f, 0.68f, n);
                    // The left hand winds up with the right but strikes from 0.5 to 0.68, so its
                    // blow lands after the right one's and still before the recovery at 0.7.
                    p.armPitch[0] = Mix(Mix(Mix(14, 120, a), -5, b2), 14, r);
                    p.elbow[0] = Mix(Mix(30, 50, a), 8, b2);
                } else {
                    // With a single weapon the left arm only moves aside as a counterweight and
                    // comes back with the recovery.
                    p.armPitch[0] = 20 * a * (1 - r);
                    p.armRoll[0] = 7 + 18 * a * (1 - r);
                }
                p.twist = Mix(Mix(-24 * a, 28, b), 0, r);
                p.lean = Mix(Mix(-5 * a, 18, b), 0, r);
                p.lunge = 0.08f * b * (1 - r);
                p.legPitch = {22 * b * (1 - r), -16 * b * (1 - r)};
                p.knee = {16 * b * (1 - r), 12 * b * (1 - r)};
                p.staffTilt = 8 + 70 * b * (1 - r);
            }
            p.wing = 30 * a * (1 - r);
            p.tail = 20 * b * (1 - r);
            break;
        }
        case FigureClip::Cast: {
            float a = Smooth(0.0f, 0.3f, n), r = loop ? 0.0f : Smooth(0.78f, 1.0f, n);
            float up = a * (1 - r);
            // A looped cast pulses one and a half times a second between 0.6 and 1. A cast played
            // once has no pulse and dims towards its end instead, in the glow below.
            float pulse = loop ? 0.8f + 0.2f * std::sin(t * kTau * 1.5f) : 1.0f;
            p.armPitch = {Mix(8, 112, up), Mix(8, 112, up)};
            p.armRoll = {Mix(7, 28, up), Mix(7, 28, up)};
            p.elbow = {Mix(12, 18, up), Mix(12, 18, up)};
            p.headPitch = -12 * up;
            p.lean = -4 * up;
            p.bob = 0.015f * up;
            p.glow = up * pulse * (loop ? 1.0f : 1 - Smooth(0.85f, 1.0f, n) * 0.6f);
            p.staffTilt = 8 + 12 * up;
            p.wing = 40 * up;
            break;
        }
        case FigureClip::Hurt: {
            // Half a sine wave: 0 at the start, 1 half way and 0 again at the end. Everything
            // scaled by it therefore springs back to the idle pose with no separate recovery
            // phase.
            float f = std::sin(kPi * std::clamp(n, 0.0f, 1.0f));
            IdleArms(p, look, t);
            p.lean = -16 * f;
            p.headPitch = -18 * f;
            p.armRoll = {7 + 26 * f, 7 + 26 * f};
            p.twist = 9 * f;
            p.bob = -0.01f * f;
            p.knee = {14 * f, 14 * f};
            break;
        }
        case FigureClip::Death: {
            // The knees give way first, under `k`, and the topple under `f` begins at 0.14, before
            // they are done.
            float k = Smooth(0.0f, 0.28f, n), f = Smooth(0.14f, 0.72f, n);
            f = f * f;  // falls faster as it goes
            // The bend that `k` builds up is taken out again as the body goes down: about 48
            // degrees at its deepest, 8 once lying.
            p.knee = {Mix(48 * k, 8, f), Mix(52 * k, 10, f)};
            p.legPitch = {Mix(26 * k, 6, f), Mix(22 * k, 2, f)};
            // The hips sink while the body is still up and come back to 0 as it falls. When lying,
            // Bones raises the body itself, and a leftover sink would push it into the ground.
            p.bob = -0.09f * k * (1 - f);
            // At n = 1 the body lies at 90 degrees. A clip that does not loop holds n at 1, so the
            // dead stay down for as long as the state lasts.
            p.fall = 90 * f;
            p.armRoll = {Mix(7, 55, f), Mix(7, 48, f)};
            p.armPitch = {Mix(20 * k, 30, f), Mix(24 * k, 20, f)};
            p.elbow = {20, 26};
            p.headPitch = -22 * f;
            p.lean = 10 * k * (1 - f);
            p.wing = 50 * f;
            break;
        }
        case FigureClip::Sit: {
            float br = std::sin(t * kTau / 3.2f);
            p.legPitch = {88, 88};
            p.knee = {88, 88};
            // Close to the length of a thigh (0.25 of the height). With the thighs nearly level
            // the hips have to come down by that much for the feet to stay at the ground.
            p.bob = -0.245f;
            p.armPitch = {32, 32};
            p.elbow = {42, 42};
            p.armRoll = {8, 8};
            p.headPitch = 4 + 2 * br;
            p.lean = 4;
            break;
        }
    }
    return p;
}

// The front legs use legPitch and knee, the hind legs backLeg and backKnee. The arm fields are not
// set, as Bones ignores them for this body.
FigurePose Quadruped(FigureClip clip, const FigureLook&, float t, float n, bool loop) {
    FigurePose p;
    switch (clip) {
        case FigureClip::Idle:
        case FigureClip::Ready:
        case FigureClip::Sit: {
            float br = std::sin(t * kTau / 2.6f);
            p.bob = 0.006f * br;
            p.headPitch = 4 * br + 6;
            p.headYaw = 10 * std::sin(t * kTau / 6.5f);
            p.tail = 18 * std::sin(t * kTau / 1.3f);
            p.wing = 10 + 8 * br;
            // Idle and Ready are the same for this body. Sitting keeps their head, tail and wing
            // motion and replaces only the hind legs, the lean and the height.
            if (clip == FigureClip::Sit) {
                p.backLeg = {70, 70};
                p.backKnee = {110, 110};
                p.lean = -22;
                p.bob = -0.12f;
            }
            break;
        }
        case FigureClip::Walk:
        case FigureClip::Run: {
            bool run = clip == FigureClip::Run;
            float period = run ? 0.5f : 0.95f;
            float ph = t * kTau / period, s = std::sin(ph), c = std::cos(ph);
            if (run) {
                // Bounding: the front pair and the hind pair swing together.
                p.legPitch = {38 * s, 34 * s};
                p.backLeg = {-38 * s, -34 * s};
                p.knee = {30 * std::max(0.0f, -c), 30 * std::max(0.0f, -c)};
                p.backKnee = {35 * std::max(0.0f, c), 35 * std::max(0.0f, c)};
                p.lean = 6 * s;
                // Leaves the ground for one half of each bound and stays level for the other,
                // unlike the walk's small bob on every step.
                p.bob = 0.05f * std::max(0.0f, c);
            } else {
                // Diagonal pairs.
                p.legPitch = {24 * s, -24 * s};
                p.backLeg = {-24 * s, 24 * s};
                // Each knee bends in the same half of the cycle as that of the leg diagonally
                // opposite: the front left and the hind right both follow the positive cosine.
                p.knee = {24 * std::max(0.0f, c), 24 * std::max(0.0f, -c)};
                p.backKnee = {24 * std::max(0.0f, -c), 24 * std::max(0.0f, c)};
                p.bob = 0.012f * std::cos(2 * ph);
            }
            p.headPitch = 8 + 5 * std::sin(2 * ph);
            p.tail = 12 * s;
            p.wing = 30 + 25 * std::sin(2 * ph);
            break;
        }
        case FigureClip::Attack:
        case FigureClip::Cast: {
            float a = Smooth(0.0f, 0.38f, n), b = Smooth(0.38f, 0.55f, n);
            float r = (clip == FigureClip::Cast && loop) ? 0.0f : Smooth(0.7f, 1.0f, n);
            // Two weights that hand over to each other: `rear` peaks at n = 0.38 and is gone by
            // 0.55, when `strike` is full. The pose is a sum of both, so the lean goes from -18 to
            // 12.
            float rear = a * (1 - b) * (1 - r), strike = b * (1 - r);
            p.lean = -18 * rear + 12 * strike;
            p.headPitch = -20 * rear + 26 * strike;
            p.legPitch = {36 * rear + 10 * strike, 30 * rear + 14 * strike};
            p.knee = {40 * rear, 40 * rear};
            p.backLeg = {-8 * strike, -8 * strike};
            p.lunge = 0.16f * strike;
            p.tail = 25 * rear;
            p.wing = 60 * rear + 20;
            // Attack and Cast share their movement; only the cast lights up, and Submit draws that
            // at the mouth.
            if (clip == FigureClip::Cast) p.glow = Smooth(0.2f, 0.45f, n) * (1 - r);
            break;
        }
        case FigureClip::Hurt: {
            float f = std::sin(kPi * std::clamp(n, 0.0f, 1.0f));
            p.lean = -10 * f;
            p.headPitch = -22 * f;
            p.lunge = -0.05f * f;
            p.tail = -20 * f;
            break;
        }
        case FigureClip::Death: {
            float f = Smooth(0.1f, 0.65f, n);
            // Squaring makes the fall start slowly and speed up. Bones turns this body onto its
            // side, where a humanoid is turned about its sideways axis.
            p.fall = 90 * f * f;
            p.legPitch = {18 * f, 10 * f};
            p.backLeg = {-14 * f, -8 * f};
            // The head reaches its angle in the first 0.3 of the clip, ahead of the fall, and ends
            // at 30 - 10 = 20 degrees.
            p.headPitch = 30 * Smooth(0.0f, 0.3f, n) - 10 * f;
            p.bob = -0.05f * Smooth(0.0f, 0.3f, n) * (1 - f);
            p.wing = 70 * f;
            break;
        }
    }
    return p;
}

// A blob has no limbs: its motion is squash, bob, lunge, lean and the turn of its tentacles, which
// is what `tail` means for this body.
FigurePose Blob(FigureClip clip, const FigureLook&, float t, float n, bool loop) {
    FigurePose p;
    switch (clip) {
        case FigureClip::Idle:
        case FigureClip::Ready:
        case FigureClip::Sit:
            p.squash = 0.05f * std::sin(t * kTau / 1.5f);
            p.tail = 15 * std::sin(t * kTau / 1.8f);
            break;
        case FigureClip::Walk:
        case FigureClip::Run: {
            float period = clip == FigureClip::Run ? 0.45f : 0.8f;
            // The absolute value of a sine at half speed gives one hop per period, with a sharp
            // landing and a round top.
            float ph = t * kTau / period, hop = std::fabs(std::sin(ph * 0.5f));
            p.bob = (clip == FigureClip::Run ? 0.18f : 0.1f) * hop;
            // Flattened by 0.08 on landing and stretched by 0.08 at the top of the hop.
            p.squash = 0.16f * hop - 0.08f;
            p.lean = 8;
            p.tail = 25 * std::sin(ph);
            break;
        }
        case FigureClip::Attack:
        case FigureClip::Cast: {
            float a = Smooth(0.0f, 0.38f, n), b = Smooth(0.38f, 0.52f, n);
            float r = (clip == FigureClip::Cast && loop) ? 0.0f : Smooth(0.65f, 1.0f, n);
            // Crouches to -0.22 by n = 0.38, springs out to 0.26 by 0.52 and settles from 0.65.
            // Bones turns these into a height of 0.78 and then 1.26 times the normal one.
            p.squash = -0.22f * a * (1 - b) + 0.26f * b * (1 - r);
            p.lunge = 0.22f * b * (1 - r);
            p.lean = 14 * b * (1 - r);
            p.tail = 40 * b * (1 - r);
            if (clip == FigureClip::Cast) p.glow = a * (1 - r);
            break;
        }
        case FigureClip::Hurt: {
            float f = std::sin(kPi * std::clamp(n, 0.0f, 1.0f));
            p.squash = -0.18f * f;
            p.lunge = -0.06f * f;
            break;
        }
        case FigureClip::Death: {
            float f = Smooth(0.0f, 0.7f, n);
            // Ends at 0.38 of its height and stays there, inside the range to which Bones clamps
            // the squash.
            p.squash = -0.62f * f;
            p.tail = 60 * f;
            break;
        }
    }
    return p;
}

// Seconds, used where a state was given no length of its own. For clips that run on `t` it only
// sets how `n` advances, so the 1 second default does not affect how a walk looks.
float DefaultLength(FigureClip c) {
    switch (c) {
        case FigureClip::Attack: return 0.9f;
        case FigureClip::Cast: return 1.2f;
        case FigureClip::Hurt: return 0.45f;
        case FigureClip::Death: return 1.4f;
        default: return 1.0f;
    }
}
}  // namespace

// Depends on its arguments only, so it can be used without a figure or an object, and the same
// input gives the same pose.
FigurePose Figure::Evaluate(FigureClip clip, const FigureLook& look, float time, float length, bool loop) {
    // Written as a negation so that a length that is not a number also falls back to the default,
    // along with zero and negative ones; the division below needs a real length.
    if (!(length > 1e-3f)) length = DefaultLength(clip);
    time = std::max(time, 0.0f);
    float n = time / length;
    // A loop keeps the fraction: 2.5 seconds into a 1 second clip is 0.5, and 1 itself is never
    // reached. A clip played once stops at 1 and holds its last pose.
    n = loop ? n - std::floor(n) : std::min(n, 1.0f);
    switch (look.body) {
        case FigureBody::Quadruped: return Quadruped(clip, look, time, n, loop);
        case FigureBody::Blob: return Blob(clip, look, time, n, loop);
        default: return Humanoid(clip, look, time, n, loop);
    }
}

bool Figure::ParseClip(std::string_view w, FigureClip& out) { return ByName(kClips, w, out); }

// Guesses a clip from words inside a state's name, whatever their case. The order of the tests
// decides names with several: "SkillAttack" is an attack because that is tested before "skill",
// and "BattleRun" is a run, not a ready stance. A name with none of the words is idle. New words
// should be checked against the tests above them, as parts of longer words match too.
FigureClip Figure::ClipByName(std::string_view name) {
    std::string s(name);
    // The cast matters: std::tolower is undefined for negative values other than EOF, which plain
    // char can hold for bytes beyond ASCII.
    for (char& c : s) c = (char)std::tolower((unsigned char)c);
    auto has = [&](const char* w) { return s.find(w) != std::string::npos; };
    if (has("death") || has("die") || has("dead")) return FigureClip::Death;
    if (has("attack") || has("atk") || has("strike") || has("slash") || has("shoot") || has("bite"))
        return FigureClip::Attack;
    if (has("hurt") || has("damage") || has("hit")) return FigureClip::Hurt;
    if (has("cast") || has("skill") || has("spell") || has("magic") || has("summon") || has("heal"))
        return FigureClip::Cast;
    if (has("run") || has("move") || has("chase") || has("sprint")) return FigureClip::Run;
    if (has("walk") || has("patrol") || has("wander")) return FigureClip::Walk;
    if (has("sit") || has("sleep") || has("rest")) return FigureClip::Sit;
    if (has("battle") || has("ready") || has("guard")) return FigureClip::Ready;
    return FigureClip::Idle;
}

FigureClip Figure::ClipFor(std::string_view state) const {
    // A body asks every frame for the state it asked for the frame before.
    if (m_clipKept && state == m_clipState) return m_clip;
    // The guess is the fallback; an exact match in the look's own clip list replaces it.
    FigureClip found = ClipByName(state);
    for (const auto& [name, clip] : m_look.clips)
        if (name == state) {
            found = clip;
            break;
        }
    // Remembers one state only. During a fade the present and the previous state take turns here,
    // and each is then worked out again; the result is the same.
    m_clipState.assign(state);
    m_clip = found;
    m_clipKept = true;
    return found;
}

// ---- the figure ----

namespace {
// One hook shared by all figures. When it answers for an object, that answer replaces the state
// which Play set.
Figure::AnimSource g_source = nullptr;

Matrix4x4 RotX(float deg) {
    float a = deg * kDeg2Rad, c = std::cos(a), s = std::sin(a);
    Matrix4x4 m;
    m.m[5] = c;
    m.m[6] = -s;
    m.m[9] = s;
    m.m[10] = c;
    return m;
}
Matrix4x4 RotY(float deg) {
    float a = deg * kDeg2Rad, c = std::cos(a), s = std::sin(a);
    Matrix4x4 m;
    m.m[0] = c;
    m.m[2] = s;
    m.m[8] = -s;
    m.m[10] = c;
    return m;
}
Matrix4x4 RotZ(float deg) {
    float a = deg * kDeg2Rad, c = std::cos(a), s = std::sin(a);
    Matrix4x4 m;
    m.m[0] = c;
    m.m[1] = s;
    m.m[4] = -s;
    m.m[5] = c;
    return m;
}
Matrix4x4 T(float x, float y, float z) { return Matrix4x4::Translate({x, y, z}); }

// a * b for affine matrices (the last row is 0 0 0 1).
Matrix4x4 Mul(const Matrix4x4& a, const Matrix4x4& b) {
    Matrix4x4 r;
    const float* A = a.m.data();
    const float* B = b.m.data();
    float* R = r.m.data();
    for (int c = 0; c < 4; ++c) {
        // b3 is 0 for the three axis columns and 1 for the translation column, so the translation
        // of `a` is added only to the last one. A matrix with perspective in it would come out
        // wrong here.
        const float b0 = B[c * 4], b1 = B[c * 4 + 1], b2 = B[c * 4 + 2], b3 = B[c * 4 + 3];
        R[c * 4 + 0] = A[0] * b0 + A[4] * b1 + A[8] * b2 + A[12] * b3;
        R[c * 4 + 1] = A[1] * b0 + A[5] * b1 + A[9] * b2 + A[13] * b3;
        R[c * 4 + 2] = A[2] * b0 + A[6] * b1 + A[10] * b2 + A[14] * b3;
        R[c * 4 + 3] = b3;
    }
    return r;
}

// Darkens or lightens the colour but leaves its alpha, so a shaded part stays as opaque as it was.
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// A soft blob of shadow under a figure.
const Texture* ShadowTexture() { return RenderAssets::Shape(EffectShape::Soft).get(); }
}  // namespace

void Figure::SetAnimationSource(AnimSource s) { g_source = s; }

// Parts are built before the component belongs to an object, so Build and what it calls must not
// use the transform. Only Bones and the drawing code do.
Figure::Figure() { Build(); }
Figure::Figure(const FigureLook& look) : m_look(look) { Build(); }

void Figure::SetLook(const FigureLook& look) {
    m_look = look;
    // The kept clip may have come from the old look's clip list, so it must be forgotten along
    // with that look.
    m_clipKept = false;
    Build();
}

// Begins a state now. A fade needs an earlier state to come from, so the first Play starts at once
// whatever `fade` says. Only one earlier state is kept: playing again during a fade drops the
// older of the two.
void Figure::Play(std::string_view state, float fade, float length, bool loop) {
    double now = Time::time;
    if (fade > 0 && !m_state.empty()) {
        // The running state is copied aside before it is overwritten below, with its own start,
        // length and loop, so that it goes on moving while it fades out.
        m_prevState = m_state;
        m_prevStart = m_stateStart;
        m_prevLength = m_stateLength;
        m_prevLoop = m_stateLoop;
        m_fade = fade;
        m_fadeStart = now;
    } else {
        m_prevState.clear();
        m_fade = 0;
    }
    m_state = std::string(state);
    m_stateStart = now;
    // The figure may already be posed for this drawing frame; 0 makes the next Submit pose it
    // again with the new state.
    m_posedFor = 0;
    m_stateLength = length;
    FigureClip clip = ClipFor(state);
    // `loop` counts only when a length is given. Without one the clip decides: attack, hurt and
    // death play once, and everything else, a cast included, repeats.
    m_stateLoop = length > 0 ? loop : !(clip == FigureClip::Attack || clip == FigureClip::Hurt ||
                                          clip == FigureClip::Death);
}

// Moves the start back so that the state reads as `seconds` old, and ends any fade so the pose is
// that of the one state alone.
void Figure::SetStateTime(float seconds) {
    m_stateStart = Time::time - seconds;
    m_posedFor = 0;
    m_prevState.clear();
    m_fade = 0;
}

// What to show now: the source's answer if it gives one, otherwise the state from Play. Its
// lengths are filled in with defaults here, which matters to SubmitModel, as that divides by the
// length without going through Evaluate.
FigureAnimSample Figure::CurrentSample() const {
    FigureAnimSample s;
    if (g_source && object() && g_source(*object(), s)) return s;
    double now = Time::time;
    s.state = m_state;
    // Subtracted as doubles and narrowed afterwards, so small steps are not lost when the clock
    // has run for long.
    s.time = (float)(now - m_stateStart);
    FigureClip clip = ClipFor(m_state);
    s.length = m_stateLength > 0 ? m_stateLength : DefaultLength(clip);
    s.loop = m_stateLoop;
    // `previous` is filled only while the fade is running, so an empty one tells CurrentPose that
    // there is nothing to blend. The weight runs from 0 at Play towards 1: 0.05 seconds into a
    // fade of 0.2 it is 0.25.
    if (!m_prevState.empty() && m_fade > 0 && now - m_fadeStart < m_fade) {
        s.previous = m_prevState;
        s.previousTime = (float)(now - m_prevStart);
        s.previousLength = m_prevLength > 0 ? m_prevLength : DefaultLength(ClipFor(m_prevState));
        s.previousLoop = m_prevLoop;
        s.weight = (float)((now - m_fadeStart) / m_fade);
    }
    return s;
}

FigurePose Figure::CurrentPose() const {
    FigureAnimSample s = CurrentSample();
    FigurePose cur = Evaluate(ClipFor(s.state), m_look, s.time, s.length, s.loop);
    // Spares the second evaluation when no fade is running or the new state has taken over
    // completely.
    if (s.previous.empty() || s.weight >= 1) return cur;
    FigurePose prev = Evaluate(ClipFor(s.previous), m_look, s.previousTime, s.previousLength, s.previousLoop);
    return FigurePose::Blend(prev, cur, s.weight);
}

// Position, turn and scale are in the bone's frame, with lengths already multiplied by the height.
// The mesh is held by a plain pointer, so the part does not keep it alive: something else has to
// for as long as the figure is drawn.
void Figure::AddPart(int bone, PrimitiveType type, Vector3 pos, Vector3 scale, Color c, Vector3 euler, uint32_t flags) {
    Matrix4x4 local = Matrix4x4::TRS(pos, Quaternion::Euler(euler), scale);
    m_parts.push_back({bone, Mesh::Primitive(type).get(), local, c, flags});
}

void Figure::Build() {
    m_parts.clear();
    // The new parts have no matrices yet; this makes the next Submit compute them before it uses
    // them.
    m_posedFor = 0;
    // No model of that name is not an error: the figure is then built from parts.
    m_model = m_look.model.empty() ? nullptr : ModelLook::Find(m_look.model);
    // Only Pose sets the glow, and figures with a model are not posed, so without this they could
    // keep the glow of a look they had before.
    m_glow = 0;
    if (m_model) return;  // the model stands for every part
    switch (m_look.body) {
        case FigureBody::Humanoid: BuildHumanoid(); break;
        case FigureBody::Quadruped: BuildQuadruped(); break;
        case FigureBody::Blob: BuildBlob(); break;
    }
}

// Proportions of a humanoid, in figure heights.
namespace hum {
// The lengths add up, so a change to one needs another to give way. Hip 0.5, neck 0.3 and a head
// of 0.19 make 0.99 of the height; thigh 0.25 and shin 0.23 leave 0.02 of the hip's height for the
// foot.
constexpr float kHip = 0.5f, kThigh = 0.25f, kShin = 0.23f, kShoulderY = 0.245f, kShoulderX = 0.17f;
constexpr float kUpperArm = 0.17f, kForearm = 0.16f, kNeck = 0.3f, kHipX = 0.075f;
}  // namespace hum

void Figure::BuildHumanoid() {
    using namespace hum;
    // Bulk widens body, limbs and robe but does not lengthen them, so joints stay at the same
    // height for thin and stout figures. The head has its own factor.
    const float H = m_look.height, b = m_look.bulk, hs = m_look.head;
    const FigureColors& c = m_look.colors;
    using P = PrimitiveType;
    // Torso and hips.
    AddPart(kPelvis, P::Box, {0, 0.02f * H, 0}, {0.25f * H * b, 0.1f * H, 0.15f * H * b}, c.bottom);
    AddPart(kChest, P::Box, {0, 0.15f * H, 0}, {0.28f * H * b, 0.26f * H, 0.16f * H * b}, c.top);
    AddPart(kChest, P::Box, {0, 0.04f * H, 0}, {0.285f * H * b, 0.035f * H, 0.165f * H * b}, c.accent);  // belt
    AddPart(kChest, P::Cylinder, {0, 0.29f * H, 0}, {0.07f * H, 0.04f * H, 0.07f * H}, c.skin);          // neck
    // Head.
    const float hd = 0.19f * H * hs;
    // Glowing eyes are drawn unlit, so they keep their full colour in the dark.
    const uint32_t eyeFlags = m_look.glow ? (uint32_t)kDrawUnlit : 0u;
    AddPart(kHead, P::Sphere, {0, hd * 0.5f, 0}, {hd * 0.92f, hd, hd * 0.95f}, c.skin);
    for (float sx : {-1.0f, 1.0f})
        AddPart(kHead, P::Sphere, {sx * 0.2f * hd, 0.55f * hd, 0.43f * hd}, {0.15f * hd, 0.17f * hd, 0.1f * hd},
                c.eyes, {}, eyeFlags);
    // A hood or helmet encloses the head, and hair there would show through it. The long hair
    // below is a separate piece down the back and is kept under both.
    if (m_look.hair != FigureHair::None && m_look.headwear != FigureHeadwear::Hood &&
        m_look.headwear != FigureHeadwear::Helmet)
        AddPart(kHead, P::Sphere, {0, 0.62f * hd, -0.1f * hd}, {hd * 1.0f, hd * 0.82f, hd * 0.98f}, c.hair);
    if (m_look.hair == FigureHair::Long)
        AddPart(kHead, P::Box, {0, 0.18f * hd, -0.36f * hd}, {0.85f * hd, 1.15f * hd, 0.28f * hd}, c.hair);
    switch (m_look.headwear) {
        case FigureHeadwear::None: break;
        case FigureHeadwear::Hood:
            // Larger than the head but set back: its front reaches -0.14 + 0.525 = 0.385 of a
            // head, behind the face's front at 0.475, so the face stays visible.
            AddPart(kHead, P::Sphere, {0, 0.56f * hd, -0.14f * hd}, {hd * 1.12f, hd * 1.1f, hd * 1.05f}, c.accent);
            AddPart(kChest, P::Cone, {0, 0.2f * H, -0.09f * H * b}, {0.2f * H * b, 0.16f * H, 0.06f * H}, c.accent,
                    {0, 0, 180});
            break;
        case FigureHeadwear::Wizard:
            AddPart(kHead, P::Cylinder, {0, 0.8f * hd, 0}, {1.6f * hd, 0.08f * hd, 1.6f * hd}, c.accent);
            AddPart(kHead, P::Cone, {0, 1.45f * hd, -0.05f * hd}, {1.0f * hd, 1.3f * hd, 1.0f * hd}, c.accent,
                    {-8, 0, 0});
            break;
        case FigureHeadwear::Helmet:
            AddPart(kHead, P::Sphere, {0, 0.6f * hd, -0.03f * hd}, {hd * 1.08f, hd * 0.9f, hd * 1.08f}, c.weapon);
            AddPart(kHead, P::Box, {0, 1.02f * hd, -0.05f * hd}, {0.12f * hd, 0.22f * hd, 0.9f * hd}, c.accent);
            break;
        case FigureHeadwear::Horns:
            // sx mirrors both the position and the tilt, so one set of numbers serves both sides.
            // The same is done for eyes, ears and horns of the other bodies.
            for (float sx : {-1.0f, 1.0f})
                AddPart(kHead, P::Cone, {sx * 0.36f * hd, 0.98f * hd, 0}, {0.2f * hd, 0.55f * hd, 0.2f * hd},
                        c.accent, {0, 0, -sx * 32});
            break;
        case FigureHeadwear::Crown:
            AddPart(kHead, P::Cylinder, {0, 0.98f * hd, 0}, {0.72f * hd, 0.22f * hd, 0.72f * hd}, c.accent);
            break;
        case FigureHeadwear::Cap:
            AddPart(kHead, P::Sphere, {0, 0.86f * hd, 0.02f * hd}, {1.05f * hd, 0.45f * hd, 1.05f * hd}, c.accent);
            break;
        case FigureHeadwear::Halo:
            // Heights are counted in heads from the neck, so 1.3 leaves a gap above the head,
            // which ends at 1. Unlit, so that it seems to shine.
            AddPart(kHead, P::Cylinder, {0, 1.3f * hd, -0.1f * hd}, {1.1f * hd, 0.04f * hd, 1.1f * hd}, c.accent, {},
                    kDrawUnlit);
            break;
    }
    // Arms: shoulder, sleeve, forearm, hand.
    for (int side = 0; side < 2; ++side) {
        int arm = side == 0 ? kArmL : kArmR, fore = side == 0 ? kForeL : kForeR;
        AddPart(arm, P::Sphere, {0, 0, 0}, {0.095f * H * b, 0.095f * H * b, 0.095f * H * b}, c.top);
        // A capsule takes half the segment's length as its y scale, while boxes and cylinders take
        // the whole length. Its centre lies half way down, as the bone starts at the joint and the
        // limb hangs from it.
        AddPart(arm, P::Capsule, {0, -kUpperArm * 0.5f * H, 0}, {0.075f * H * b, kUpperArm * 0.5f * H, 0.075f * H * b},
                c.top);
        AddPart(fore, P::Capsule, {0, -kForearm * 0.5f * H, 0}, {0.066f * H * b, kForearm * 0.5f * H, 0.066f * H * b},
                c.skin);
        AddPart(fore, P::Sphere, {0, -kForearm * H, 0}, {0.07f * H, 0.07f * H, 0.07f * H}, c.skin);
    }
    // The end of the forearm, in the forearm's frame, valid for either arm. BuildWeapon places
    // things by it and Bones hangs the upright items from it, so it is set before either runs.
    m_handLocal = {0, -kForearm * H, 0};
    // Legs, or a robe.
    if (m_look.floating) {
        // A floating figure has no leg parts at all. The cone ends 0.43 below the hips, and as
        // Bones lifts the figure by 0.12, that is 0.5 + 0.12 - 0.43 = 0.19 of its height above the
        // ground.
        AddPart(kPelvis, P::Cone, {0, -0.2f * H, 0}, {0.34f * H * b, 0.46f * H, 0.3f * H * b}, c.bottom, {180, 0, 0});
    } else {
        for (int side = 0; side < 2; ++side) {
            int leg = side == 0 ? kLegL : kLegR, shin = side == 0 ? kShinL : kShinR;
            AddPart(leg, P::Capsule, {0, -kThigh * 0.5f * H, 0}, {0.1f * H * b, kThigh * 0.5f * H + 0.02f * H, 0.1f * H * b},
                    c.bottom);
            AddPart(shin, P::Capsule, {0, -kShin * 0.5f * H, 0}, {0.085f * H * b, kShin * 0.5f * H, 0.085f * H * b},
                    Shade(c.bottom, 0.9f));
            // Under a robe the hem reaches the ground; a shoe would only poke out of it in a stride.
            if (!m_look.skirt)
                AddPart(shin, P::Box, {0, -kShin * H - 0.005f * H, 0.03f * H}, {0.08f * H * b, 0.05f * H, 0.15f * H},
                        c.shoes);
        }
        // The robe's apex sits under the chest so it is already wide at the knees and wider than
        // a stride at the hem: a leg stepping forward stays inside it.
        if (m_look.skirt)
            AddPart(kPelvis, P::Cone, {0, -0.14f * H, 0}, {0.52f * H * b, 0.72f * H, 0.46f * H * b}, c.bottom);
    }
    if (m_look.wings)
        for (int side = 0; side < 2; ++side) {
            float sx = side == 0 ? -1.0f : 1.0f;
            // Two feathered layers, swept up and back.
            AddPart(side == 0 ? kWingL : kWingR, P::Box, {sx * 0.19f * H, 0.07f * H, 0},
                    {0.38f * H, 0.13f * H, 0.018f * H}, c.accent, {0, 0, sx * 18});
            AddPart(side == 0 ? kWingL : kWingR, P::Box, {sx * 0.17f * H, -0.04f * H, -0.01f * H},
                    {0.3f * H, 0.11f * H, 0.016f * H}, Shade(c.accent, 0.88f), {0, 0, sx * 4});
            AddPart(side == 0 ? kWingL : kWingR, P::Box, {sx * 0.13f * H, -0.13f * H, -0.02f * H},
                    {0.2f * H, 0.09f * H, 0.014f * H}, Shade(c.accent, 0.78f), {0, 0, -sx * 12});
        }
    if (m_look.tail)
        AddPart(kTail, P::Capsule, {0, -0.2f * H, 0}, {0.06f * H * b, 0.22f * H, 0.06f * H * b}, c.bottom);
    // Comes last, so that the weapon and offhand parts lie together at the end of the list.
    BuildWeapon();
}

void Figure::BuildWeapon() {
    // Where the held things begin. Submit stops at this index when the weapon is hidden, so a body
    // part added after this call would vanish with it.
    m_weaponFirst = m_parts.size();
    const float H = m_look.height;
    const FigureColors& c = m_look.colors;
    using P = PrimitiveType;
    const Vector3 hand = m_handLocal;
    // Blades point forward from the hand, tilted a little up.
    auto forward = [&](int bone, float from, float len, float w, float th, Color col, PrimitiveType type = P::Box) {
        // `from` and `len` are measured from the hand along this direction; a negative `from`
        // reaches behind the hand. WeaponTip repeats the 25 degrees, so the two have to change
        // together.
        Vector3 dir{0, std::sin(25 * kDeg2Rad), std::cos(25 * kDeg2Rad)};
        Vector3 center = hand + dir * (from + len * 0.5f);
        Vector3 scale = type == P::Box ? Vector3{w, th, len} : Vector3{w, len, w};
        // A box has its length along z and the other shapes along y. That is why a box is turned
        // by 25 degrees and the others by 90 - 25 = 65 to lie along the same line. `th` is used
        // for boxes only.
        Vector3 euler = type == P::Box ? Vector3{-25, 0, 0} : Vector3{65, 0, 0};
        AddPart(bone, type, center, scale, col, euler);
    };
    switch (m_look.weapon) {
        case FigureWeapon::None: break;
        case FigureWeapon::Sword:
        case FigureWeapon::Greatsword: {
            bool great = m_look.weapon == FigureWeapon::Greatsword;
            // Grip from -0.06 to 0.06 of the height, guard from 0.05 to 0.08, blade from 0.07 to
            // 0.57, or to 0.77 for a greatsword. The pieces overlap by 0.01 so no gap shows
            // between them.
            forward(kForeR, -0.06f * H, 0.12f * H, 0.035f * H, 0.035f * H, c.handle);
            forward(kForeR, 0.05f * H, 0.03f * H, (great ? 0.22f : 0.16f) * H, 0.035f * H, c.accent);
            forward(kForeR, 0.07f * H, (great ? 0.7f : 0.5f) * H, (great ? 0.075f : 0.05f) * H, 0.014f * H, c.weapon);
            break;
        }
        case FigureWeapon::Axe:
            forward(kForeR, -0.1f * H, 0.55f * H, 0.04f * H, 0, c.handle, P::Cylinder);
            forward(kForeR, 0.32f * H, 0.12f * H, 0.025f * H, 0.18f * H, c.weapon);
            break;
        case FigureWeapon::Hammer:
            forward(kForeR, -0.1f * H, 0.5f * H, 0.04f * H, 0, c.handle, P::Cylinder);
            forward(kForeR, 0.32f * H, 0.14f * H, 0.22f * H, 0.14f * H, c.weapon);
            break;
        case FigureWeapon::Spear:
            // The shaft runs from 0.45 behind the hand to 0.65 in front of it, and the point
            // starts exactly where it ends.
            forward(kForeR, -0.45f * H, 1.1f * H, 0.035f * H, 0, c.handle, P::Cylinder);
            forward(kForeR, 0.65f * H, 0.16f * H, 0.07f * H, 0, c.weapon, P::Cone);
            break;
        case FigureWeapon::Dagger:
        case FigureWeapon::Daggers:
            // The right hand comes first, so that a single dagger can leave the loop after it.
            for (int bone : {kForeR, kForeL}) {
                forward(bone, -0.04f * H, 0.08f * H, 0.03f * H, 0.03f * H, c.handle);
                forward(bone, 0.04f * H, 0.22f * H, 0.04f * H, 0.012f * H, c.weapon);
                if (m_look.weapon == FigureWeapon::Dagger) break;
            }
            break;
        case FigureWeapon::Claws:
            for (int bone : {kForeR, kForeL})
                for (float sx : {-1.0f, 0.0f, 1.0f}) {
                    // The same direction as in `forward`, with the three claws set side by side
                    // 0.025 of the height apart.
                    Vector3 dir{0, std::sin(25 * kDeg2Rad), std::cos(25 * kDeg2Rad)};
                    AddPart(bone, P::Cone, hand + dir * 0.09f * H + Vector3{sx * 0.025f * H, 0, 0},
                            {0.022f * H, 0.16f * H, 0.022f * H}, c.weapon, {65, 0, 0});
                }
            break;
        case FigureWeapon::Gun:
            forward(kForeR, -0.14f * H, 0.16f * H, 0.05f * H, 0.07f * H, c.handle);  // the stock
            forward(kForeR, 0.02f * H, 0.5f * H, 0.035f * H, 0, c.weapon, P::Cylinder);
            break;
        case FigureWeapon::Wand:
            forward(kForeR, -0.02f * H, 0.3f * H, 0.025f * H, 0, c.handle, P::Cylinder);
            forward(kForeR, 0.3f * H, 0.05f * H, 0.06f * H, 0, c.accent, P::Sphere);
            break;
        case FigureWeapon::Staff:
            // Upright in the hand, whatever the forearm does.
            AddPart(kUprightR, P::Cylinder, {0, 0.15f * H, 0.03f * H}, {0.04f * H, 1.1f * H, 0.04f * H}, c.handle);
            // Pose uses the same 0.74 and 0.03 to put the glow in this orb. Moving it here means
            // moving it there.
            AddPart(kUprightR, P::Sphere, {0, 0.74f * H, 0.03f * H}, {0.12f * H, 0.12f * H, 0.12f * H}, c.accent);
            AddPart(kUprightR, P::Cone, {0, 0.66f * H, 0.03f * H}, {0.1f * H, 0.08f * H, 0.1f * H}, c.handle,
                    {180, 0, 0});
            break;
        case FigureWeapon::Scythe:
            AddPart(kUprightR, P::Cylinder, {0, 0.2f * H, 0.03f * H}, {0.04f * H, 1.2f * H, 0.04f * H}, c.handle);
            AddPart(kUprightR, P::Box, {0, 0.74f * H, 0.22f * H}, {0.02f * H, 0.07f * H, 0.42f * H}, c.weapon,
                    {20, 0, 0});
            break;
        case FigureWeapon::Bow:
            // Held in the left hand and kept upright like a staff, so the arm can rise to aim
            // without tipping the bow.
            AddPart(kUprightL, P::Box, {0, 0.0f, 0.02f * H}, {0.03f * H, 0.14f * H, 0.03f * H}, c.handle);
            AddPart(kUprightL, P::Box, {0, 0.2f * H, -0.02f * H}, {0.025f * H, 0.3f * H, 0.025f * H}, c.handle,
                    {-18, 0, 0});
            AddPart(kUprightL, P::Box, {0, -0.2f * H, -0.02f * H}, {0.025f * H, 0.3f * H, 0.025f * H}, c.handle,
                    {18, 0, 0});
            AddPart(kUprightL, P::Box, {0, 0, -0.07f * H}, {0.006f * H, 0.66f * H, 0.006f * H}, c.weapon);
            break;
    }
    switch (m_look.offhand) {
        case FigureOffhand::None: break;
        case FigureOffhand::Shield:
            // Placed along the forearm rather than at the hand, and turned 90 degrees so that the
            // disc's flat side faces outwards.
            AddPart(kForeL, P::Cylinder, {-0.05f * H, -0.09f * H, 0.02f * H}, {0.3f * H, 0.03f * H, 0.3f * H},
                    c.accent, {0, 0, 90});
            AddPart(kForeL, P::Sphere, {-0.067f * H, -0.09f * H, 0.02f * H}, {0.02f * H, 0.08f * H, 0.08f * H},
                    c.weapon);
            break;
        case FigureOffhand::Book:
            AddPart(kForeL, P::Box, hand + Vector3{0, 0, 0.06f * H}, {0.14f * H, 0.04f * H, 0.18f * H}, c.accent);
            break;
        case FigureOffhand::Flask:
            AddPart(kForeL, P::Sphere, hand + Vector3{0, 0.02f * H, 0.06f * H}, {0.09f * H, 0.09f * H, 0.09f * H},
                    c.accent);
            AddPart(kForeL, P::Cylinder, hand + Vector3{0, 0.08f * H, 0.06f * H}, {0.03f * H, 0.06f * H, 0.03f * H},
                    c.handle);
            break;
        case FigureOffhand::Orb:
            AddPart(kUprightL, P::Sphere, {0, 0.1f * H, 0.04f * H}, {0.1f * H, 0.1f * H, 0.1f * H}, c.accent);
            break;
    }
}

namespace quad {
// The joints meet the ground when standing: the body at 0.72 with the leg joints 0.1 below it
// gives 0.62, which is the upper leg's 0.32 plus the lower leg's 0.3.
constexpr float kBody = 0.72f, kLegX = 0.16f, kLegZ = 0.36f, kLegTop = -0.1f, kUpper = 0.32f, kLower = 0.3f;
}  // namespace quad

void Figure::BuildQuadruped() {
    using namespace quad;
    const float H = m_look.height, b = m_look.bulk, hs = m_look.head;
    const FigureColors& c = m_look.colors;
    using P = PrimitiveType;
    // Turned by 90 degrees, so the capsule's y scale runs along the body. The neck and both trunk
    // pieces belong to the same bone, so the trunk does not bend.
    AddPart(kChest, P::Capsule, {0, 0, 0}, {0.46f * H * b, 0.56f * H, 0.4f * H * b}, c.top, {90, 0, 0});
    AddPart(kChest, P::Capsule, {0, -0.06f * H, 0.02f * H}, {0.38f * H * b, 0.46f * H, 0.3f * H * b}, c.bottom,
            {90, 0, 0});
    if (m_look.shell)
        AddPart(kChest, P::Sphere, {0, 0.08f * H, 0}, {0.78f * H * b, 0.52f * H, 1.2f * H}, c.accent);
    // Neck and head.
    AddPart(kChest, P::Capsule, {0, 0.12f * H, 0.42f * H}, {0.2f * H * b, 0.16f * H, 0.2f * H * b}, c.top, {-40, 0, 0});
    const float hd = 0.3f * H * hs;
    AddPart(kHead, P::Box, {0, 0.06f * H * hs, 0.1f * H * hs}, {0.9f * hd, 0.85f * hd, hd}, c.skin);
    AddPart(kHead, P::Box, {0, -0.01f * H * hs, 0.3f * H * hs}, {0.55f * hd, 0.45f * hd, 0.6f * hd}, c.bottom);
    AddPart(kHead, P::Sphere, {0, 0.0f, 0.39f * H * hs}, {0.2f * hd, 0.16f * hd, 0.12f * hd}, c.eyes);  // nose
    for (float sx : {-1.0f, 1.0f}) {
        AddPart(kHead, P::Sphere, {sx * 0.26f * hd, 0.22f * H * hs * 0.55f, 0.26f * H * hs},
                {0.16f * hd, 0.16f * hd, 0.1f * hd}, c.eyes, {}, m_look.glow ? (uint32_t)kDrawUnlit : 0u);
        if (m_look.ears)
            AddPart(kHead, P::Cone, {sx * 0.28f * hd, 0.55f * hd, 0.02f * H}, {0.25f * hd, 0.4f * hd, 0.15f * hd},
                    c.skin, {0, 0, -sx * 15});
        if (m_look.headwear == FigureHeadwear::Horns)
            AddPart(kHead, P::Cone, {sx * 0.3f * hd, 0.6f * hd, -0.05f * H}, {0.16f * hd, 0.6f * hd, 0.16f * hd},
                    c.accent, {-35, 0, -sx * 20});
    }
    // Legs.
    const int uppers[4] = {kLegL, kLegR, kBackL, kBackR}, lowers[4] = {kShinL, kShinR, kBackShinL, kBackShinR};
    // uppers and lowers are in the order front left, front right, back left, back right, the same
    // as in Bones.
    for (int i = 0; i < 4; ++i) {
        AddPart(uppers[i], P::Capsule, {0, -kUpper * 0.5f * H, 0}, {0.13f * H * b, kUpper * 0.5f * H + 0.03f * H, 0.14f * H * b},
                c.top);
        AddPart(lowers[i], P::Capsule, {0, -kLower * 0.5f * H, 0}, {0.1f * H * b, kLower * 0.5f * H, 0.1f * H * b},
                Shade(c.top, 0.92f));
        AddPart(lowers[i], P::Box, {0, -kLower * H, 0.03f * H}, {0.13f * H * b, 0.05f * H, 0.17f * H * b}, c.shoes);
    }
    if (m_look.tail)
        AddPart(kTail, P::Capsule, {0, -0.22f * H, 0}, {0.08f * H * b, 0.24f * H, 0.08f * H * b}, c.top);
    if (m_look.wings)
        for (int side = 0; side < 2; ++side) {
            float sx = side == 0 ? -1.0f : 1.0f;
            AddPart(side == 0 ? kWingL : kWingR, P::Box, {sx * 0.34f * H, 0, -0.05f * H}, {0.68f * H, 0.025f * H, 0.36f * H},
                    c.accent);
            AddPart(side == 0 ? kWingL : kWingR, P::Box, {sx * 0.6f * H, 0, -0.24f * H},
                    {0.26f * H, 0.02f * H, 0.34f * H}, Shade(c.accent, 0.85f), {0, sx * 30, 0});
        }
    m_handLocal = {0, 0, 0.42f * H * hs};  // the mouth, in the head's frame
}

void Figure::BuildBlob() {
    const float H = m_look.height, b = m_look.bulk;
    const FigureColors& c = m_look.colors;
    using P = PrimitiveType;
    // Body and face all sit on the chest bone, which Bones scales for the squash, so eyes and cap
    // stay in place on the body as it flattens. Heights are counted from the ground.
    AddPart(kChest, P::Sphere, {0, 0.47f * H, 0}, {0.95f * H * b, 0.94f * H, 0.95f * H * b}, c.top);
    AddPart(kChest, P::Sphere, {0, 0.26f * H, 0.05f * H}, {0.8f * H * b, 0.5f * H, 0.82f * H * b}, c.bottom);
    for (float sx : {-1.0f, 1.0f}) {
        AddPart(kChest, P::Sphere, {sx * 0.16f * H * b, 0.62f * H, 0.39f * H * b}, {0.17f * H, 0.2f * H, 0.1f * H},
                Color{0.96f, 0.96f, 0.94f, 1});
        // The pupil lies a little further out than the white, or it would be hidden inside it.
        AddPart(kChest, P::Sphere, {sx * 0.16f * H * b, 0.62f * H, 0.44f * H * b}, {0.08f * H, 0.1f * H, 0.05f * H},
                c.eyes, {}, m_look.glow ? (uint32_t)kDrawUnlit : 0u);
    }
    if (m_look.shell)
        AddPart(kChest, P::Sphere, {0, 0.78f * H, -0.22f * H}, {0.75f * H * b, 0.7f * H, 0.7f * H * b}, c.accent);
    if (m_look.headwear == FigureHeadwear::Cap)
        AddPart(kChest, P::Sphere, {0, 0.92f * H, 0}, {1.1f * H * b, 0.36f * H, 1.1f * H * b}, c.accent);
    if (m_look.headwear == FigureHeadwear::Horns || m_look.ears)
        for (float sx : {-1.0f, 1.0f})
            AddPart(kChest, P::Cone, {sx * 0.22f * H * b, 0.95f * H, 0}, {0.12f * H, 0.3f * H, 0.12f * H}, c.accent,
                    {0, 0, -sx * 25});
    for (int i = 0; i < m_look.tentacles; ++i) {
        // Spread evenly round the rim: four of them stand at 0, 90, 180 and 270 degrees. With
        // none, the loop does not run and nothing is divided by zero.
        float a = (float)i / m_look.tentacles * 360;
        // Tentacles hang from the body's rim, turned outwards.
        Matrix4x4 m = Mul(Mul(RotY(a), T(0, 0.15f * H, 0.36f * H * b)), RotX(55));
        // Composed by hand instead of through AddPart, since the turn round the body has to be
        // applied after the step out to the rim.
        Matrix4x4 local = Mul(m, Matrix4x4::TRS({0, -0.18f * H, 0}, {}, {0.09f * H, 0.22f * H, 0.09f * H}));
        m_parts.push_back({kTail, Mesh::Primitive(P::Capsule).get(), local, Shade(c.top, 0.9f), 0});
    }
    m_handLocal = {0, 0.6f * H, 0.5f * H};
}

// Fills a matrix per bone that takes points of the bone's frame to the world. Parents are computed
// before the bones that hang from them, so the order of the assignments matters. Parts, hand,
// weapon and head positions all go through here and so agree with what is drawn.
void Figure::Bones(const FigurePose& p, std::array<Matrix4x4, kBoneCount>& B) const {
    const float H = m_look.height, b = m_look.bulk;
    // Bob and lunge move the whole figure in its object's frame, so they turn and scale with the
    // object.
    Matrix4x4 root = Mul(ObjectMatrix(transform()), T(0, p.bob * H, p.lunge * H));
    if (m_look.floating) root = Mul(root, T(0, 0.12f * H, 0));
    // Bones that a body does not use get the root, so that no entry is left without a matrix.
    for (auto& m : B) m = root;
    switch (m_look.body) {
        case FigureBody::Humanoid: {
            using namespace hum;
            // A body turned about its feet would lie with half its thickness in the ground, so it
            // is raised as it turns: by 0.08 of the height times the bulk when it lies flat.
            if (p.fall > 0.01f) root = Mul(Mul(root, T(0, 0.08f * H * b * std::sin(p.fall * kDeg2Rad), 0)), RotX(-p.fall));
            B[kRoot] = root;
            B[kPelvis] = Mul(root, T(0, kHip * H, 0));
            // Twist and lean start at the chest and leave the pelvis alone, so head, arms and
            // wings follow them while the legs keep their stance.
            B[kChest] = Mul(Mul(B[kPelvis], RotY(p.twist)), RotX(p.lean));
            B[kHead] = Mul(Mul(Mul(B[kChest], T(0, kNeck * H, 0)), RotY(p.headYaw)), RotX(p.headPitch));
            // The roll has opposite signs on the two sides, so a positive value spreads both arms
            // outwards. The wings are mirrored in the same way, and a positive value lifts both.
            B[kArmL] = Mul(Mul(Mul(B[kChest], T(-kShoulderX * H * b, kShoulderY * H, 0)), RotZ(-p.armRoll[0])),
                           RotX(-p.armPitch[0]));
            B[kForeL] = Mul(Mul(B[kArmL], T(0, -kUpperArm * H, 0)), RotX(-p.elbow[0]));
            B[kArmR] = Mul(Mul(Mul(B[kChest], T(kShoulderX * H * b, kShoulderY * H, 0)), RotZ(p.armRoll[1])),
                           RotX(-p.armPitch[1]));
            B[kForeR] = Mul(Mul(B[kArmR], T(0, -kUpperArm * H, 0)), RotX(-p.elbow[1]));
            B[kLegL] = Mul(Mul(B[kPelvis], T(-kHipX * H * b, 0, 0)), RotX(-p.legPitch[0]));
            B[kShinL] = Mul(Mul(B[kLegL], T(0, -kThigh * H, 0)), RotX(p.knee[0]));
            B[kLegR] = Mul(Mul(B[kPelvis], T(kHipX * H * b, 0, 0)), RotX(-p.legPitch[1]));
            B[kShinR] = Mul(Mul(B[kLegR], T(0, -kThigh * H, 0)), RotX(p.knee[1]));
            B[kTail] = Mul(Mul(Mul(B[kPelvis], T(0, 0.02f * H, -0.08f * H * b)), RotY(p.tail)), RotX(60));
            B[kWingL] = Mul(Mul(Mul(B[kChest], T(-0.04f * H, 0.2f * H, -0.09f * H * b)), RotY(25)), RotZ(-p.wing));
            B[kWingR] = Mul(Mul(Mul(B[kChest], T(0.04f * H, 0.2f * H, -0.09f * H * b)), RotY(-25)), RotZ(p.wing));
            // Upright things in a hand keep the chest's orientation.
            for (int side = 0; side < 2; ++side) {
                const Matrix4x4& fore = B[side == 0 ? kForeL : kForeR];
                Vector3 h = fore.MultiplyPoint3x4(m_handLocal);
                // Takes the chest's axes and swaps in the hand's position: the item follows the
                // hand but not the turns of elbow and shoulder. Only the right one gets the
                // staff's tilt.
                Matrix4x4 m = B[kChest];
                m.m[12] = h.x;
                m.m[13] = h.y;
                m.m[14] = h.z;
                B[side == 0 ? kUprightL : kUprightR] = side == 0 ? m : Mul(m, RotX(p.staffTilt));
            }
            break;
        }
        case FigureBody::Quadruped: {
            using namespace quad;
            if (p.fall > 0.01f) root = Mul(Mul(root, T(0, 0.22f * H * b * std::sin(p.fall * kDeg2Rad), 0)), RotZ(p.fall));
            B[kRoot] = root;
            B[kChest] = Mul(Mul(root, T(0, kBody * H, 0)), RotX(p.lean));
            // The trunk is one piece, so the pelvis is the chest. All four legs hang from it too,
            // and a lean moves them with the body.
            B[kPelvis] = B[kChest];
            B[kHead] = Mul(Mul(Mul(B[kChest], T(0, 0.2f * H, 0.52f * H)), RotY(p.headYaw)), RotX(p.headPitch));
            const float legs[4][2] = {{-kLegX, kLegZ}, {kLegX, kLegZ}, {-kLegX, -kLegZ}, {kLegX, -kLegZ}};
            const int uppers[4] = {kLegL, kLegR, kBackL, kBackR}, lowers[4] = {kShinL, kShinR, kBackShinL, kBackShinR};
            const float pitch[4] = {p.legPitch[0], p.legPitch[1], p.backLeg[0], p.backLeg[1]};
            const float knee[4] = {p.knee[0], p.knee[1], p.backKnee[0], p.backKnee[1]};
            for (int i = 0; i < 4; ++i) {
                B[uppers[i]] = Mul(Mul(B[kChest], T(legs[i][0] * H * b, kLegTop * H, legs[i][1] * H)), RotX(-pitch[i]));
                B[lowers[i]] = Mul(Mul(B[uppers[i]], T(0, -kUpper * H, 0)), RotX(knee[i]));
            }
            B[kTail] = Mul(Mul(Mul(B[kChest], T(0, 0.06f * H, -0.52f * H)), RotY(p.tail)), RotX(105));
            B[kWingL] = Mul(Mul(B[kChest], T(-0.18f * H * b, 0.16f * H, 0.05f * H)), RotZ(-p.wing));
            B[kWingR] = Mul(Mul(B[kChest], T(0.18f * H * b, 0.16f * H, 0.05f * H)), RotZ(p.wing));
            break;
        }
        case FigureBody::Blob: {
            // Keeps the height factor between 0.3 and 1.6, so that a blended or extreme pose can't
            // flatten the body to nothing or turn it inside out.
            float sq = std::clamp(p.squash, -0.7f, 0.6f);
            B[kRoot] = root;
            Matrix4x4 body = Mul(root, RotX(p.lean * 0.5f));
            // What is lost in height goes into width: a squash of -0.62 gives 0.38 of the height
            // and about 1.28 of the width.
            B[kChest] = Mul(body, Matrix4x4::Scale({1 - 0.45f * sq, 1 + sq, 1 - 0.45f * sq}));
            // Derived from the squashed chest, so tentacles spread and flatten with the body while
            // `tail` turns them round it.
            B[kTail] = Mul(B[kChest], RotY(p.tail));
            break;
        }
    }
}

// ---- the packaged model ----

Matrix4x4 Figure::ModelMatrix() const {
    // Call only with a model. Read from the right: the model is turned, then lifted, then scaled,
    // then placed by its object, so `lift` is in the model's own units.
    const float s = m_model->ScaleFor(m_look.height);
    return Mul(Mul(ObjectMatrix(transform()), Matrix4x4::Scale({s, s, s})),
               Mul(T(0, m_model->lift, 0), RotY(m_model->turn)));
}

Vector3 Figure::OnBody(float up, float forward, float right) const {
    const Transform& t = transform();
    const float H = bodyHeight() * std::fabs(t.lossyScale().y);
    return t.position() + t.up() * (up * H) + t.forward() * (forward * H) + t.right() * (right * H);
}

// Before the object's own scale; callers that need world units multiply by that themselves, as
// OnBody and BarPoint do.
float Figure::bodyHeight() const {
    return m_model ? m_model->modelHeight * m_model->ScaleFor(m_look.height) : m_look.height;
}

float Figure::bodyRadius() const {
    if (!m_model) return m_look.height * (m_look.body == FigureBody::Quadruped ? 0.45f : 0.22f) * m_look.bulk;
    return m_model->modelRadius * m_model->ScaleFor(m_look.height);
}

namespace {
// The art set's skins are painted darker than the figures' flat colours: a little more
// light keeps them as readable under the same sun.
constexpr float kModelLight = 1.3f;
// A team colour with a negative red: the team parts of such an instance are cut-outs.
constexpr Color kNoTeam{-1, 0, 0, 1};

// Models have fewer clips than figures: walk and run share one, and hurt, sit and ready are shown
// as idle.
ModelClip ModelClipOf(FigureClip c) {
    switch (c) {
        case FigureClip::Walk:
        case FigureClip::Run: return ModelClip::Move;
        case FigureClip::Attack: return ModelClip::Attack;
        case FigureClip::Cast: return ModelClip::Skill;
        case FigureClip::Death: return ModelClip::Die;
        default: return ModelClip::Idle;
    }
}
}  // namespace

void Figure::SubmitModel(RenderQueue& q) {
    // Only the present state is used. The previous one and its weight are ignored, so fades do not
    // blend between a model's clips.
    const FigureAnimSample s = CurrentSample();
    const Model* model = m_model->Clip(ModelClipOf(ClipFor(s.state)));
    // A model without this clip draws no body; Submit still goes on to the shadow.
    if (!model) return;
    // A length from the animation source may be zero, in which case the first frame is shown.
    float u = s.length > 1e-4f ? s.time / s.length : 0;
    u = s.loop ? u - std::floor(u) : std::clamp(u, 0.0f, 1.0f);
    const Matrix4x4 world = ModelMatrix();
    const Color tc{m_model->tint.r * kModelLight, m_model->tint.g * kModelLight, m_model->tint.b * kModelLight, 1};
    const bool transparent = tint.a < 0.999f;
    for (const auto& mesh : model->meshes) {
        // A loop runs round all its frames back into the first; a clip played once ends on its last.
        const uint32_t n = mesh->frames;
        // With 10 frames, u = 0.95 in a loop gives 9.5: half way from frame 9 back to frame 0.
        // Played once it gives 0.95 * 9 = 8.55, between frames 8 and 9. The small 1e-3 keeps a
        // loop's position below n, so the frame index stays in range. A mesh needs at least one
        // frame.
        const float f = s.loop ? std::min(u * (float)n, (float)n - 1e-3f) : u * (float)(n - 1);
        const uint32_t a = std::min((uint32_t)f, n - 1);
        const uint32_t b = s.loop ? (a + 1) % n : std::min(a + 1, n - 1);
        // A texture brings its own colours, so the diffuse colour is left out there, though its
        // alpha still counts.
        Color c = mesh->texture ? Color::White() : mesh->diffuse;
        c = {c.r * tc.r * tint.r, c.g * tc.g * tint.g, c.b * tc.b * tint.b, mesh->diffuse.a * tint.a};
        const uint32_t flags = transparent || c.a < 0.999f ? (uint32_t)kDrawTransparent : 0u;
        q.AddMorph(mesh.get(), a, b, f - (float)a, world, c, m_model->teamParts ? m_model->team : kNoTeam, flags);
    }
}

// Works the pose out afresh from the present time, so it is right even when the figure has not
// been drawn. The price is a full set of bones per call, the same as for WeaponTip and HeadTop.
Vector3 Figure::HandPosition() const {
    if (m_model) return OnBody(0.55f, 0.3f, 0.12f);
    std::array<Matrix4x4, kBoneCount> B;
    Bones(CurrentPose(), B);
    // m_handLocal is stored in the frame of a different bone for each body: forearm, head or
    // chest. This choice has to match the Build method that set it, and Pose makes the same one.
    int bone = m_look.body == FigureBody::Humanoid ? kForeR : m_look.body == FigureBody::Quadruped ? kHead : kChest;
    return B[bone].MultiplyPoint3x4(m_handLocal);
}

Vector3 Figure::WeaponTip(int side) const {
    if (m_model) return OnBody(0.6f, 0.42f, side == 0 ? 0.18f : -0.18f);
    std::array<Matrix4x4, kBoneCount> B;
    Bones(CurrentPose(), B);
    if (m_look.body != FigureBody::Humanoid) return HandPosition();
    const float H = m_look.height;
    // Side 0 is the right hand. The left counts as armed only with a pair of daggers; an unarmed
    // hand gives the hand's own position.
    bool blade = side == 0 ? m_look.weapon != FigureWeapon::None && m_look.weapon != FigureWeapon::Bow
                           : m_look.weapon == FigureWeapon::Daggers;
    // Distance from the hand along the weapon. For a sword, whose blade runs from 0.07 to 0.57 of
    // the height, 0.42 is a point on the blade short of its end.
    float reach = !blade ? 0.0f
                  : m_look.weapon == FigureWeapon::Dagger || m_look.weapon == FigureWeapon::Daggers ? 0.17f * H
                  : m_look.weapon == FigureWeapon::Staff || m_look.weapon == FigureWeapon::Wand ? 0.2f * H
                                                                                               : 0.42f * H;
    Vector3 dir{0, std::sin(25 * kDeg2Rad), std::cos(25 * kDeg2Rad)};
    Vector3 hand = side == 0 ? m_handLocal : Vector3{-m_handLocal.x, m_handLocal.y, m_handLocal.z};
    return B[side == 0 ? kForeR : kForeL].MultiplyPoint3x4(hand + dir * reach);
}

Vector3 Figure::HeadTop() const {
    if (m_model) return OnBody(1, 0, 0);
    std::array<Matrix4x4, kBoneCount> B;
    Bones(CurrentPose(), B);
    const float H = m_look.height;
    switch (m_look.body) {
        // The same 0.19 times the head factor as in BuildHumanoid. Headwear is not counted.
        case FigureBody::Humanoid: return B[kHead].MultiplyPoint3x4({0, 0.19f * H * m_look.head, 0});
        case FigureBody::Quadruped: return B[kHead].MultiplyPoint3x4({0, 0.2f * H, 0});
        default: return B[kChest].MultiplyPoint3x4({0, H, 0});
    }
}

// Where to hang a bar over a body. `f` may be null, and then the given height is used alone. A
// model uses its own head top plus a fixed gap in world units, which `feet` and `height` do not
// affect.
Vector3 Figure::BarPoint(const Figure* f, Vector3 feet, float height) {
    constexpr float kOverHead = 0.3f;
    if (f && f->m_model) return f->HeadTop() + Vector3{0, kOverHead, 0};
    // Without its model a body may be measured shorter than the figure standing in for it:
    // the bar goes over whichever is taller.
    if (f) height = std::max(height, f->bodyHeight() * std::fabs(f->transform().lossyScale().y));
    return feet + Vector3{0, height, 0};
}

// Computed without posing, so it costs little, but it does not follow the pose: a new clip that
// reaches further needs more room here. The largest of the three scales is used for every side, so
// the box holds however the object is turned.
Bounds Figure::worldBounds() const {
    const Transform& t = transform();
    Vector3 s = t.lossyScale();
    float k = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    float H = m_look.height * k;
    float reach = m_look.body == FigureBody::Quadruped ? 1.0f : m_look.wings ? 0.9f : 0.7f;
    // Room for a figure lying down, a raised weapon and wings.
    return {t.position() + Vector3{0, H * 0.5f, 0}, Vector3{H * reach, H * 0.65f, H * reach}};
}

void Figure::Pose() {
    FigurePose pose = CurrentPose();
    std::array<Matrix4x4, kBoneCount> B;
    Bones(pose, B);
    // m_world runs parallel to m_parts. Submit indexes both with the same number, so it needs a
    // Pose after each Build.
    m_world.resize(m_parts.size());
    for (size_t i = 0; i < m_parts.size(); ++i) m_world[i] = Mul(B[m_parts[i].bone], m_parts[i].local);
    m_glow = pose.glow;
    if (m_glow > 0.01f) {
        // The glow sits at the hand, or at the mouth or front of a body without hands. A staff
        // glows at its orb instead, handled below.
        int bone = m_look.body == FigureBody::Humanoid ? kForeR : m_look.body == FigureBody::Quadruped ? kHead : kChest;
        m_glowAt = B[bone].MultiplyPoint3x4(m_handLocal);
        if (m_look.body == FigureBody::Humanoid && m_look.weapon == FigureWeapon::Staff)
            m_glowAt = B[kUprightR].MultiplyPoint3x4({0, 0.74f * m_look.height, 0.03f * m_look.height});
    }
}

// May run several times in one frame, for instance once per camera; the pose is computed the first
// time and reused. A drawing frame of 0 is never taken as already posed, since 0 is also the mark
// for an outdated pose.
void Figure::Submit(RenderQueue& q) {
    const unsigned long drawing = Renderer3D::drawingFrame();
    if (m_model) {
        SubmitModel(q);
    } else if (drawing == 0 || drawing != m_posedFor) {
        Pose();
        m_posedFor = drawing;
    }
    // White leaves colours as they are, so the multiplication is skipped for the common case.
    const bool tinted = !(tint == Color::White());
    // Decided from the figure's tint for all its parts at once, so fading the tint moves the whole
    // body to the blended pass.
    const uint32_t flags = tint.a < 0.999f ? (uint32_t)kDrawTransparent : 0u;
    const size_t drawn = showWeapon ? m_parts.size() : m_weaponFirst;
    for (size_t i = 0; i < drawn; ++i) {
        const Part& p = m_parts[i];
        Color c = tinted ? Color{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a} : p.color;
        q.AddMesh(p.mesh, m_world[i], c, nullptr, flags | p.flags);
    }
    if (m_look.shadow) {
        // A soft shadow on the ground under the figure (it stays flat while the body falls).
        const Transform& t = transform();
        // Lifted slightly, or the shadow would flicker against ground at the same depth. It starts
        // from the object's position rather than a bone, so hops and lunges leave it in place.
        Vector3 base = t.position() + Vector3{0, 0.03f, 0};
        Vector3 s = t.lossyScale();
        float k = std::max(std::fabs(s.x), std::fabs(s.z));
        float r = m_model ? bodyRadius() * k * 1.1f
                          : m_look.height * k *
                                (m_look.body == FigureBody::Quadruped ? 0.55f
                                 : m_look.body == FigureBody::Blob    ? 0.5f
                                                                      : 0.3f) *
                                m_look.bulk;
        Vector3 f = t.forward();
        f.y = 0;
        // The heading flattened onto the ground. An object that faces straight up or down has
        // none, and normalising a vector of almost no length would give garbage, so a fixed
        // direction stands in.
        f = f.SqrMagnitude() > 1e-6f ? f.Normalized() : Vector3::Forward();
        // A quarter turn in the ground plane: a heading of (0, 0, 1) gives (1, 0, 0).
        Vector3 rgt{f.z, 0, -f.x};
        float len = m_look.body == FigureBody::Quadruped && !m_model ? 1.8f : 1.0f;
        Vector3 a = f * (r * len), bb = rgt * r;
        // The corners go round the rectangle in order; crossing them would fold the quad.
        const Vector3 c[4] = {base - a - bb, base - a + bb, base + a + bb, base + a - bb};
        // The shadow fades along with the figure: 0.38 when solid, 0.19 at half transparency.
        q.AddQuad(c, {0, 0, 0, 0.38f * tint.a}, ShadowTexture(), kDrawTransparent | kDrawDecal);
    }
    // Drawn when the queue has no camera or its camera shows effects. m_glow stays 0 for a figure
    // with a model, so this never draws for those.
    if (m_glow > 0.01f && (!q.camera || q.camera->effects)) {
        Color g = m_look.colors.accent;
        // Grows as well as brightens: 0.35 of the height at a glow of 0.5, and 0.45 at 1.
        float size = m_look.height * (0.25f + 0.2f * m_glow);
        q.AddBillboard(m_glowAt, {size, size}, {g.r, g.g, g.b, m_glow * tint.a},
                       RenderAssets::Shape(EffectShape::Soft).get(), 0, kDrawTransparent | kDrawAdditive);
    }
}

// ---- template data ----

namespace {
// A named look comes first and the object's own keys are read over it, so a template can take a
// look and change only its height. Only data that is not an object throws; an unknown look or a
// bad value is logged with the object's path, and the figure is still made with what remains.
void ReadFigure(Object& obj, JsonValue d) {
    if (!d.IsObject()) throw std::runtime_error("\"figure\" is not an object");
    FigureLook look;
    if (d.Has("look")) {
        std::string name = d.Get("look").Str();
        if (!Resources::IsSafeName(name) || !FigureLook::Named(name, look))
            LogWarning(obj.Path() + ": figure look \"" + name + "\" is not in Looks/Figures");
    }
    std::vector<std::string> problems;
    look.Read(d, problems);
    for (auto& p : problems) LogWarning(obj.Path() + ": figure: " + p);
    // Added after the look is complete, because the constructor builds the parts from it at once.
    obj.AddComponent<Figure>(look);
}

// Registers the reader while static objects are initialised, before main. A later call to
// RegisterReader does no harm.
const bool g_reader = [] {
    Figure::RegisterReader();
    return true;
}();
}  // namespace

void Figure::RegisterReader() {
    // Keeps a second call from registering again, as both the initialiser above and other code may
    // call this.
    static bool done = false;
    if (done) return;
    done = true;
    Templates::RegisterComponentReader("figure", ReadFigure);
}

}  // namespace engine
