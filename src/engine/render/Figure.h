#pragma once
// Figures: the characters' placeholder art, articulated bodies built from primitives and
// posed by code. A look (body plan, sizes, colours, headwear, weapon) comes from template
// data; each animation state is drawn by a procedural clip (idle, ready, walk, run, attack,
// cast, hurt, death, sit; ready is the guard stance of a fighter) chosen from the state's name, and cross-fades blend the two poses.
//
// The pose follows the object's animator when the world library is linked (it installs an
// animation source); otherwise, or with no animator on the object, Play() sets the state
// and the figure's own clock (scaled time) runs it.
//
// The figure stands on its object's origin, facing its forward (+z).
//
// Template data, "components": {"figure": {
//   "look": "Warrior",               a look of assets/Looks/Figures.json, then overrides:
//   "body": "humanoid"|"quadruped"|"blob",
//   "height": 1.8, "bulk": 1, "head": 1,          world units; width and head factors
//   "colors": {"skin", "hair", "top", "bottom", "shoes", "accent", "weapon", "handle",
//              "eyes"},                           [r,g,b] or "#rrggbb"
//   "weapon": "none"|"sword"|"greatsword"|"axe"|"spear"|"bow"|"staff"|"wand"|"dagger"|
//             "daggers"|"scythe"|"hammer"|"claws",
//   "offhand": "none"|"shield"|"book"|"flask"|"orb",
//   "headwear": "none"|"hood"|"wizard"|"helmet"|"horns"|"crown"|"cap"|"halo",
//   "hair": "none"|"short"|"long",
//   "skirt": false, "float": false, "wings": false, "tail": false, "shell": false,
//   "ears": false, "tentacles": 0, "glow": false,      glow: the eyes shine (unlit)
//   "clips": {"<state name>": "idle"|"ready"|"walk"|"run"|"attack"|"cast"|"hurt"|"death"|"sit"},
//   "shadow": true}}
// A bad value is a log line and keeps the look's value. A look of the library may start
// from another one ("base": "Warrior") and change some of it.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Renderer3D.h"
#include "engine/resources/Json.h"

namespace engine {

enum class FigureBody { Humanoid, Quadruped, Blob };
enum class FigureClip { Idle, Walk, Run, Attack, Cast, Hurt, Death, Sit, Ready };
enum class FigureWeapon { None, Sword, Greatsword, Axe, Spear, Bow, Staff, Wand, Dagger, Daggers, Scythe, Hammer, Claws, Gun };
enum class FigureOffhand { None, Shield, Book, Flask, Orb };
enum class FigureHeadwear { None, Hood, Wizard, Helmet, Horns, Crown, Cap, Halo };
enum class FigureHair { None, Short, Long };

struct FigureColors {
    Color skin{0.93f, 0.76f, 0.62f, 1};
    Color hair{0.35f, 0.22f, 0.12f, 1};
    Color top{0.45f, 0.48f, 0.55f, 1};
    Color bottom{0.32f, 0.3f, 0.34f, 1};
    Color shoes{0.28f, 0.2f, 0.14f, 1};
    Color accent{0.8f, 0.68f, 0.3f, 1};
    Color weapon{0.78f, 0.8f, 0.84f, 1};
    Color handle{0.42f, 0.28f, 0.16f, 1};
    Color eyes{0.1f, 0.08f, 0.08f, 1};
};

struct FigureLook {
    FigureBody body = FigureBody::Humanoid;
    float height = 1.8f;  // world units: feet to the top of the head (quadrupeds: of the back)
    float bulk = 1;
    float head = 1;
    FigureColors colors;
    FigureWeapon weapon = FigureWeapon::None;
    FigureOffhand offhand = FigureOffhand::None;
    FigureHeadwear headwear = FigureHeadwear::None;
    FigureHair hair = FigureHair::Short;
    bool skirt = false, floating = false, wings = false, tail = false, shell = false, ears = false, glow = false;
    int tentacles = 0;
    bool shadow = true;
    std::vector<std::pair<std::string, FigureClip>> clips;  // state name -> clip
    // The row of Looks/Models drawn instead of the primitives when the art set is installed
    // (a named look's own name unless the data says "model"); empty: always primitives.
    std::string model;

    // Reads look data over this look (the keys of the template's "figure" but "look").
    // Bad values are skipped; their messages are appended to `problems`.
    void Read(JsonValue data, std::vector<std::string>& problems);
    // A named look of assets/Looks/Figures.json; false when there is none.
    static bool Named(std::string_view name, FigureLook& out);
    // Drops the cached look library (tests with their own asset folder).
    static void ClearLibrary();
};

// Joint angles in degrees; lengths are fractions of the figure's height.
struct FigurePose {
    float bob = 0;        // raise of the whole body
    float lunge = 0;      // forward shift of the whole body
    float lean = 0;       // torso pitch, forward positive
    float twist = 0;      // torso yaw, to the right positive
    float headPitch = 0;  // down positive
    float headYaw = 0;
    std::array<float, 2> armPitch{0, 0};  // left, right: forward positive
    std::array<float, 2> armRoll{0, 0};   // outward positive
    std::array<float, 2> elbow{0, 0};     // bend, forward positive
    std::array<float, 2> legPitch{0, 0};  // forward positive (quadrupeds: front legs)
    std::array<float, 2> knee{0, 0};      // bend, backward positive
    std::array<float, 2> backLeg{0, 0};   // quadrupeds: hind legs
    std::array<float, 2> backKnee{0, 0};
    float fall = 0;     // the whole body tips over backwards (humanoids) or onto its side, 0..90
    float squash = 0;   // blobs: height change, -0.5..0.5
    float wing = 0;     // wing flap
    float tail = 0;     // tail swing
    float glow = 0;     // a light at the casting hand, 0..1
    float staffTilt = 0;  // forward tilt of an upright staff in the hand

    static FigurePose Blend(const FigurePose& a, const FigurePose& b, float wb);
};

// The animation state a figure shows: its state, and the one it fades from.
struct FigureAnimSample {
    std::string_view state;
    float time = 0;       // seconds into the state
    float length = 1;     // seconds of the state's clip
    bool loop = true;
    std::string_view previous;  // empty: no cross-fade
    float previousTime = 0, previousLength = 1;
    bool previousLoop = true;
    float weight = 1;  // of the current state's pose
};

class ModelLook;

class Figure : public Renderable {
public:
    Figure();
    explicit Figure(const FigureLook& look);

    void SetLook(const FigureLook& look);
    const FigureLook& look() const { return m_look; }

    // The figure's own state (used when no animator drives it): starts `state` now,
    // cross-fading from the current one over `fade` seconds.
    void Play(std::string_view state, float fade = 0.15f, float length = -1, bool loop = true);
    // Sets the own state's time directly (tests, previews).
    void SetStateTime(float seconds);
    const std::string& ownState() const { return m_state; }

    Color tint = Color::White();  // multiplies every colour (a hit flash, a fade)

    // Where the pose comes from: the animator of the object when one exists. The world
    // library installs this; returns false when the object has no usable animator.
    using AnimSource = bool (*)(const Object& obj, FigureAnimSample& out);
    static void SetAnimationSource(AnimSource source);
    FigureAnimSample CurrentSample() const;
    FigurePose CurrentPose() const;

    // Which clip a state name plays: the look's table first, then words in the name
    // ("Attack2" attacks, "Die" dies, "Skill" casts, "Move" runs); idle otherwise.
    FigureClip ClipFor(std::string_view state) const;
    static FigureClip ClipByName(std::string_view name);
    static bool ParseClip(std::string_view word, FigureClip& out);
    // The pose of a clip at a time (seconds; `length` for clips that play once).
    static FigurePose Evaluate(FigureClip clip, const FigureLook& look, float time, float length, bool loop);

    // The world position of the weapon hand (effects start there) and of the head top.
    Vector3 HandPosition() const;
    // The far end of the weapon in the right hand (side 0) or the left (side 1): where a
    // blade trail is drawn from. The hand itself when the side holds no blade.
    Vector3 WeaponTip(int side) const;
    // Whether the weapon and off-hand item are drawn (sheathed in cities).
    bool showWeapon = true;
    Vector3 HeadTop() const;

    Bounds worldBounds() const override;
    void Submit(RenderQueue& queue) override;
    bool isTransparent() const override { return tint.a < 0.999f; }
    // A marker stands for the body on map views (the game sets it with the marker), so
    // cameras that draw no bodies leave it out.
    bool markedOnMaps = false;
    bool isMarkedBody() const override { return markedOnMaps; }

    // Parts drawn per figure (for benchmarks and tests).
    size_t partCount() const { return m_parts.size(); }
    // The packaged model drawn instead of the parts; null when there is none.
    const ModelLook* modelLook() const { return m_model; }
    // World units of the model's footprint radius and height (the look's height and a third
    // of it without a model).
    float bodyRadius() const;
    float bodyHeight() const;
    // Where a health bar sits: a little over the model's head where the art set draws one
    // (a dragon stands taller than its body, an imp shorter), else `height` over `feet`, or
    // the figure's own height when that is taller.
    static Vector3 BarPoint(const Figure* figure, Vector3 feet, float height);

    // Registers the "figure" template component reader (once).
    static void RegisterReader();

private:
    struct Part {
        int bone;
        const Mesh* mesh;
        Matrix4x4 local;
        Color color;
        uint32_t flags;
    };
    enum Bone { kRoot, kPelvis, kChest, kHead, kArmL, kForeL, kArmR, kForeR, kLegL, kShinL, kLegR, kShinR,
                kBackL, kBackShinL, kBackR, kBackShinR, kTail, kWingL, kWingR, kUprightL, kUprightR, kBoneCount };
    void Build();
    void AddPart(int bone, PrimitiveType type, Vector3 pos, Vector3 scale, Color c, Vector3 euler = {},
                 uint32_t flags = 0);
    void BuildHumanoid();
    void BuildQuadruped();
    void BuildBlob();
    void BuildWeapon();
    void Bones(const FigurePose& p, std::array<Matrix4x4, kBoneCount>& out) const;
    // Poses the figure: every part's world matrix and the glow.
    void Pose();
    void SubmitModel(RenderQueue& q);
    // The model's matrix: the object's, scaled, raised onto the ground and turned.
    Matrix4x4 ModelMatrix() const;
    Vector3 OnBody(float up, float forward, float right) const;  // in look heights

    FigureLook m_look;
    const ModelLook* m_model = nullptr;
    std::vector<Part> m_parts;
    size_t m_weaponFirst = 0;  // parts from here on are the weapon and off-hand item
    Vector3 m_handLocal;  // in the right forearm's frame
    std::string m_state = "Idle";
    double m_stateStart = 0;
    float m_stateLength = -1;
    bool m_stateLoop = true;
    std::string m_prevState;
    double m_prevStart = 0;
    float m_prevLength = -1;
    bool m_prevLoop = true;
    float m_fade = 0;
    double m_fadeStart = 0;
    // The pose of the frame being drawn, kept for its later cameras (a minimap draws the
    // bodies without a marker again).
    unsigned long m_posedFor = 0;  // Renderer3D::drawingFrame() of m_world; 0: none
    std::vector<Matrix4x4> m_world;  // per part
    float m_glow = 0;
    Vector3 m_glowAt;
    // The last state ClipFor was asked for and its clip (the look's table may name it).
    mutable std::string m_clipState;
    mutable FigureClip m_clip = FigureClip::Idle;
    mutable bool m_clipKept = false;
};

}  // namespace engine
