/*
 * Flies pooled arrows and settles what they hit, alone or in a room. GetOne hands out an inactive
 * arrow with its damage data set; the caller can then fill the type's values before StartMove
 * launches it. FixedUpdate moves it, OnTriggerEnter sorts what it touches, and Recycle hides it
 * and returns it to its pool. In a room only the owner runs flight and hits; the copies follow the
 * state that WriteState sends and ReadState applies.
 */
#include "game/projectiles/BulletCtrl.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/net/NetObject.h"
#include "engine/net/NetView.h"
#include "engine/net/RoomClient.h"
#include "engine/physics/Collider.h"
#include "engine/render/Effects.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/SoundManager.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"

using engine::Object;
using engine::Vector3;
using engine::net::CallInfo;

ZARN_REGISTER_BEHAVIOUR(BulletCtrl);

// Two pools, because a room arrow carries a network object and one made outside a room does not.
// The references are weak, so a parked arrow destroyed elsewhere leaves an empty entry, not a
// dangling pointer.
engine::Fifo<engine::Weak<BulletCtrl>> BulletCtrl::m_listBulletCtrl;
engine::Fifo<engine::Weak<BulletCtrl>> BulletCtrl::m_listRoomBulletCtrl;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(BulletCtrl::m_listBulletCtrl, BulletCtrl::m_listRoomBulletCtrl);

constexpr Vector3 kRoomSpawn{0, -200, 0};

Vector3 CirclePos(CommonMonsterCtrl& m) {
    return m.m_transformCircle ? m.m_transformCircle->position() : m.transform().position();
}
Vector3 HeroPos() {
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    return hero ? hero->transform().position() : Vector3{};
}
using projectile::Finite;
void RecycleObject(Object& o) {
    if (auto* b = o.GetComponent<BulletCtrl>()) b->Recycle();
}
}  // namespace

// Returns null, with a log line, when no arrow can be made, so callers must check.
BulletCtrl* BulletCtrl::GetOne(Object* shooter, BattleAttribute battleAttribute, float attackVal, float poisonDamage,
                               int side, int type) {
    BulletCtrl* arrow = nullptr;
    const bool room = NetworkPlayer::m_isMultiPlayer;
    auto& pool = room ? m_listRoomBulletCtrl : m_listBulletCtrl;
    // A single parked arrow stays parked: its trail may still be fading.
    arrow = projectile::TakeParked(pool, 1, room);
    if (!arrow && room) {
        NetworkPlayer::InstallObjectHooks();
        auto net = engine::net::RoomClient::Main().Instantiate("Arrow", kRoomSpawn, engine::Quaternion::Identity());
        Object* obj = net ? engine::net::LocalObject(*net) : nullptr;
        arrow = obj ? obj->GetComponent<BulletCtrl>() : nullptr;
        if (!arrow) {
            engine::LogError("the room could not make an arrow");
            return nullptr;
        }
        obj->SetActive(false);
        Object::DontDestroyOnLoad(obj);  // parked between places too, with its network object
    } else if (!arrow) {
        Object* obj = engine::Templates::Instantiate("ItemPrefab/Arrow");
        arrow = obj ? obj->GetComponent<BulletCtrl>() : nullptr;
        if (!arrow) {
            engine::LogError("ItemPrefab/Arrow: no arrow");
            if (obj) Object::Destroy(obj);
            return nullptr;
        }
        obj->SetActive(false);
        Object::DontDestroyOnLoad(obj);
    }
    arrow->m_transform = &arrow->transform();
    arrow->m_battleAttribute = battleAttribute;
    arrow->SetTrailColor();
    arrow->m_shooter.Reset(shooter);
    arrow->m_attackVal = attackVal;
    arrow->m_poisonDamage = poisonDamage;
    arrow->m_side = side;
    arrow->m_type = type;
    arrow->m_isCritical = false;
    // Nothing of an arrow's earlier life may reach this one: a stale monster shooter would
    // take a rebound for a shot it never fired.
    arrow->m_monsterShooter.Reset(nullptr);
    // Cleared here and not in Recycle, as TypeExtra still reads them after the arrow is parked. A
    // caller must set them after GetOne.
    arrow->m_valueA = arrow->m_valueB = arrow->m_valueC = 0;
    return arrow;
}

void BulletCtrl::SetTrailColor() {
    if (!m_trailRenderer) return;
    engine::Color c = projectile::ElementColor(m_battleAttribute);
    m_trailRenderer->color = c;
    m_trailRenderer->endColor = {c.r, c.g, c.b, 0};
}

void BulletCtrl::StartMove(Vector3 startPos, Vector3 vec, float dis) {
    m_transform = &transform();
    Launch(startPos, vec, dis);
    ++m_launch;
    // Done before activation, or the trail could draw a streak from where the last flight ended to
    // the new start.
    if (m_trailRenderer) m_trailRenderer->Clear();
    // Set before the object wakes: OnTriggerEnter ignores contacts while this is false, so one
    // made on activation would be lost.
    m_flying = true;
    object()->SetActive(true);
    ProjectileList::Add(*object(), &RecycleObject);
}

void BulletCtrl::Recycle() {
    m_flying = false;
    ProjectileList::Remove(*object());
    // A second call ends here; an arrow entered in the pool twice could be handed to two shots at
    // once.
    if (!object()->activeSelf()) return;
    object()->SetActive(false);
    // In a room the copies hide as the stream tells them the arrow is parked.
    (net() ? m_listRoomBulletCtrl : m_listBulletCtrl).emplace_back(this);
}

void BulletCtrl::OnEnable() {
    m_transform = &transform();
    if (!HasLocalAuthority()) {
        // No trail from the creation point: it shows from the first snap on.
        m_trailShown = false;
        if (m_trailRenderer) {
            m_trailRenderer->emitting = false;
            m_trailRenderer->Clear();
        }
    }
}

void BulletCtrl::OnDisable() {
    if (m_trailRenderer) m_trailRenderer->Clear();
}

void BulletCtrl::FixedUpdate() {
    if (!HasLocalAuthority()) {
        CopyStep();
        return;
    }
    if (!m_flying) return;
    if (OwnerStep(kSpeed, engine::Time::fixedDeltaTime)) Recycle();
}

void BulletCtrl::GenHitEffect(BattleAttribute battleAttribute, Vector3 pos) {
    GlobalCtrl::GenHitEffect(battleAttribute, pos);
}

void BulletCtrl::GenEffect(const std::string& prefabName, Vector3 pos) {
    InstantEffectCtrl::GenOne(prefabName, nullptr, pos, -1);
}

// Plays the effect here through the lambda and passes the same values on for the room, so their
// order and types must match the bound handler.
void BulletCtrl::SendHitEffect(Vector3 pos) {
    projectile::Send(
        this, "GenHitEffect", [&] { GenHitEffect(m_battleAttribute, pos); }, m_battleAttribute, pos);
}

void BulletCtrl::EndUnlessPiercing() {
    // Type 4 flies on through scenery and its own side; a living monster it hurts still ends it,
    // in HitMonster.
    if (m_type != 4) Recycle();
}

void BulletCtrl::OnTriggerEnter(engine::Collider* other) {
    // Copies stop here, so a hit is counted once, by the owner. The m_flying test drops contacts
    // that arrive after Recycle, so an arrow touching two living monsters in one step hurts just
    // the first.
    if (!m_flying || !other || !HasLocalAuthority()) return;
    if (projectile::FromShooter(other, m_shooter.Get())) return;
    const Vector3 pos = m_transform->position();
    if (other->CompareTag("Monster")) {
        CommonMonsterCtrl* monster = CommonMonsterCtrl::GetOne(other);
        if (!monster || monster->m_isDying) return;  // flies on through the dying
        if (m_side == 2) {
            EndUnlessPiercing();  // monsters' arrows never hurt monsters
            return;
        }
        HitMonster(*monster);
        return;
    }
    const bool hero = other->CompareTag("Player"), summon = other->CompareTag("Summon"),
               building = other->CompareTag("Building");
    if (hero || summon || building) {
        if (m_side != 2) {
            EndUnlessPiercing();
            return;
        }
        SendHitEffect(pos);
        if (hero) projectile::HitHero(other, m_battleAttribute, m_attackVal, m_poisonDamage, m_monsterShooter.Get());
        else if (summon) projectile::HitSummon(other, m_battleAttribute, m_attackVal, m_poisonDamage);
        else projectile::HitCanyonTarget(m_battleAttribute, m_attackVal, m_poisonDamage);
        Recycle();
        // Played at the hero's position, also when a summon or a building was struck.
        SoundManager::Play3D(SoundType::ArrowHit, HeroPos(), 1);
        return;
    }
    // The arrow flies on through these; a tag not named in this method counts as scenery below.
    if (other->CompareTag("Arrow") || other->CompareTag("Effects") || other->CompareTag("Trigger") ||
        other->CompareTag("Chest") || other->CompareTag("MagicBall"))
        return;
    EndUnlessPiercing();  // scenery
}

void BulletCtrl::HitMonster(CommonMonsterCtrl& monster) {
    const Vector3 pos = m_transform->position();
    SendHitEffect(pos);
    const float d = Vector3::Distance(m_startPos, pos);
    const bool autoAim = PlayerCtrl::m_isAutoAim;
    // With auto-aim, 10 units flown, agility 50 and m_valueC 2 give 10 × 20 + 50 × 2 = 300.
    // Without it m_valueA replaces the 20 and m_valueB the m_valueC.
    if (m_type == 4) {
        // Piercing: the farther it flew, the harder it hits; attack and element play no part.
        float damage = d * (autoAim ? 20 : m_valueA) + Player::GetAgility(true) * (autoAim ? m_valueC : m_valueB);
        projectile::ReduceMonsterHP(monster, damage, true, false);
    } else {
        // Type 1 takes its factor straight from m_valueC; for the rest HitFactor works it out from
        // the point, direction and distance of the hit. The product overwrites m_attackVal, which
        // GetOne sets anew for the next shot.
        float factor = m_type == 1 ? m_valueC
                                   : monster.HitFactor(pos, m_transform->forward(), m_type == 0, d,
                                                       Player::IsSuperArcher());
        m_attackVal *= factor;
        projectile::BeAttackMonster(monster, m_battleAttribute, m_attackVal, m_poisonDamage, m_side, m_isCritical);
    }
    projectile::StealLifeFrom(monster);
    // Parked before the extras run: pos was copied above, and the value fields last until the next
    // GetOne.
    Recycle();
    SoundManager::Play3D(SoundType::ArrowHit, CirclePos(monster), 1);
    TypeExtra(monster, pos);
}

// Adds what a type does beyond its damage; types 0, 1 and 4 have nothing here. With auto-aim,
// types 2 and 6 read m_valueB in place of m_valueA.
void BulletCtrl::TypeExtra(CommonMonsterCtrl& monster, Vector3 pos) {
    const bool autoAim = PlayerCtrl::m_isAutoAim;
    switch (m_type) {
        case 2: {
            float t = autoAim ? m_valueB : m_valueA;
            projectile::Send(
                &monster, "GenFollowEffect", [&] { monster.GenFollowEffect("Trap", t); }, std::string("Trap"), t);
            projectile::Send(&monster, "SufferFrozen", [&] { monster.SufferFrozen(t); }, t);
            break;
        }
        case 3:
            projectile::Send(
                &monster, "SufferRot", [&] { monster.SufferRot(m_valueA, m_valueB); }, m_valueA, m_valueB);
            projectile::Send(
                &monster, "GenFollowEffect", [&] { monster.GenFollowEffect("AuraSimpleShadow", m_valueA); },
                std::string("AuraSimpleShadow"), m_valueA);
            break;
        case 5: {
            CameraCtrl::Shake(0.5f, 0);
            SoundManager::Play3D(SoundType::FireExplosion, pos, 1);
            projectile::Send(
                this, "GenEffect", [&] { GenEffect("FireExplosionNormal", pos); }, std::string("FireExplosionNormal"),
                pos);
            // One roll for the whole burst, the struck monster included.
            bool crit = false;
            float a = Player::GetAttackVal(true, crit, false, false, true);
            // A flat part plus a share of attack: m_valueB 100, attack 200 and m_valueC 1.5 give
            // 400. Monsters within m_valueA, edge included, all take the same amount, however far
            // from the centre.
            const float damage = m_valueB + a * m_valueC;
            // Gathered first and hurt second, so a hit that changes the monster list cannot upset
            // the loop over it.
            std::vector<CommonMonsterCtrl*> caught;
            for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl)
                if (m && !m->m_isDying && Vector3::Distance(m->transform().position(), pos) <= m_valueA)
                    caught.push_back(m);
            for (CommonMonsterCtrl* m : caught)
                projectile::Send(
                    m, "SufferAttributeDamage", [&] { m->SufferAttributeDamage(BattleAttribute::Fire, damage, crit); },
                    BattleAttribute::Fire, damage, crit);
            break;
        }
        case 6: {
            float threshold = autoAim ? m_valueB : m_valueA;
            // The limit test also guards the division. At 45 of 300 HP the share is 15, below a
            // threshold of 20, so the finishing blow is 46, one more than is left. A share equal
            // to the threshold does nothing.
            if (monster.m_hpLimit > 0 && monster.m_hp / monster.m_hpLimit * 100 < threshold) {
                projectile::Send(
                    this, "GenEffect", [&] { GenEffect("SoulExplosion", pos); }, std::string("SoulExplosion"), pos);
                float kill = (float)(monster.m_hp + 1);
                projectile::ReduceMonsterHP(monster, kill, true, false);
            }
            break;
        }
        default: break;
    }
}

// ---- room ----

void BulletCtrl::WriteState(engine::net::StateWriter& w) {
    // When WriteFlight returns false, nothing more is written. The values below must keep the
    // order and types in which ReadState takes them.
    if (!projectile::WriteFlight(w, *this, m_flying)) return;
    w.Write((int32_t)m_battleAttribute);
    w.Write(transform().position());
    w.Write(transform().rotation());
}

void BulletCtrl::ReadState(engine::net::StateReader& r) {
    bool launched = false;
    if (!projectile::ReadFlight(r, *this, *object(), launched)) return;
    auto element = r.Next<int32_t>();
    auto pos = r.Next<Vector3>();
    auto rot = r.Next<engine::Quaternion>();
    // All three values are taken before one is used, so a short or bad state changes neither
    // colour nor place.
    if (!r.Ok() || !projectile::ValidElement(element) || !Finite(pos)) return;
    m_transform = &transform();
    if (m_battleAttribute != (BattleAttribute)element) {
        m_battleAttribute = (BattleAttribute)element;
        SetTrailColor();
    }
    if (launched) {
        // A new flight: no trail from where the last one ended.
        m_transform->SetPosition(pos);
        m_trailShown = false;
        if (m_trailRenderer) {
            m_trailRenderer->emitting = false;
            m_trailRenderer->Clear();
        }
    }
    // ReadPosition stands first so that it runs on a launch too; the other way round, || would
    // skip it. The trail starts once per flight, after the arrow has been placed, so no line leads
    // from the old spot.
    if ((ReadPosition(pos, rot) || launched) && !m_trailShown && m_trailRenderer) {
        m_trailShown = true;
        m_trailRenderer->Clear();
        m_trailRenderer->emitting = true;
    }
}

void BulletCtrl::OnNetworkCreated(engine::net::NetObject& net, bool /*own*/) {
    m_transform = &transform();
    net.SetStateWriter([this](engine::net::StateWriter& w) { WriteState(w); });
    net.SetStateReader([this](engine::net::StateReader& r) { ReadState(r); });
    projectile::BindHitEffect(net, this);
    net.Bind("GenEffect", [this](const CallInfo& info, std::string name, Vector3 pos) {
        // Calls from a peer that does not own the arrow are dropped; local calls pass.
        if (!FromOwner(info) && !info.local) return;
        // A peer's name would become a resource path: only effects that exist play.
        if (InstantEffectCtrl::IsKnownEffect(name) && Finite(pos)) GenEffect(name, pos);
    });
}

// Drops the references only; the parked arrows themselves are not destroyed here.
void BulletCtrl::ResetStatics() {
    m_listBulletCtrl.clear();
    m_listRoomBulletCtrl.clear();
}
