/*
 * Hands out, flies and parks a projectile that damages the first live monster it touches. GetOne
 * finds or makes one and fills in its values but leaves it hidden; StartMove must follow to launch
 * and show it. FixedUpdate then steps it on the owning copy until the flight ends or
 * OnTriggerEnter lands a hit, and both paths finish in Recycle. In a room, parked ones wait in a
 * queue per type and the other copies follow the state stream; alone, a single object per type is
 * used again and again.
 */
#include "game/projectiles/ThrowKnifeCtrl.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/net/NetObject.h"
#include "engine/net/NetView.h"
#include "engine/net/RoomClient.h"
#include "engine/physics/Collider.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/SoundManager.h"
#include "game/monsters/CommonMonsterCtrl.h"

using engine::Object;
using engine::Vector3;
using engine::net::CallInfo;

ZARN_REGISTER_BEHAVIOUR(ThrowKnifeCtrl);

std::array<engine::Weak<ThrowKnifeCtrl>, 2> ThrowKnifeCtrl::m_knifeCtrl;
std::array<std::deque<engine::Weak<ThrowKnifeCtrl>>, 2> ThrowKnifeCtrl::m_roomKnives;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(ThrowKnifeCtrl::m_knifeCtrl, ThrowKnifeCtrl::m_roomKnives);

using projectile::Finite;
// Gives ProjectileList a plain function to end a flight with, knowing just the object.
void RecycleObject(Object& o) {
    if (auto* k = o.GetComponent<ThrowKnifeCtrl>()) k->Recycle();
}
}  // namespace

ThrowKnifeCtrl* ThrowKnifeCtrl::GetOne(int type, float damage, float poisonDamage, float poisonDuration,
                                       bool isCritical) {
    // Every value but 1 becomes 0, so the type is a valid index into the two-entry arrays: -1 and
    // 5 both give 0.
    type = type == 1 ? 1 : 0;
    ThrowKnifeCtrl* knife = nullptr;
    if (NetworkPlayer::m_isMultiPlayer) {
        knife = projectile::TakeParked(m_roomKnives[type], 0, true);
        if (!knife) {
            NetworkPlayer::InstallObjectHooks();
            auto net = engine::net::RoomClient::Main().Instantiate(TemplateName(type), {}, engine::Quaternion::Identity());
            Object* obj = net ? engine::net::LocalObject(*net) : nullptr;
            knife = obj ? obj->GetComponent<ThrowKnifeCtrl>() : nullptr;
            if (!knife) {
                engine::LogError(std::string("the room could not make a ") + TemplateName(type));
                return nullptr;
            }
            Object::DontDestroyOnLoad(obj);  // parked between places too, with its network object
        }
        // New and reused room knives both leave here hidden, and StartMove shows them once the
        // flight is set.
        knife->object()->SetActive(false);
    } else {
        knife = m_knifeCtrl[type].Get();
        if (!knife) {
            Object* obj = engine::Templates::Instantiate(std::string("ItemPrefab/") + TemplateName(type));
            knife = obj ? obj->GetComponent<ThrowKnifeCtrl>() : nullptr;
            if (!knife) {
                engine::LogError(std::string("ItemPrefab/") + TemplateName(type) + ": no knife");
                // The template produced an object without the component; it is destroyed so that
                // it does not stay behind in the place.
                if (obj) Object::Destroy(obj);
                return nullptr;
            }
            obj->SetActive(false);
            Object::DontDestroyOnLoad(obj);
            m_knifeCtrl[type].Reset(knife);
        }
    }
    // A reused knife still carries the values of its last throw, so each one is overwritten.
    knife->m_transform = &knife->transform();
    knife->m_type = type;
    knife->m_damage = damage;
    knife->m_poisonDamage = poisonDamage;
    knife->m_poisonDuration = poisonDuration;
    knife->m_isCritical = isCritical;
    return knife;
}

void ThrowKnifeCtrl::StartMove(Vector3 startPos, Vector3 vec, float dis) {
    m_transform = &transform();
    // The order matters: the flight is set and old trails are cleared while the knife may still be
    // hidden, and m_flying is true before activation so that a contact at once counts.
    Launch(startPos, vec, dis);
    ++m_launch;
    projectile::ClearTrails(*object());
    m_flying = true;
    object()->SetActive(true);
    ProjectileList::Add(*object(), &RecycleObject);
}

void ThrowKnifeCtrl::Recycle() {
    m_flying = false;
    ProjectileList::Remove(*object());
    // The flag and the list entry are cleared even for a hidden knife, but only an active one is
    // parked, so it cannot enter the queue twice. Outside a room m_knifeCtrl still refers to it,
    // and no queue is needed.
    if (!object()->activeSelf()) return;
    object()->SetActive(false);
    // In a room the copies hide as the stream tells them the knife is parked.
    if (net()) m_roomKnives[m_type].emplace_back(this);
}

void ThrowKnifeCtrl::OnEnable() { m_transform = &transform(); }

void ThrowKnifeCtrl::FixedUpdate() {
    // A copy that does not own the knife just follows; it neither ends the flight nor deals
    // damage.
    if (!HasLocalAuthority()) {
        CopyStep();
        return;
    }
    if (m_flying && OwnerStep(kSpeed, engine::Time::fixedDeltaTime)) Recycle();
}

void ThrowKnifeCtrl::GenHitEffect(BattleAttribute battleAttribute, Vector3 pos) {
    GlobalCtrl::GenHitEffect(battleAttribute, pos);
}

void ThrowKnifeCtrl::OnTriggerEnter(engine::Collider* other) {
    // Recycle clears m_flying, so a second monster touched in the same physics step takes nothing
    // from this throw.
    if (!m_flying || !other || !HasLocalAuthority() || !other->CompareTag("Monster")) return;
    CommonMonsterCtrl* monster = CommonMonsterCtrl::GetOne(other);
    // A dying monster does not stop the knife, which flies on to the next contact.
    if (!monster || monster->m_isDying) return;
    const Vector3 pos = m_transform->position();
    // The sound plays at the monster's circle, or at its root when it has none; the hit effect
    // uses the knife's own position.
    Vector3 circle = monster->m_transformCircle ? monster->m_transformCircle->position() : monster->transform().position();
    SoundManager::Play3D(SoundType::ArrowHit, circle, 1);
    projectile::Send(
        this, "GenHitEffect", [&] { GenHitEffect(BattleAttribute::Physic, pos); }, BattleAttribute::Physic, pos);
    projectile::ReduceMonsterHP(*monster, m_damage, true, m_isCritical);
    // Type 0 ignores the poison values, whatever GetOne was given.
    if (m_type == 1)
        projectile::Send(
            monster, "SufferPoisonSkill", [&] { monster->SufferPoisonSkill(m_poisonDuration, m_poisonDamage); },
            m_poisonDuration, m_poisonDamage);
    Recycle();
}

void ThrowKnifeCtrl::WriteState(engine::net::StateWriter& w) {
    // When this returns false, no position or rotation follows. ReadState has to consume the same
    // fields in the same order.
    if (!projectile::WriteFlight(w, *this, m_flying)) return;
    w.Write(transform().position());
    w.Write(transform().rotation());
}

void ThrowKnifeCtrl::ReadState(engine::net::StateReader& r) {
    bool launched = false;
    if (!projectile::ReadFlight(r, *this, *object(), launched)) return;
    auto pos = r.Next<Vector3>();
    auto rot = r.Next<engine::Quaternion>();
    // Checked before the transform is touched, so a broken state cannot move the knife.
    if (!r.Ok() || !Finite(pos)) return;
    m_transform = &transform();
    if (launched) {
        // A new flight: no trail from where the last one ended.
        m_transform->SetPosition(pos);
        projectile::ClearTrails(*object());
    }
    ReadPosition(pos, rot);
}

void ThrowKnifeCtrl::OnNetworkCreated(engine::net::NetObject& net, bool /*own*/) {
    m_transform = &transform();
    net.SetStateWriter([this](engine::net::StateWriter& w) { WriteState(w); });
    net.SetStateReader([this](engine::net::StateReader& r) { ReadState(r); });
    projectile::BindHitEffect(net, this);
}

void ThrowKnifeCtrl::ResetStatics() {
    // Drops the handles only; the knives themselves are not destroyed here.
    for (auto& k : m_knifeCtrl) k.Reset(nullptr);
    for (auto& pool : m_roomKnives) pool.clear();
}
