/*
 * Draws the three range pictures in code, builds decals that use them, and hands those out through
 * GetOne and back through Recycle. A setter picks a material and passes it with the size to Apply,
 * which writes them to the projector. Local decals move between their user and a static pool;
 * network decals bypass the pool and are destroyed by their owner. The red setters also record the
 * type and radius that WriteState sends, and ReadState calls the same setters on the receiving
 * side.
 */
#include "game/hero/SkillRangeCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/net/NetTypes.h"
#include "engine/net/NetView.h"
#include "engine/net/RoomClient.h"
#include "engine/render/Effects.h"
#include "engine/render/Texture.h"
#include "game/core/NetworkPlayer.h"

using engine::Color;
using engine::Object;
using engine::Vector3;

std::vector<SkillRangeCtrl*> SkillRangeCtrl::m_listSkillRangeCtrl;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(SkillRangeCtrl::m_listSkillRangeCtrl);
}  // namespace

ZARN_REGISTER_BEHAVIOUR(SkillRangeCtrl);

namespace {

enum class Pattern { Circle, Line, Fan };

// The pictures are white with alpha; the material's colour tints them. Row 0 is the
// decal's front edge, so a line and a fan reach forward from the decal's centre.
std::shared_ptr<engine::Texture> MakePattern(Pattern p) {
    const int n = 128;
    // Fills all four channels with 255, so the colour stays white and only the alpha byte is
    // rewritten below.
    std::vector<uint8_t> px((size_t)n * n * 4, 255);
    auto band = [](float d, float w) { return std::clamp(1 - std::fabs(d) / w, 0.0f, 1.0f); };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // A clear pixel all round, so the sampler's wrap never bleeds one edge into the other.
            const float k = (float)n / (n - 2);
            // The scale of 128/126 pushes the outermost pixels out of range: column 0 gives u of
            // about -1.008 and stays clear, while column 1 gives about -0.992 and is drawn.
            float u = ((x + 0.5f) / n * 2 - 1) * k, ahead = (1 - (y + 0.5f) / n * 2) * k;  // ahead: +1 at the front
            float r = std::sqrt(u * u + ahead * ahead), a = 0;
            if (std::fabs(u) <= 1 && std::fabs(ahead) <= 1) switch (p) {
                case Pattern::Circle:
                    // Faint in the middle and stronger outward, with a bright rim centred on 0.96:
                    // alpha is 0.16 at the centre, 0.215 at half the radius, and above 1 at the
                    // rim, where the clamp below cuts it.
                    if (r <= 1) a = 0.16f + 0.22f * r * r + 0.75f * band(r - 0.96f, 0.04f);
                    break;
                case Pattern::Fan:
                    // The fan is the front half of the circle, with a second rim along its
                    // straight edge through the centre.
                    if (r <= 1 && ahead >= 0)
                        a = 0.16f + 0.22f * r * r + 0.75f * std::max(band(r - 0.96f, 0.04f), band(ahead, 0.03f));
                    break;
                case Pattern::Line:
                    if (ahead >= 0) {
                        // Rails along both sides, a cap at the far end and chevrons pointing ahead.
                        float chevron = std::fmod(ahead * 6 + std::fabs(u) * 0.5f + 6, 1.0f);
                        // The rails peak at 0.9 of the half width and fade out at 0.8 and 1. The
                        // chevrons repeat six times along the length, and their sides trail the
                        // tip because the phase grows with the distance from the middle.
                        a = 0.24f + 0.7f * std::max({band(std::fabs(u) - 0.9f, 0.1f), band(ahead - 0.985f, 0.015f)}) +
                            0.22f * band(chevron - 0.5f, 0.12f);
                    }
                    break;
            }
            px[((size_t)y * n + x) * 4 + 3] = (uint8_t)std::lround(std::clamp(a, 0.0f, 1.0f) * 255);
        }
    return engine::Texture::Create(n, n, engine::TextureFormat::RGBA8, px.data(), "skill range");
}

const std::shared_ptr<engine::Texture>& PatternTexture(Pattern p) {
    // Built on the first call and then shared by the decals. The order must match Pattern, whose
    // value is the index.
    static const std::shared_ptr<engine::Texture> k[] = {MakePattern(Pattern::Circle), MakePattern(Pattern::Line),
                                                         MakePattern(Pattern::Fan)};
    return k[(int)p];
}

const Color kWhite{1, 1, 1, 0.8f};
const Color kRed{1, 0.16f, 0.1f, 0.85f};

// Runs during static initialization, so both template names have their builder before either is
// asked for.
const bool kRegistered = [] {
    engine::Templates::RegisterBuilder("SkillRange", &SkillRangeCtrl::Create);
    engine::Templates::RegisterBuilder("SkillRangeNet", &SkillRangeCtrl::Create);  // the room's network object
    return true;
}();

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Object* SkillRangeCtrl::Create(engine::Transform* parent) {
    Object* o = Object::Create("SkillRange", parent);
    auto* decal = o->AddComponent<engine::Decal>();
    decal->lift = 0.06f;  // above the hero's ground circle and the monsters' shadows
    auto* c = o->AddComponent<SkillRangeCtrl>();
    c->m_projector = decal;
    c->m_transform = &o->transform();
    c->m_matCircle = {PatternTexture(Pattern::Circle), kWhite};
    c->m_matLine = {PatternTexture(Pattern::Line), kWhite};
    c->m_matFan = {PatternTexture(Pattern::Fan), kWhite};
    c->m_matCircleRed = {PatternTexture(Pattern::Circle), kRed};
    c->m_matFanRed = {PatternTexture(Pattern::Fan), kRed};
    // Gives a new decal a valid look. It has to follow the projector and material assignments,
    // since Apply returns early without a projector.
    c->SetCircle(1);
    return o;
}

SkillRangeCtrl* SkillRangeCtrl::GetOne(bool isMonster) {
    SkillRangeCtrl* c = nullptr;
    // A room warning skips the pool, because the other clients must get a copy of it too.
    if (isMonster && NetworkPlayer::m_isMultiPlayer) return NetworkPlayer::RoomInstantiate<SkillRangeCtrl>("SkillRangeNet");
    if (!m_listSkillRangeCtrl.empty()) {
        // Taken out of the list before it is returned, so no second caller can get the same decal
        // while it is in use.
        c = m_listSkillRangeCtrl.front();
        m_listSkillRangeCtrl.erase(m_listSkillRangeCtrl.begin());
        c->object()->SetActive(true);
        return c;
    }
    Object* obj = engine::Templates::Instantiate("SkillRange");
    c = obj ? obj->GetComponent<SkillRangeCtrl>() : nullptr;
    if (!c) {
        engine::LogError("SkillRange: no decal template");
        if (obj) Object::Destroy(obj);
        return nullptr;
    }
    // The pool is static and outlives a scene, so its decals must survive a scene load as well.
    Object::DontDestroyOnLoad(obj);
    return c;
}

void SkillRangeCtrl::Recycle() {
    if (auto n = net()) {
        // On a client that does not own the decal this does nothing; the copy is neither destroyed
        // nor parked.
        if (n->IsMine()) engine::net::RoomClient::Main().Destroy(*n);
        return;
    }
    object()->SetActive(false);
    // A decal listed twice would be handed to two users at once, so a second Recycle must not add
    // it again.
    if (std::find(m_listSkillRangeCtrl.begin(), m_listSkillRangeCtrl.end(), this) == m_listSkillRangeCtrl.end())
        m_listSkillRangeCtrl.push_back(this);
}

void SkillRangeCtrl::OnDestroy() {
    // Keeps the pool free of pointers to destroyed decals, which GetOne would otherwise hand out.
    m_listSkillRangeCtrl.erase(std::remove(m_listSkillRangeCtrl.begin(), m_listSkillRangeCtrl.end(), this),
                               m_listSkillRangeCtrl.end());
}

void SkillRangeCtrl::Apply(const DecalMaterial& mat, float size, float aspect) {
    if (!m_projector) return;
    m_projector->size = size;
    m_projector->aspect = aspect;
    m_projector->texture = mat.texture;
    m_projector->color = mat.color;
}

void SkillRangeCtrl::SetCircle(float radius) { Apply(m_matCircle, radius, 1); }

// The picture fills only the front half of the decal, so the half extent equals the whole length.
// For length 15 and width 1 the aspect is 1 / 15 * 0.5 = 0.033, a half width of 15 * 0.033 = 0.5.
void SkillRangeCtrl::SetLine(float length, float width) {
    // A zero length draws nothing rather than dividing by it.
    Apply(m_matLine, length, length > 0 ? width / length * 0.5f : 0);
}

void SkillRangeCtrl::SetFan(float radius) { Apply(m_matFan, radius, 1); }

// Unlike the white setters, the red ones also store the type and radius for the stream.
void SkillRangeCtrl::SetCircleRed(float radius) {
    Apply(m_matCircleRed, radius, 1);
    m_networkType = 0;
    m_networkRadius = radius;
}

void SkillRangeCtrl::SetFanRed(float radius) {
    Apply(m_matFanRed, radius, 1);
    m_networkType = 1;
    m_networkRadius = radius;
}

// The shape and radius, then where the owner put the decal: the copies have no other way
// to follow a warning that the owner's monster placed.
void SkillRangeCtrl::WriteState(engine::net::StateWriter& w) {
    // ReadState takes the fields in this order and with these types, so the two must change
    // together.
    w.Write((int32_t)m_networkType);
    w.Write(m_networkRadius);
    w.Write(transform().position());
    w.Write(transform().rotation());
}

void SkillRangeCtrl::ReadState(engine::net::StateReader& r) {
    auto type = r.Next<int32_t>();
    auto radius = r.Next<float>();
    auto pos = r.Next<Vector3>();
    auto rot = r.Next<engine::Quaternion>().Normalized();
    // Everything is read into locals and checked together before the first change, so a bad field
    // cannot leave the decal half updated. The rotation is tested after normalizing, which covers
    // a failed normalization too.
    if (!r.Ok() || !std::isfinite(radius) || !Finite(pos) || !std::isfinite(rot.w) || !std::isfinite(rot.x) ||
        !std::isfinite(rot.y) || !std::isfinite(rot.z))
        return;  // a short or malformed state changes nothing
    // Any type other than 0 is taken as a fan.
    if (type != 0) SetFanRed(radius);
    else SetCircleRed(radius);
    transform().SetPosition(pos);
    transform().SetRotation(rot);
}

void SkillRangeCtrl::OnNetworkCreated(engine::net::NetObject& net, bool /*own*/) {
    m_transform = &transform();
    // Both handlers are set whether or not this client owns the object. They capture this
    // component by pointer, so it must stay alive while they can be called.
    net.SetStateWriter([this](engine::net::StateWriter& w) { WriteState(w); });
    net.SetStateReader([this](engine::net::StateReader& r) { ReadState(r); });
}
