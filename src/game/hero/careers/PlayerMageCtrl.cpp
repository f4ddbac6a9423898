/*
 * Casts the Mage's bullets and spells on the copy with local authority and replays the two bursts
 * on the hero's other copies. A press arrives in ExecuteSkill(skill), where SK1017 and SK1026 work
 * at once and the other spells go to ranged::Store. The "ExecuteSkill" animation event then calls
 * the overload without arguments, which reads m_executeSkill and m_executeSkillLevel and casts.
 * Damage is worked out once by the caster, while the burst methods only shake the camera, play a
 * sound and show an effect.
 */
#include "game/hero/careers/PlayerMageCtrl.h"

#include <cmath>

#include "engine/anim/AnimEvents.h"
#include "engine/core/Random.h"
#include "engine/net/NetObject.h"
#include "game/allies/SummonCtrl.h"
#include "game/content/Monster.h"
#include "game/content/Skill.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/SoundManager.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/hero/UI_GameUI.h"
#include "game/hero/careers/RangedCareer.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/projectiles/MageBulletCtrl.h"
#include "game/skills/PoisonSwampCtrl.h"

using engine::Vector3;

ZARN_REGISTER_BEHAVIOUR(PlayerMageCtrl);
ZARN_ANIM_EVENT(PlayerMageCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(PlayerMageCtrl, EndAttack);
// The cast chooses between the two ExecuteSkill overloads, which the name alone would leave
// ambiguous.
static const bool kSkillEvent = [] {
    engine::AnimEvents::Register<PlayerMageCtrl>(
        "ExecuteSkill", static_cast<void (PlayerMageCtrl::*)()>(&PlayerMageCtrl::ExecuteSkill));
    return true;
}();

namespace {
constexpr float kMuzzle = 1.5f;

// Earth is the default, so a value without a case of its own still gets a valid effect name.
const char* ExplosionOf(BattleAttribute a) {
    switch (a) {
        case BattleAttribute::Water: return "FrostExplosionNormal";
        case BattleAttribute::Fire: return "FireExplosionNormal";
        case BattleAttribute::Thunder: return "LightExplosionNormal";
        case BattleAttribute::Dark: return "ShadowExplosionNormal";
        default: return "EarthExplosionNormal";
    }
}
}  // namespace

float PlayerMageCtrl::AttackRange() { return Player::GetAttackDis() - 1; }

void PlayerMageCtrl::StartAttack() { ranged::StartAttack(*this); }

void PlayerMageCtrl::EndAttack() { ranged::EndAttack(*this); }

void PlayerMageCtrl::ExecuteAttack() {
    if (!HasLocalAuthority()) return;
    ranged::Wear();
    SoundManager::Play3D(SoundType::AttackMage, transform().position(), 1);
    ranged::Roll roll = ranged::AttackRoll();
    MageBulletCtrl* b = MageBulletCtrl::GetOne(GetBattleAttribute(), roll.val, Player::GetPoisonDamage(true), 0);
    if (!b) return;
    b->m_isCritical = roll.isCritical;
    // Aim is given 0 here, where the Archer gives its range; the bullet's reach is set by
    // StartMove alone.
    ranged::Shot shot = ranged::Aim(*this, ranged::ArrowFacing(*this), kMuzzle, 0);
    b->StartMove(shot.start, shot.dir, AttackRange());
}

void PlayerMageCtrl::ExecuteSkill(std::shared_ptr<Skill> skill) {
    if (!skill || !HasLocalAuthority()) return;
    if (skill->m_isCommon) return PlayerCtrl::ExecuteSkill(skill);
    const std::string& id = skill->m_id;
    const Vector3 me = transform().position();
    if (id == "SK1011" || id == "SK1015" || id == "SK1028") {
        // Nothing is used up at this point: UseSkill is called by the animation event, when the
        // spell is really cast.
        ranged::Store(*this, skill, 6);
    } else if (id == "SK1019" || id == "SK1020") {
        ranged::HeroEffect(*this, "LightPrepare", me + Vector3{0, 0.2f, 0});
        ranged::Store(*this, skill, 11);
    } else if (id == "SK1031") {
        if (m_isAutoAim) AutoAim(true, 1000, false);
        ranged::Store(*this, skill, 12);
    } else if (id == "SK1017") {
        UI_GameUI::UseSkill(skill);
        ranged::Values v = ranged::ValuesOf(*skill);
        // The aura joins the shared effect list only if it was created, which keeps null out of
        // that list.
        if (InstantEffectCtrl* aura = InstantEffectCtrl::GenOne("AuraRingWater", &transform(), {0, 0.1f, 0}, v.a))
            GlobalCtrl::m_listCommonEffect.push_back(aura);
        SkillState& s = Player::m_skillState;
        s.m_magicMasterTime = v.a;
        // Percentages become factors: b = 30 gives 0.7 and c = 25 gives 0.25.
        s.m_magicMasterSkillFactor = 1 - v.b / 100;
        s.m_magicMasterConvertFactor = v.c / 100;
        SoundManager::Play3D(SoundType::SkillEnhance, me, 1);
    } else if (id == "SK1026") {
        // Runs before the cool-downs are wound back. The loop passes over SK1026 itself, so the
        // skill cannot shorten its own wait.
        UI_GameUI::UseSkill(skill);
        ranged::Values v = ranged::ValuesOf(*skill);
        GenEffect("Transfer", me);
        // Empty slots too, and with no floor: a slot may be ready early next time.
        for (int i = 0; i < 6; ++i)
            if (Player::m_wearingSkill[i] != "SK1026") UI_GameUI::m_skillCD[i] -= v.a;
        SoundManager::Play3D(SoundType::SkillEnhance, me, 1);
    }
}

void PlayerMageCtrl::ExecuteSkill() {
    if (!HasLocalAuthority() || !m_executeSkill) return;
    // Holding its own pointer keeps the skill, and the `id` reference into it, valid until the
    // method ends.
    std::shared_ptr<Skill> skill = m_executeSkill;
    if (skill->m_isCommon) return PlayerCtrl::ExecuteSkill();
    const std::string& id = skill->m_id;
    // These are the ids the press stores. A new stored spell must be added here as well as to the
    // branches below, or its event ends without a cast.
    if (id != "SK1011" && id != "SK1015" && id != "SK1019" && id != "SK1020" && id != "SK1028" && id != "SK1031")
        return;
    UI_GameUI::UseSkill(skill);
    ranged::Values v = ranged::ValuesAt(*skill, m_executeSkillLevel);
    // Read once, so damage, sounds and effects of one cast share the same place and direction.
    const Vector3 me = transform().position(), facing = transform().forward();
    if (id == "SK1011") {
        Vector3 p = me + facing * 4;
        // The second argument is what remains after a cut of `b` percent: b = 40 gives 0.6.
        PoisonSwampCtrl::GenOne(v.a, 1 - v.b / 100, p);
        SoundManager::Play3D(SoundType::Skill1, p, 1);
    } else if (id == "SK1015") {
        // Drawn once and sent with the call, so the copies show the element that the damage below
        // uses.
        auto e = (BattleAttribute)engine::Random::Range(0, 5);
        Vector3 p = me + Vector3{0, 1, 0} + facing * 6;
        if (!Rpc("RandomExplosionEffect", engine::net::Target::All, e, p)) RandomExplosionEffect(e, p);
        ranged::Roll roll = ranged::AttackRoll();
        // Mastery of the drawn element and the attack roll each have their own weight: 40 * 2 +
        // 100 * 0.5 = 130.
        const float damage = Player::GetMaster((int)e, true) * v.b + roll.val * v.c;
        // The radius is measured from the burst, six units ahead, and not from the hero.
        for (CommonMonsterCtrl* m : ranged::MonstersWithin(p, v.a))
            projectile::Send(
                m, "SufferAttributeDamage", [&] { m->SufferAttributeDamage(e, damage, roll.isCritical); }, e, damage,
                roll.isCritical);
    } else if (id == "SK1019") {
        // MP must be read before it is emptied on the next line. 600 MP with b = 3 deal 1800 to
        // each monster within `a` units.
        const float damage = Player::GetMP() * v.b;
        Player::SetMP(0);
        // The amount goes along because the strength of the camera shake depends on it.
        if (!Rpc("MagicExplosionEffect", engine::net::Target::All, damage)) MagicExplosionEffect(damage);
        for (CommonMonsterCtrl* m : ranged::MonstersWithin(me, v.a)) projectile::ReduceMonsterHP(*m, damage, true, false);
    } else if (id == "SK1020") {
        SoundManager::Play3D(SoundType::Skill1, me, 1);
        ranged::HeroEffect(*this, "AuraCastSmallLight", me);
        if (NetworkPlayer::m_isMultiPlayer) {
            // A copy of the list, so the loop holds even if the list changes during the calls. The
            // entries are weak, hence the null test for a hero that has gone.
            std::vector<engine::Weak<PlayerCtrl>> heroes = NetworkPlayer::m_listPlayerCtrl;
            for (auto& h : heroes)
                if (PlayerCtrl* p = h.Get(); p && Vector3::Distance(p->transform().position(), me) <= 10)
                    p->Rpc("AddHP", engine::net::Target::All, v.a);
        } else {
            // Alone there is nobody else to reach, so the hero is healed directly.
            AddHP(v.a);
        }
        ranged::Roll roll = ranged::AttackRoll(true);
        // The light hurts only the undead; a monster without its data is passed over.
        for (CommonMonsterCtrl* m : ranged::MonstersWithin(me, 10))
            if (m->m_monster && m->m_monster->m_type == MonsterType::Undead)
                projectile::ReduceMonsterHP(*m, roll.val * v.b, true, roll.isCritical);
        // Copied for the same reason as the heroes, as healing runs while the loop is under way.
        std::vector<SummonCtrl*> summons = GlobalCtrl::m_listSummonCtrl;
        for (SummonCtrl* s : summons)
            if (s && Vector3::Distance(s->transform().position(), me) <= 10) {
                if (NetworkPlayer::m_isMultiPlayer) s->Rpc("AddHP", engine::net::Target::All, v.a);
                else s->AddHP(v.a);
            }
    } else if (id == "SK1028") {
        Vector3 p = me + facing * 1.2f;
        SoundManager::Play3D(SoundType::Skill1, p, 1);
        // The wall is built 15 units wide, so `a` is the wanted width: 30 gives a scale of 2.
        const float scale = v.a / 15;
        // Place and facing are sent, so that the copies put the wall where the caster did,
        // whatever their own hero's position is at that moment.
        if (!Rpc("GenMagicWall", engine::net::Target::All, v.c, scale, v.b, p, facing))
            GenMagicWall(v.c, scale, v.b, p, facing);
    } else if (id == "SK1031") {
        ranged::Wear();
        SoundManager::Play3D(SoundType::AttackMage, me, 1);
        ranged::Roll roll = ranged::AttackRoll();
        // A plain bullet with its roll multiplied by `a`; it flies `b` units instead of
        // AttackRange.
        MageBulletCtrl* b =
            MageBulletCtrl::GetOne(GetBattleAttribute(), roll.val * v.a, Player::GetPoisonDamage(true), 0);
        if (!b) return;
        b->m_isCritical = roll.isCritical;
        ranged::Shot shot = ranged::Aim(*this, facing, kMuzzle, 0);
        b->StartMove(shot.start, shot.dir, v.b);
    }
}

// Expects the damage dealt to one monster. The limits are exclusive: exactly 10000 shakes at level
// 1, and 500 or less does not shake at all.
void PlayerMageCtrl::MagicExplosionEffect(float damage) {
    if (damage > 10000) CameraCtrl::Shake(0.5f, 2);
    else if (damage > 3000) CameraCtrl::Shake(0.5f, 1);
    else if (damage > 500) CameraCtrl::Shake(0.5f, 0);
    SoundManager::Play3D(SoundType::FireExplosion, transform().position(), 1);
    InstantEffectCtrl::GenOne("VoidExplosion", nullptr, transform().position() + Vector3{0, 2, 0}, -1);
}

void PlayerMageCtrl::RandomExplosionEffect(BattleAttribute randomAttribute, Vector3 pos) {
    CameraCtrl::Shake(0.5f, 0);
    // The sound comes from the hero, although the burst is shown at `pos`.
    SoundManager::Play3D(SoundType::FireExplosion, transform().position(), 1);
    InstantEffectCtrl::GenOne(ExplosionOf(randomAttribute), nullptr, pos, -1);
}

void PlayerMageCtrl::OnNetworkCreated(engine::net::NetObject& net, bool own) {
    PlayerCtrl::OnNetworkCreated(net, own);
    // Taken only from the hero's owner or a local call, and only with a finite number: infinity
    // would pass the largest shake limit, and NaN would fail each comparison.
    net.Bind("MagicExplosionEffect", [this](const engine::net::CallInfo& info, float damage) {
        if ((FromOwner(info) || info.local) && std::isfinite(damage)) MagicExplosionEffect(damage);
    });
    net.Bind("RandomExplosionEffect", [this](const engine::net::CallInfo& info, BattleAttribute a, Vector3 pos) {
        // The element arrives as a plain number that may lie outside the enum, so it is held to 0
        // to 4; a position with a NaN or infinite part is dropped too.
        bool ok = (int)a >= 0 && (int)a <= 4 && std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(pos.z);
        if ((FromOwner(info) || info.local) && ok) RandomExplosionEffect(a, pos);
    });
}
