/*
 * Simulates and draws the scene's effects: particles, trails, ground decals, billboards and
 * outlines. Simulate() advances particles and trails by the scaled or unscaled time, worldBounds()
 * gives the box each effect may fill, and Submit() writes its geometry into the render queue. An
 * emitter holds each particle in two parallel arrays, the motion and the record ready to draw, so
 * Step() does the heavy work once and Submit() mostly copies. The template readers at the end fill
 * the same components from JSON and throw on bad values.
 */
#include "engine/render/Effects.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <stdexcept>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reused.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/DataRead.h"
#include "engine/render/Lanes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Templates.h"

namespace engine {

// ---- presets ----

ParticleSettings ParticleSettings::Fire(float width) {
    ParticleSettings s;
    s.lifetime = 0.7f;
    s.speed = 1.4f;
    s.spread = 18;
    // Gravity is taken off the upward speed in Step, so a negative value makes the flames rise
    // faster as they age.
    s.gravity = -1.2f;
    // The floors keep a small flame visible: width 0.1 would give radius 0.03 and size 0.055 but
    // gets 0.05 and 0.2. Width 1 gives 0.3 and 0.55.
    s.radius = std::max(0.05f, width * 0.3f);
    s.startSize = std::max(0.2f, width * 0.55f);
    s.endSize = s.startSize * 0.25f;
    s.startColor = {1, 0.78f, 0.3f, 0.95f};
    s.endColor = {0.9f, 0.2f, 0.05f, 0};
    return s;
}

ParticleSettings ParticleSettings::Sparks(Color c) {
    ParticleSettings s;
    s.lifetime = 0.45f;
    s.speed = 6;
    s.spread = 70;
    s.gravity = 9;
    s.startSize = 0.16f;
    s.endSize = 0.05f;
    s.startColor = c;
    // Green and blue fall faster than red, so sparks cool towards red as they fade: white ends at
    // (1, 0.5, 0.3) with alpha 0.
    s.endColor = {c.r, c.g * 0.5f, c.b * 0.3f, 0};
    s.shape = EffectShape::Spark;
    return s;
}

ParticleSettings ParticleSettings::Smoke() {
    ParticleSettings s;
    s.lifetime = 1.6f;
    s.speed = 0.8f;
    s.spread = 25;
    s.gravity = -0.6f;
    s.drag = 0.5f;
    s.startSize = 0.5f;
    // Smoke grows as it thins out, and it blends normally, since additive drawing could only
    // brighten what is behind it.
    s.endSize = 1.6f;
    s.startColor = {0.45f, 0.43f, 0.42f, 0.5f};
    s.endColor = {0.6f, 0.6f, 0.6f, 0};
    s.additive = false;
    return s;
}

ParticleSettings ParticleSettings::Magic(Color c) {
    ParticleSettings s;
    s.lifetime = 0.9f;
    s.speed = 1.6f;
    // Spread is the angle from the axis to the cone's edge, so 180 sends particles in every
    // direction.
    s.spread = 180;
    s.gravity = -0.8f;
    s.drag = 1.2f;
    s.radius = 0.3f;
    s.startSize = 0.3f;
    s.endSize = 0.05f;
    s.startColor = c;
    s.endColor = {c.r, c.g, c.b, 0};
    return s;
}

ParticleSettings ParticleSettings::Burst(Color c) {
    ParticleSettings s;
    s.lifetime = 0.55f;
    s.speed = 4.5f;
    s.spread = 180;
    s.drag = 2.5f;
    s.startSize = 0.45f;
    s.endSize = 0.1f;
    s.startColor = c;
    s.endColor = {c.r, c.g, c.b, 0};
    return s;
}

ParticleSettings ParticleSettings::Dust() {
    ParticleSettings s;
    s.lifetime = 0.9f;
    s.speed = 1.5f;
    s.spread = 80;
    s.gravity = 0.5f;
    s.drag = 2;
    s.startSize = 0.35f;
    s.endSize = 0.9f;
    s.startColor = {0.62f, 0.55f, 0.45f, 0.55f};
    s.endColor = {0.62f, 0.55f, 0.45f, 0};
    s.additive = false;
    return s;
}

// ---- particles ----

namespace {
Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

const Texture* TextureOf(const std::shared_ptr<Texture>& t, EffectShape s) {
    return t ? t.get() : RenderAssets::Shape(s).get();
}

uint32_t Blend(bool additive) { return kDrawTransparent | (additive ? (uint32_t)kDrawAdditive : 0u); }

// A particle's colour at `t` of its life, packed as drawn.
uint32_t ParticleColor(Color c0, Color c1, float t) {
    // Used for newborn and recoloured particles; Step blends the same way four channels at a time,
    // so a change here belongs there too.
    return PackColor32(
        {c0.r + (c1.r - c0.r) * t, c0.g + (c1.g - c0.g) * t, c0.b + (c1.b - c0.b) * t, c0.a + (c1.a - c0.a) * t});
}

// The emitter stepped last, to be told where the one stepped after it keeps its particles;
// it is forgotten when it goes.
ParticleEmitter*& LastStepped() {
    static ParticleEmitter* last = nullptr;
    return last;
}

// Remembers `now` and returns the emitter stepped before it, or null for the first one and for a
// lone emitter that follows itself.
ParticleEmitter* SteppedBefore(ParticleEmitter* now) {
    ParticleEmitter* before = LastStepped();
    LastStepped() = now;
    return before != now ? before : nullptr;
}

const bool kFreshStatics = Statics::Keep(LastStepped());

template <class T>
void Prefetch(const T* items, size_t count) {
    // One request per 64 bytes, a common cache line: 130 bytes ask at offsets 0, 64 and 128. A
    // count of 0 touches nothing, so a null pointer is fine then.
    const char* p = reinterpret_cast<const char*>(items);
    for (size_t at = 0, bytes = count * sizeof(T); at < bytes; at += 64) __builtin_prefetch(p + at);
}

using lanes::F4;
using lanes::Splat;
using lanes::Store;
#if defined(__SSE2__)
// Lane by lane as std::min(b, a) and std::max(b, a) (a NaN in `a` keeps `b`).
F4 Min4(F4 a, F4 b) { return (F4)_mm_min_ps((__m128)a, (__m128)b); }
F4 Max4(F4 a, F4 b) { return (F4)_mm_max_ps((__m128)a, (__m128)b); }
// A colour's four channels packed as PackColor32 packs them: the packing saturates below 0,
// so only the top needs a clamp.
uint32_t Pack(F4 c) {
    // Adding 0.5 before the truncation rounds to nearest: 0.5 becomes 127.5, then 128. A channel
    // above 1 is cut to 1 and gives 255.
    const __m128i b = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(_mm_min_ps((__m128)c, _mm_set1_ps(1)), _mm_set1_ps(255)),
                                                  _mm_set1_ps(0.5f)));
    const __m128i words = _mm_packs_epi32(b, b);
    // The signed words saturate to unsigned bytes, which is where negative channels become 0. Red
    // ends in the lowest byte.
    return (uint32_t)_mm_cvtsi128_si32(_mm_packus_epi16(words, words));
}
#else
// A comparison with NaN is false, so these too return `b` when `a` is NaN, as the SSE versions do.
F4 Min4(F4 a, F4 b) { return a < b ? a : b; }
F4 Max4(F4 a, F4 b) { return a > b ? a : b; }
uint32_t Pack(F4 c) { return PackColor32({c[0], c[1], c[2], c[3]}); }
#endif

bool SameColor(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }
}  // namespace

float ParticleEmitter::Random01() {
    // xorshift32: cheap, and apart from every game random source.
    m_rng ^= m_rng << 13;
    // The state must not be 0: shifts and xors of 0 give 0 for good.
    m_rng ^= m_rng >> 17;
    m_rng ^= m_rng << 5;
    // Only the top 24 bits are used, as a float holds those exactly. The result is therefore in
    // [0, 1); a full 32-bit value could round up to 1.
    return (m_rng >> 8) * (1.0f / 16777216.0f);
}

ParticleEmitter::~ParticleEmitter() {
    // The next emitter to step writes its addresses into the last one, so a destroyed emitter must
    // not stay recorded.
    if (LastStepped() == this) LastStepped() = nullptr;
}

// Restarts the emission without removing living particles. The burst is only marked here and comes
// out in the next Step, so two calls before that step still give one burst.
void ParticleEmitter::Play() {
    m_emitting = true;
    m_emitTime = 0;
    m_carry = 0;
    m_burstPending = true;
}

// Ends the steady flow; living particles go on in Step until their life is over.
void ParticleEmitter::Stop() { m_emitting = false; }

int ParticleEmitter::PlayInChildren(Object& root) {
    Reused<ParticleEmitter*> kept;
    std::vector<ParticleEmitter*>& all = *kept;
    root.GetComponentsInChildren<ParticleEmitter>(all, true);
    for (ParticleEmitter* p : all) p->Play();
    // Counts the emitters found, whether or not they were already playing.
    return (int)all.size();
}

int ParticleEmitter::StopInChildren(Object& root, bool clear) {
    Reused<ParticleEmitter*> kept;
    std::vector<ParticleEmitter*>& all = *kept;
    root.GetComponentsInChildren<ParticleEmitter>(all, true);
    for (ParticleEmitter* p : all) {
        p->Stop();
        // Without `clear` the living particles fade out naturally; with it they vanish at once.
        if (clear) p->Clear();
    }
    return (int)all.size();
}
void ParticleEmitter::Clear() {
    // Index i means the same particle in both arrays, so they are always changed together. The box
    // m_lo..m_hi may stay stale: worldBounds tests for empty first and Extend starts afresh with
    // the first particle.
    m_motion.clear();
    m_records.clear();
}

void ParticleEmitter::Emit(int count) {
    if (count <= 0 || !object()) return;
    const Transform& t = transform();
    // In world space particles start at the object and are then independent of it. Otherwise they
    // start at the local origin, and Submit applies the object's matrix when drawing.
    Vector3 origin = worldSpace ? t.position() : Vector3{};
    Quaternion rot = worldSpace ? t.rotation() : Quaternion{};
    Vector3 axis = (rot * settings.direction).Normalized();
    // A normalized direction has a squared length near 1, so a smaller one means the setting was
    // too short to give a direction, and up is used.
    if (axis.SqrMagnitude() < 0.5f) axis = Vector3::Up();
    // A frame around the axis for the cone.
    Vector3 side = std::fabs(axis.y) < 0.9f ? Vector3::Cross(axis, Vector3::Up()).Normalized()
                                             : Vector3::Cross(axis, Vector3::Right()).Normalized();
    // `side` is a unit vector at right angles to the axis, so this is one too. Up serves as the
    // helper unless the axis is nearly vertical, where the cross product would almost vanish.
    Vector3 up2 = Vector3::Cross(side, axis);
    // The cosine bounds how far a direction may lean: spread 60 gives 0.5, 90 gives a half sphere
    // and 180 gives -1, the whole sphere.
    const float cosMax = std::cos(std::clamp(settings.spread, 0.0f, 180.0f) * kDeg2Rad);
    Recolor();  // the newborn take today's colours, and so must those alive
    // Packed once for the whole batch, since a newborn particle is at 0 of its life. It reads the
    // colours Recolor has just brought up to date.
    const uint32_t born = ParticleColor(m_recordStart, m_recordEnd, 0);
    // Beyond kMaxParticles the rest of the request is dropped, not kept for later.
    for (int i = 0; i < count && m_motion.size() < kMaxParticles; ++i) {
        // A direction within the cone, evenly over its cap.
        float z = 1 - Random01() * (1 - cosMax), phi = Random01() * 2 * kPi;
        // Rounding may push z * z just past 1; the floor keeps the square root from giving NaN.
        float r = std::sqrt(std::max(0.0f, 1 - z * z));
        Vector3 dir = axis * z + side * (r * std::cos(phi)) + up2 * (r * std::sin(phi));
        Vector3 position = origin;
        if (settings.radius > 0) {
            // Each axis is drawn separately, so the start points fill a cube reaching `radius` to
            // each side of the origin.
            Vector3 off{Random01() * 2 - 1, Random01() * 2 - 1, Random01() * 2 - 1};
            position += off * settings.radius;
        }
        Motion m;
        // The random part is a fraction either way: speed 5 with speedRandom 0.2 gives 4 to 6.
        float sp = settings.speed * (1 + (Random01() * 2 - 1) * settings.speedRandom);
        m.velocity = dir * sp;
        m.age = 0;
        // The floor keeps life above 0, as Step and Recolor divide the age by it.
        m.life = std::max(0.02f, settings.lifetime * (1 + (Random01() * 2 - 1) * settings.lifetimeRandom));
        // One factor from 0.8 to 1.2 scales both sizes, so each particle keeps the preset's ratio
        // of growth or shrinking.
        float sz = 0.8f + 0.4f * Random01();
        m.size0 = settings.startSize * sz;
        m.size1 = settings.endSize * sz;
        // Degrees turned over the whole life, up to half a turn either way; Step multiplies it by
        // the share of life passed.
        m.spin = (Random01() * 2 - 1) * 180;
        m_motion.push_back(m);
        m_records.push_back({position, m.size0, 0, born});
        // Must follow the push into m_motion, because Extend knows the first particle by a size of
        // 1.
        Extend(position);
    }
}

void ParticleEmitter::Recolor() {
    const Color c0 = settings.startColor, c1 = settings.endColor;
    // Packed colours go stale only when the settings change, so this exact comparison makes the
    // usual call nearly free. Otherwise every living particle is repacked at its own age.
    if (SameColor(c0, m_recordStart) && SameColor(c1, m_recordEnd)) return;
    m_recordStart = c0;
    m_recordEnd = c1;
    for (size_t i = 0; i < m_motion.size(); ++i)
        m_records[i].color = ParticleColor(c0, c1, m_motion[i].age / m_motion[i].life);
}

void ParticleEmitter::Extend(Vector3 at) {
    // The first particle replaces the box, so nothing is left of earlier particles or of the
    // infinite limits an empty Step leaves.
    if (m_motion.size() == 1) {
        m_lo = m_hi = at;
        return;
    }
    m_lo = {std::min(m_lo.x, at.x), std::min(m_lo.y, at.y), std::min(m_lo.z, at.z)};
    m_hi = {std::max(m_hi.x, at.x), std::max(m_hi.y, at.y), std::max(m_hi.z, at.z)};
}

void ParticleEmitter::Simulate(float dt, float udt) { Step(useUnscaledTime ? udt : dt); }

void ParticleEmitter::Step(float dt) {
    // A stopped clock changes nothing: a pending burst waits for the first step with time in it.
    if (dt <= 0) return;
    // Live particles first, then the new ones of this step. The dead drop out in place, so
    // the rest keep their order (the newest drawn last).
    const float drag = std::max(0.0f, 1 - settings.drag * dt);
    const float fall = settings.gravity * dt;
    const Color c0 = settings.startColor, c1 = settings.endColor;
    // The loop repacks every survivor with these colours, so the Emit calls further down find
    // nothing to recolour.
    m_recordStart = c0;
    m_recordEnd = c1;
    size_t w = 0;
    constexpr float kFar = std::numeric_limits<float>::infinity();
    Motion* motion = m_motion.data();
    BillboardRecord* records = m_records.data();
    const size_t n = m_motion.size();
    // The particles have left the cache since the last frame: the next emitter's are asked
    // for now, while these are worked on (a prefetch never faults: memory given back since
    // is no matter), and this one's told to the emitter stepped before.
    Prefetch(static_cast<const Motion*>(m_ahead.motion), m_ahead.count);
    Prefetch(static_cast<const BillboardRecord*>(m_ahead.records), m_ahead.count);
    // The hint pays off when the emitters step in the same order next frame; in another order only
    // the prefetch is wasted.
    if (ParticleEmitter* before = SteppedBefore(this)) before->m_ahead = {motion, records, n};
    // Four lanes at once: a motion's velocity and age, a record's centre and size, a colour.
    static_assert(offsetof(Motion, age) == 12 && offsetof(BillboardRecord, size) == 12 && sizeof(Color) == 16);
    // The fourth lane holds the age, then the size: only the age gains dt, drag multiplies it by
    // 1, and the move adds 0. Drag 2 with dt 0.1 keeps 0.8 of the velocity; the floor of 0 above
    // stops a particle in a long step instead of turning it round.
    const F4 gain{0, 0, 0, dt}, fallBy{0, fall, 0, 0}, dragBy{drag, drag, drag, 1}, move{dt, dt, dt, 0};
    const F4 from = lanes::Load(&c0.r), by = lanes::Load(&c1.r) - from;
    F4 lo = Splat(kFar), hi = Splat(-kFar);
    for (size_t i = 0; i < n; ++i) {
        Motion& m = motion[i];
        F4 va = lanes::Load(&m.velocity.x) + gain;
        // A dead particle is skipped without advancing w, so the next survivor takes its slot.
        // With life 0.5, an age of 0.49 plus a dt of 0.02 is past the end.
        if (va[3] >= m.life) continue;
        // The velocity is updated before the position, so the move below already uses the new
        // speed.
        va = (va - fallBy) * dragBy;
        F4 at = lanes::Load(&records[i].center.x) + va * move;
        // `at` goes first so that a NaN coordinate leaves the limits as they were instead of
        // spoiling the whole box.
        lo = Min4(at, lo);
        hi = Max4(at, hi);
        const float t = va[3] / m.life;
        // The fourth lane is overwritten with the size for this age: from 0.45 to 0.1, half the
        // life gives 0.275.
        at[3] = m.size0 + (m.size1 - m.size0) * t;
        const float angle = m.spin * t * kDeg2Rad;
        const uint32_t color = Pack(from + by * t);
        // w never passes i, so writing here only touches slots already read. The fields from
        // `life` on do not change and are copied only when the particle moves down; velocity and
        // age are stored below.
        Motion& keep = motion[w];
        if (w != i) std::memcpy(&keep.life, &m.life, sizeof(Motion) - offsetof(Motion, life));
        Store(&keep.velocity.x, va);
        BillboardRecord& out = records[w++];
        Store(&out.center.x, at);
        out.angle = angle;
        out.color = color;
    }
    // Both arrays shrink to the survivors before Emit adds to them. If none survived, the box
    // stays infinite until Extend replaces it.
    m_motion.resize(w);
    m_records.resize(w);
    m_lo = {lo[0], lo[1], lo[2]};
    m_hi = {hi[0], hi[1], hi[2]};
    // Emission follows the loop, so new particles are drawn once at their starting place before
    // they age. The burst comes before the steady flow and so takes the room under the limit
    // first.
    if (m_burstPending) {
        m_burstPending = false;
        Emit(burstCount);
    }
    if (m_emitting) {
        if (rate > 0) {
            // The fraction is carried over so low rates still come out right: rate 50 at dt 0.016
            // adds 0.8, which emits none at first, then 1.6 emits one and leaves 0.6.
            m_carry += rate * dt;
            int n = (int)m_carry;
            m_carry -= n;
            Emit(n);
        }
        m_emitTime += dt;
        // A negative duration runs until Stop.
        if (duration >= 0 && m_emitTime >= duration) m_emitting = false;
    }
}

Bounds ParticleEmitter::worldBounds() const {
    // With no particle there is no box to use, so a small one around the object stands in.
    if (m_motion.empty()) return {transform().position(), {0.5f, 0.5f, 0.5f}};
    Bounds b = Bounds::FromMinMax(m_lo, m_hi);
    // Particles kept in the emitter's space are drawn through its matrix (Submit).
    if (!worldSpace) b = b.Transformed(ObjectMatrix(transform()));
    // The box so far holds only the particles' centres, so it grows by the larger size to cover
    // what is drawn around them.
    const float grow = std::max(settings.startSize, settings.endSize);
    b.extents += Vector3{grow, grow, grow};
    return b;
}

void ParticleEmitter::Submit(RenderQueue& q) {
    if (m_records.empty()) return;
    // Catches colours changed in the settings after the last step.
    Recolor();
    const Texture* tex = TextureOf(settings.texture, settings.shape);
    const uint32_t flags = Blend(settings.additive);
    const size_t n = m_records.size();
    BillboardRecord* out = q.AddBillboardSpace(n, tex, flags);
    if (!out) return;
    std::copy(m_records.begin(), m_records.end(), out);
    if (worldSpace) return;
    // Only the queue's copy is moved to world space; m_records stays in the emitter's space for
    // the next step. The matrix changes the centres, not the sizes.
    const Matrix4x4 local = ObjectMatrix(transform());
    for (size_t i = 0; i < n; ++i) out[i].center = local.MultiplyPoint3x4(out[i].center);
}

// ---- trails ----

void Trail::Clear() { m_points.clear(); }

void Trail::Simulate(float dt, float udt) { Step(useUnscaledTime ? udt : dt); }

void Trail::Step(float dt) {
    // The newest point is at the front, so ages rise towards the back and expired points can be
    // dropped from there alone. This goes on after emitting stops, which lets the trail run out.
    for (Point& p : m_points) p.age += dt;
    while (!m_points.empty() && m_points.back().age >= time) m_points.pop_back();
    if (!emitting || !object()) return;
    Vector3 here = transform().position();
    // The newest point follows the object until it is far enough to leave a new one.
    if (m_points.size() >= 2 && Vector3::Distance(m_points[1].position, here) < minVertexDistance) {
        // The front point is the moving head and the one behind it is fixed. Once the object is
        // minVertexDistance from the fixed one, the old head stays where it is and a new head is
        // added.
        m_points.front() = {here, 0};
        return;
    }
    // A still object adds no points on the same spot; its head is kept young instead, so it does
    // not expire. Past 512 points the oldest is dropped.
    if (m_points.empty() || Vector3::Distance(m_points.front().position, here) > 1e-4f) {
        m_points.push_front({here, 0});
        if (m_points.size() > 512) m_points.pop_back();
    } else {
        m_points.front().age = 0;
    }
}

Bounds Trail::worldBounds() const {
    Vector3 o = transform().position();
    Bounds b{o, {}};
    for (const Point& p : m_points) b.Encapsulate(p.position);
    // Points are already in world space. The ribbon reaches half its width to each side, so
    // growing by the full width leaves room to spare.
    float w = std::max(width, endWidth);
    b.extents += Vector3{w, w, w};
    return b;
}

void Trail::Submit(RenderQueue& q) {
    // One point makes no segment, and a time of 0 would be divided by below.
    if (m_points.size() < 2 || time <= 0) return;
    const size_t n = m_points.size();
    // Each gap between two points is two triangles: 3 points need 2 * 6 = 12 vertices, exactly
    // what the loop writes.
    EffectVertex* v = q.AddTriangleSpace((n - 1) * 6, Texture::White().get(), Blend(additive));
    if (!v) return;
    Vector3 prevL, prevR;
    uint32_t prevC = 0;
    float prevU = 0;
    for (size_t i = 0; i < n; ++i) {
        const Point& p = m_points[i];
        // Points towards the next older point; the last has none and uses the segment before it.
        Vector3 dir = i + 1 < n ? m_points[i + 1].position - p.position : p.position - m_points[i - 1].position;
        Vector3 toCam = q.cameraPosition - p.position;
        // Square to both the path and the line to the camera, which turns the ribbon to face the
        // viewer. When the path runs straight at the camera the product vanishes and the camera's
        // right is used.
        Vector3 side = Vector3::Cross(dir, toCam).Normalized();
        if (side.SqrMagnitude() < 0.5f) side = q.cameraRight;
        float t = std::clamp(p.age / time, 0.0f, 1.0f);
        // Half the width at this age: from 0.4 to 0 at half the time gives 0.1 to each side.
        float w = (width + (endWidth - width) * t) * 0.5f;
        Vector3 l = p.position - side * w, r = p.position + side * w;
        uint32_t c = PackColor32(Lerp(color, endColor, t));
        float u = (float)i / (n - 1);
        // The first point only stores its edge. Each later one joins its edge to the stored one,
        // so neighbouring segments share an edge and leave no gap.
        if (i > 0) {
            *v++ = {prevL, {prevU, 0}, prevC};
            *v++ = {prevR, {prevU, 1}, prevC};
            *v++ = {r, {u, 1}, c};
            *v++ = {prevL, {prevU, 0}, prevC};
            *v++ = {r, {u, 1}, c};
            *v++ = {l, {u, 0}, c};
        }
        prevL = l;
        prevR = r;
        prevC = c;
        prevU = u;
    }
}

// ---- decals and billboards ----

Bounds Decal::worldBounds() const {
    Vector3 o = transform().position();
    float r = size * std::max(1.0f, aspect);
    return {o, {r, 0.5f, r}};
}

void Decal::Submit(RenderQueue& q) {
    if (size <= 0 || aspect <= 0) return;
    const Transform& t = transform();
    Vector3 base = t.position() + Vector3{0, lift, 0};
    Vector3 f = t.forward();
    // Only the heading counts: a tilted object still lays its decal flat. If it points straight up
    // or down no heading is left, and the world's forward is used.
    f.y = 0;
    f = f.SqrMagnitude() > 1e-6f ? f.Normalized() : Vector3::Forward();
    Vector3 r{f.z, 0, -f.x};
    // Size is half the length, since the corners lie this far either way: size 2 with aspect 0.5
    // covers 4 along the heading and 2 across.
    Vector3 a = f * size, b = r * (size * aspect);
    const Vector3 c[4] = {base + a - b, base + a + b, base - a + b, base - a - b};
    q.AddQuad(c, color, TextureOf(texture, shape), Blend(additive) | kDrawDecal);
}

Bounds Billboard::worldBounds() const {
    float r = std::max(size.x, size.y) * 0.5f;
    return {transform().position() + offset, {r, r, r}};
}

void Billboard::Submit(RenderQueue& q) {
    // The offset is added in world axes, so it does not turn with the object.
    Vector3 at = transform().position() + offset;
    const Texture* tex = TextureOf(texture, shape);
    if (!upright) {
        q.AddBillboard(at, size, color, tex, rotation, Blend(additive));
        return;
    }
    Vector3 toCam = q.cameraPosition - at;
    // Dropping the height leaves a turn about the vertical only, so an upright billboard stays
    // standing when seen from above.
    toCam.y = 0;
    Vector3 right = toCam.SqrMagnitude() > 1e-8f ? Vector3::Cross(Vector3::Up(), toCam.Normalized()) : q.cameraRight;
    // Cross(up, toward the camera) points to the camera's left in our handedness.
    right = -right;
    Vector3 hx = right * (size.x * 0.5f), hy = Vector3::Up() * (size.y * 0.5f);
    const Vector3 c[4] = {at - hx + hy, at + hx + hy, at + hx - hy, at - hx - hy};
    q.AddQuad(c, color, tex, Blend(additive));
}

// ---- outline ----

void Outline::Highlight(Color c) {
    m_color = c;
    // Only the frame number is stored, so the highlight goes out by itself in the next frame; a
    // lasting one needs a call every frame.
    m_litFrame = Time::frameCount;
}

bool Outline::isLit() const { return m_litFrame == Time::frameCount; }

Bounds Outline::worldBounds() const {
    // Unlit it draws nothing, so there is nothing to cull: most outlines of a crowd are
    // unlit, and walking each one's parts for every camera cost more than drawing them.
    if (!isLit()) return {transform().position(), {}};
    Reused<Renderable*> list;
    std::vector<Renderable*>& parts = *list;
    object()->GetComponentsInChildren<Renderable>(parts);
    bool any = false;
    Bounds b{transform().position(), {}};
    for (Renderable* r : parts) {
        // This outline is among the parts found, and asking it for its bounds here would recurse
        // without end.
        if (r == this || !r->isVisible()) continue;
        Bounds rb = r->worldBounds();
        // The first visible part replaces the starting box, so the object's own position does not
        // stretch the result.
        if (!any) b = rb, any = true;
        else b.Encapsulate(rb.min()), b.Encapsulate(rb.max());
    }
    return b;
}

void Outline::Submit(RenderQueue& q) {
    if (!isLit()) return;
    Reused<Renderable*> list;
    std::vector<Renderable*>& parts = *list;
    object()->GetComponentsInChildren<Renderable>(parts);
    // The parts submit their own geometry between this call and EndOutline, so the outline needs
    // no mesh. Other outlines are skipped, as theirs would begin inside this one, and so is this
    // one, which would call itself.
    q.BeginOutline(m_color, width);
    for (Renderable* r : parts)
        if (r != this && r->isVisible() && !dynamic_cast<Outline*>(r)) r->Submit(q);
    q.EndOutline();
}

// ---- template data ----

namespace {
using namespace render3d;

void Need(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(what);
}

void ReadShape(JsonValue d, EffectShape& shape, std::shared_ptr<Texture>& texture) {
    // Without either entry the component keeps its present look. When both are given the texture
    // wins, as TextureOf prefers it.
    if (d.Has("shape")) Need(RenderAssets::ShapeByName(d.Get("shape").Text(), shape), "unknown effect \"shape\"");
    if (d.Has("texture")) texture = RenderAssets::LoadTexture(d.Get("texture").Str());
}

void ReadParticles(Object& obj, JsonValue d) {
    Need(d.IsObject(), "\"particles\" is not an object");
    auto* p = obj.AddComponent<ParticleEmitter>();
    Color c{1, 1, 1, 1};
    bool hasColor = d.Has("color");
    if (hasColor) Need(d.Get("color").ReadColor(c), "bad particle \"color\"");
    // The preset replaces the whole settings, so it is applied before the single entries, which
    // then override parts of it.
    std::string preset = d.Has("preset") ? d.Get("preset").Str() : "burst";
    if (preset == "fire") p->settings = ParticleSettings::Fire();
    else if (preset == "sparks") p->settings = hasColor ? ParticleSettings::Sparks(c) : ParticleSettings::Sparks();
    else if (preset == "smoke") p->settings = ParticleSettings::Smoke();
    else if (preset == "magic") p->settings = hasColor ? ParticleSettings::Magic(c) : ParticleSettings::Magic();
    else if (preset == "burst") p->settings = ParticleSettings::Burst(c);
    else if (preset == "dust") p->settings = ParticleSettings::Dust();
    else throw std::runtime_error("unknown particle preset \"" + preset + "\"");
    // These presets take no colour argument, so the colour is put in afterwards, fading to the
    // same hue at alpha 0. An "endColor" read next still overrides that.
    if (hasColor && (preset == "fire" || preset == "smoke" || preset == "dust")) {
        p->settings.startColor = c;
        p->settings.endColor = {c.r, c.g, c.b, 0};
    }
    ParticleSettings& s = p->settings;
    if (d.Has("endColor")) Need(d.Get("endColor").ReadColor(s.endColor), "bad particle \"endColor\"");
    if (d.Has("rate")) Need(ReadFloatIn(d.Get("rate"), 0, 2000, p->rate), "particle \"rate\" must be 0 to 2000");
    if (d.Has("burst")) {
        int n = 0;
        Need(cell::ParseInt(d.Get("burst").Text(), n) && n >= 0 && n <= (int)ParticleEmitter::kMaxParticles,
             "bad particle \"burst\"");
        p->burstCount = n;
    }
    if (d.Has("duration")) Need(ReadFloatIn(d.Get("duration"), -1, 1e6f, p->duration), "bad particle \"duration\"");
    if (d.Has("lifetime")) Need(ReadFloatIn(d.Get("lifetime"), 0.01f, 60, s.lifetime), "bad particle \"lifetime\"");
    if (d.Has("speed")) Need(ReadFloatIn(d.Get("speed"), 0, 1000, s.speed), "bad particle \"speed\"");
    if (d.Has("spread")) Need(ReadFloatIn(d.Get("spread"), 0, 180, s.spread), "bad particle \"spread\"");
    if (d.Has("gravity")) Need(ReadFloatIn(d.Get("gravity"), -1000, 1000, s.gravity), "bad particle \"gravity\"");
    if (d.Has("radius")) Need(ReadFloatIn(d.Get("radius"), 0, 1000, s.radius), "bad particle \"radius\"");
    if (d.Has("size")) {
        JsonValue z = d.Get("size");
        Need(z.IsArray() && z.Size() == 2 && ReadFloatIn(z[0], 0, 1000, s.startSize) &&
                 ReadFloatIn(z[1], 0, 1000, s.endSize),
             "particle \"size\" must be [start, end]");
    }
    if (d.Has("additive")) Need(d.Get("additive").ReadBool(s.additive), "bad particle \"additive\"");
    if (d.Has("unscaled")) Need(d.Get("unscaled").ReadBool(p->useUnscaledTime), "bad particle \"unscaled\"");
    ReadShape(d, s.shape, s.texture);
    bool play = true;
    if (d.Has("playOnStart")) Need(d.Get("playOnStart").ReadBool(play), "bad particle \"playOnStart\"");
    // Play only sets the emitter's state; the first particles appear with its first step.
    if (play) p->Play();
}

void ReadTrail(Object& obj, JsonValue d) {
    Need(d.IsObject(), "\"trail\" is not an object");
    auto* t = obj.AddComponent<Trail>();
    if (d.Has("time")) Need(ReadFloatIn(d.Get("time"), 0.01f, 30, t->time), "bad trail \"time\"");
    if (d.Has("width")) Need(ReadFloatIn(d.Get("width"), 0, 100, t->width), "bad trail \"width\"");
    if (d.Has("endWidth")) Need(ReadFloatIn(d.Get("endWidth"), 0, 100, t->endWidth), "bad trail \"endWidth\"");
    if (d.Has("color")) {
        Need(d.Get("color").ReadColor(t->color), "bad trail \"color\"");
        // A given colour fades to its own transparent form by default, so "endColor" has to be
        // read after it.
        t->endColor = {t->color.r, t->color.g, t->color.b, 0};
    }
    if (d.Has("endColor")) Need(d.Get("endColor").ReadColor(t->endColor), "bad trail \"endColor\"");
    if (d.Has("additive")) Need(d.Get("additive").ReadBool(t->additive), "bad trail \"additive\"");
}

void ReadDecal(Object& obj, JsonValue d) {
    Need(d.IsObject(), "\"decal\" is not an object");
    auto* c = obj.AddComponent<Decal>();
    if (d.Has("size")) Need(ReadFloatIn(d.Get("size"), 0, 1000, c->size), "bad decal \"size\"");
    // The lower limit stays above 0 because Submit draws nothing for an aspect of 0.
    if (d.Has("aspect")) Need(ReadFloatIn(d.Get("aspect"), 0.001f, 1000, c->aspect), "bad decal \"aspect\"");
    if (d.Has("color")) Need(d.Get("color").ReadColor(c->color), "bad decal \"color\"");
    if (d.Has("additive")) Need(d.Get("additive").ReadBool(c->additive), "bad decal \"additive\"");
    ReadShape(d, c->shape, c->texture);
}

void ReadBillboard(Object& obj, JsonValue d) {
    Need(d.IsObject(), "\"billboard\" is not an object");
    auto* b = obj.AddComponent<Billboard>();
    if (d.Has("size")) {
        JsonValue z = d.Get("size");
        Need(z.IsArray() && z.Size() == 2 && ReadFloatIn(z[0], 0, 1000, b->size.x) && ReadFloatIn(z[1], 0, 1000, b->size.y),
             "billboard \"size\" must be [width, height]");
    }
    if (d.Has("offset")) Need(d.Get("offset").ReadVec3(b->offset), "bad billboard \"offset\"");
    if (d.Has("color")) Need(d.Get("color").ReadColor(b->color), "bad billboard \"color\"");
    if (d.Has("upright")) Need(d.Get("upright").ReadBool(b->upright), "bad billboard \"upright\"");
    if (d.Has("additive")) Need(d.Get("additive").ReadBool(b->additive), "bad billboard \"additive\"");
    ReadShape(d, b->shape, b->texture);
}

void ReadOutline(Object& obj, JsonValue d) {
    auto* o = obj.AddComponent<Outline>();
    // A value that is not an object, such as true, is accepted and gives an outline with the
    // default width.
    if (d.IsObject() && d.Has("width")) Need(ReadFloatIn(d.Get("width"), 0, 10, o->width), "bad outline \"width\"");
}

const bool g_readers = [] {
    effects::RegisterReaders();
    return true;
}();
}  // namespace

void effects::RegisterReaders() {
    // The flag makes repeated calls harmless, as g_readers already calls this during static
    // initialization. It starts from a constant, so it is valid even that early.
    static bool done = false;
    if (done) return;
    done = true;
    Templates::RegisterComponentReader("particles", ReadParticles);
    Templates::RegisterComponentReader("trail", ReadTrail);
    Templates::RegisterComponentReader("decal", ReadDecal);
    Templates::RegisterComponentReader("billboard", ReadBillboard);
    Templates::RegisterComponentReader("outline", ReadOutline);
}

}  // namespace engine
