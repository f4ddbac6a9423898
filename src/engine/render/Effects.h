#pragma once
// Effects of the 3D scene: particle bursts and emitters, trails behind moving things,
// ground decals, billboards and the outline highlighter. All of them are blended and drawn
// after the solid scene; particles and trails move on scaled time (or unscaled time when
// asked: effects shown while the game is paused), once per frame before drawing. Their
// random numbers are their own, so effects never change the game's random sequences.
//
// Template data, "components":
//   "particles": {"preset": "fire"|"sparks"|"smoke"|"magic"|"burst"|"dust", "color": [...],
//                 "rate": 0, "burst": 20, "duration": -1, "lifetime", "speed", "spread",
//                 "gravity", "size": [start, end], "endColor", "shape", "additive",
//                 "radius", "unscaled": false, "playOnStart": true}
//   "trail":     {"time": 0.4, "width": 0.3, "endWidth": 0, "color": [...], "endColor"}
//   "decal":     {"size": 1, "aspect": 1, "color": [...], "shape": "circle", "texture"}
//   "billboard": {"size": [w, h], "color": [...], "shape": "soft", "texture", "upright"}
//   "outline":   {"width": 0.04}
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer3D.h"

namespace engine {

struct ParticleSettings {
    float lifetime = 0.8f;         // seconds
    float lifetimeRandom = 0.3f;   // a fraction either way
    float speed = 3;               // world units a second
    float speedRandom = 0.5f;      // a fraction either way
    Vector3 direction{0, 1, 0};    // in the emitter's frame
    float spread = 180;            // degrees around the direction (180: every way)
    float gravity = 0;             // units a second squared, downwards (negative rises)
    float drag = 0;                // speed lost a second, as a fraction
    float radius = 0;              // particles start within this sphere
    float startSize = 0.3f, endSize = 0.1f;
    Color startColor{1, 0.8f, 0.4f, 1};
    Color endColor{1, 0.3f, 0.1f, 0};
    EffectShape shape = EffectShape::Soft;
    std::shared_ptr<Texture> texture;  // instead of the shape
    bool additive = true;

    static ParticleSettings Fire(float width = 1);
    static ParticleSettings Sparks(Color c = {1, 0.85f, 0.4f, 1});
    static ParticleSettings Smoke();
    static ParticleSettings Magic(Color c = {0.5f, 0.7f, 1, 1});
    static ParticleSettings Burst(Color c = {1, 1, 1, 1});
    static ParticleSettings Dust();
};

class ParticleEmitter : public Renderable {
public:
    static constexpr size_t kMaxParticles = 4000;
    ~ParticleEmitter() override;

    ParticleSettings settings;
    float rate = 0;        // particles a second while emitting (0: bursts only)
    int burstCount = 0;    // particles at each Play
    float duration = -1;   // seconds of emission after Play; -1: until Stop
    bool useUnscaledTime = false;
    bool worldSpace = true;  // particles stay where they were emitted when the emitter moves

    // Starts emitting; the burst leaves at the next step (where the emitter is then).
    void Play();
    // Plays (stops) every emitter of an object and its children, inactive ones included
    // (an effect's template is played as a whole). Returns how many there were.
    static int PlayInChildren(Object& root);
    static int StopInChildren(Object& root, bool clear = false);
    void Stop();
    void Emit(int count);
    void Clear();
    bool isEmitting() const { return m_emitting; }
    // Emitting, or particles still alive.
    bool isAlive() const { return m_emitting || !m_motion.empty(); }
    size_t particleCount() const { return m_motion.size(); }
    void Seed(uint32_t seed) { m_rng = seed ? seed : 1; }

    Bounds worldBounds() const override;
    void Submit(RenderQueue& q) override;
    bool isTransparent() const override { return true; }
    bool needsSimulation() const override { return true; }
    bool isEffect() const override { return true; }
    void Simulate(float dt, float unscaledDt) override;
    // Advances by a time step (tests; Simulate calls it).
    void Step(float dt);

private:
    // A particle is its drawn record (its centre is its position, in the space particles are
    // kept in) and its motion, side by side at the same index, oldest first. A step moves
    // them and writes the records in the same pass, so drawing copies them as they are.
    struct Motion {
        Vector3 velocity;
        float age, life, size0, size1, spin;
    };
    float Random01();
    void Extend(Vector3 position);
    // The records' colours again when the settings' colours changed since they were written.
    void Recolor();
    std::vector<Motion> m_motion;
    std::vector<BillboardRecord> m_records;
    Color m_recordStart, m_recordEnd;  // the colours the records were written with
    // Where the particles of the emitter stepped after this one were last time: asked for
    // while this one steps, as emitters step in the same order frame after frame.
    struct Ahead {
        const void* motion = nullptr;
        const void* records = nullptr;
        size_t count = 0;
    } m_ahead;
    // The box of the particles' positions (in the space they are kept in), kept as they
    // move and are born, so culling does not walk them again for every camera.
    Vector3 m_lo, m_hi;
    bool m_emitting = false;
    float m_emitTime = 0, m_carry = 0;
    uint32_t m_rng = 0x9e3779b9u;
    bool m_burstPending = false;
};

// A ribbon behind its object: points live `time` seconds and the ribbon narrows and fades
// from the newest to the oldest. It faces the camera.
class Trail : public Renderable {
public:
    float time = 0.4f;
    float width = 0.3f, endWidth = 0;
    Color color{1, 1, 1, 0.8f};
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.08f;
    bool emitting = true;
    bool useUnscaledTime = false;
    bool additive = false;

    void Clear();
    size_t pointCount() const { return m_points.size(); }

    Bounds worldBounds() const override;
    void Submit(RenderQueue& q) override;
    bool isTransparent() const override { return true; }
    bool needsSimulation() const override { return true; }
    bool isEffect() const override { return true; }
    void Simulate(float dt, float unscaledDt) override;
    void Step(float dt);

private:
    struct Point {
        Vector3 position;
        float age;
    };
    std::deque<Point> m_points;
};

// A flat picture on the ground at its object, turned with the object's heading: `size` is
// half its length along the heading (a circle's radius), `aspect` its width over length.
class Decal : public Renderable {
public:
    float size = 1;
    float aspect = 1;
    Color color{1, 1, 1, 1};
    EffectShape shape = EffectShape::Circle;
    std::shared_ptr<Texture> texture;  // instead of the shape
    float lift = 0.04f;                // above the object's position
    bool additive = false;

    Bounds worldBounds() const override;
    void Submit(RenderQueue& q) override;
    bool isTransparent() const override { return true; }
};

// A picture that faces the camera (upright: turns about the vertical only).
class Billboard : public Renderable {
public:
    Vector2 size{1, 1};
    Vector3 offset;
    Color color{1, 1, 1, 1};
    EffectShape shape = EffectShape::Soft;
    std::shared_ptr<Texture> texture;
    bool upright = false;
    bool additive = false;
    float rotation = 0;  // degrees about the view axis

    Bounds worldBounds() const override;
    void Submit(RenderQueue& q) override;
    bool isTransparent() const override { return true; }
};

// An outline around everything drawn under its object, lit only in the frames it is asked
// for: call Highlight every frame the outline should show.
class Outline : public Renderable {
public:
    float width = 0.04f;  // world units
    void Highlight(Color c);
    bool isLit() const;
    Color color() const { return m_color; }

    Bounds worldBounds() const override;
    void Submit(RenderQueue& q) override;

private:
    long m_litFrame = -1;
    Color m_color{1, 0.9f, 0.3f, 1};
};

namespace effects {
// Registers the template component readers of this file (once).
void RegisterReaders();
}  // namespace effects

}  // namespace engine
