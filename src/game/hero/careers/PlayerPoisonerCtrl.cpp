/*
 * Runs the Poisoner's blows, timed powers and skills where this hero has local authority, and
 * plays the effects sent to its copies. A press enters through ExecuteSkill(skill): three ids go
 * to melee::Press and act later, when the animation event calls the overload without arguments,
 * while the others are spent and act at once. The timed ones leave their duration and strength in
 * Player::m_skillState, where Update reads the storm and ExecuteAttack the poison master. Effects
 * leave by name through melee::OnHero and arrive at the handlers bound in OnNetworkCreated.
 */
#include "game/hero/careers/PlayerPoisonerCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimEvents.h"
#include "engine/core/Time.h"
#include "engine/net/NetObject.h"
#include "game/content/Skill.h"
#include "game/core/CameraCtrl.h"
#include "game/core/SoundManager.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/hero/careers/MeleeCareer.h"
#include "game/player/Player.h"

using engine::Vector3;
using engine::net::CallInfo;

ZARN_REGISTER_BEHAVIOUR(PlayerPoisonerCtrl);
ZARN_ANIM_EVENT(PlayerPoisonerCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(PlayerPoisonerCtrl, EndAttack);
static const bool kSkillEvent = [] {
    // ExecuteSkill has two overloads; the declared type of this pointer picks the one without
    // arguments for the event.
    void (PlayerPoisonerCtrl::*event)() = &PlayerPoisonerCtrl::ExecuteSkill;
    engine::AnimEvents::Register<PlayerPoisonerCtrl>("ExecuteSkill", event);
    return true;
}();

void PlayerPoisonerCtrl::Update() {
    CommonUpdate();
    if (!HasLocalAuthority()) return;
    SkillState& s = Player::m_skillState;
    if (s.m_poisonStormTime <= 0) return;
    // The storm's damage is a rate per second: 50 with a frame of 0.02 s makes 1 for this frame.
    const float poison = s.m_poisonStormDamage * engine::Time::deltaTime;
    melee::StormFrame(*this, [poison](CommonMonsterCtrl* m) {
        melee::OnMonster(m, "SufferPoisonDamage", &CommonMonsterCtrl::SufferPoisonDamage, poison);
    });
}

void PlayerPoisonerCtrl::StartAttack() { melee::StartAttack(*this, "Attack1"); }

void PlayerPoisonerCtrl::ExecuteAttack() {
    if (!HasLocalAuthority()) return;
    SoundManager::Play3D(SoundType::AttackWarrior, transform().position(), 1);
    const SkillState& s = Player::m_skillState;
    float f = m_isAutoAim ? 0.5f : 0.6f;
    // The poison master adds to the factor instead of multiplying it: 0.2 turns 0.5 into 0.7 and
    // 0.6 into 0.8.
    if (s.m_poisonMasterTime > 0) f += s.m_poisonMasterFactor;
    const float dis = Player::GetAttackDis(), poison = Player::GetPoisonDamage(true);
    int hits = 0;
    melee::ForEachLiving([&](CommonMonsterCtrl* m) {
        if (!melee::InFan(*this, m, 90, dis)) return;
        melee::MeleeHit(*this, m, 1, f, poison, false);
        ++hits;
    });
    // Called for a swing that met nobody too, with hits at 0.
    melee::AfterBlow(*this, hits);
}

void PlayerPoisonerCtrl::EndAttack() { melee::EndAttack(*this); }

void PlayerPoisonerCtrl::ExecuteSkill(std::shared_ptr<Skill> skill) {
    float a, b, c;
    // a, b and c hold no value until TakePress has filled them, so nothing may read them before
    // this test.
    if (!melee::TakePress(*this, skill, a, b, c)) return;
    const std::string& id = skill->m_id;
    SkillState& s = Player::m_skillState;
    const Vector3 me = transform().position();
    if (id == "SK1038") melee::Press(*this, skill, 6);
    else if (id == "SK1041" || id == "SK1050") melee::Press(*this, skill, 14);
    else if (id == "SK1043") {
        melee::Spend(skill);
        melee::OnHero(*this, "PoisonStormEffect", &PlayerPoisonerCtrl::PoisonStormEffect, a);
        s.m_poisonStormTime = a;
        // Here a is the duration, and b and c make the rate: b 20, will 100 and c 0.5 give 70 per
        // second.
        s.m_poisonStormDamage = b + Player::GetWill(true) * c;
        SoundManager::Play3D(SoundType::SkillEnhance, me, 1);
        LostInvisible();
    } else if (id == "SK1049") {
        melee::Spend(skill);
        melee::Aura(*this, "AuraRingWater", a);
        s.m_poisonMasterTime = a;
        // b is a percentage: 20 is kept as 0.2, the form ExecuteAttack adds.
        s.m_poisonMasterFactor = b * 0.01f;
        SoundManager::Play3D(SoundType::SkillEnhance, me, 1);
    } else if (id == "SK1051") {
        melee::Spend(skill);
        melee::Aura(*this, "AuraRingFire", b);
        s.m_desperateTime = b;
        // The price is c HP but at most 80% of what she has, so paying it cannot take her last HP.
        // With c 300 and a 2, a hero at 1000 HP pays 300 for 600 attack, and one at 100 HP pays 80
        // for 160. Note that b is the duration here, not a.
        const float cost = std::min(c, Player::GetHP() * 0.8f);
        Player::AddHP(-cost);
        s.m_desperateAttack = cost * a;
        SoundManager::Play3D(SoundType::SkillEnhance, me, 1);
    }
}

void PlayerPoisonerCtrl::ExecuteSkill() {
    float a, b, c;
    // These are the ids the press handler gives to melee::Press. A new skill of this kind needs an
    // entry in both places and its own branch, because the last else takes whatever is neither
    // SK1038 nor SK1041.
    std::shared_ptr<Skill> skill = melee::TakeEvent(*this, {"SK1038", "SK1041", "SK1050"}, a, b, c);
    if (!skill) return;
    const std::string& id = skill->m_id;
    const Vector3 me = transform().position();
    if (id == "SK1038") {
        SoundManager::Play3D(SoundType::Skill1, me, 1);
        melee::HeroEffect(*this, "PoisonWeaken", me + Vector3{0, 0.2f, 0});
        melee::ForEachLiving([&](CommonMonsterCtrl* m) {
            // The distance is squared, so 30 means a radius of about 5.5.
            if ((m->transform().position() - me).SqrMagnitude() > 30) return;
            melee::OnMonster(m, "SufferPoisonWeaken", &CommonMonsterCtrl::SufferPoisonWeaken, b, a);
        });
    } else if (id == "SK1041") {
        melee::OnHero(*this, "DeathSlashEffect", &PlayerPoisonerCtrl::DeathSlashEffect);
        // One roll serves the whole slash: the monsters in the fan share its damage and its
        // critical flag.
        bool crit = false;
        const float d = melee::RollAttack(crit) * a + b;
        melee::ForEachLiving([&](CommonMonsterCtrl* m) {
            if (!melee::InFan(*this, m, 90, 5)) return;
            // Below C percent the scythe takes twice what is left: a sure kill.
            float dmg = m->m_hp < m->m_hpLimit * c * 0.01 ? (float)(2 * m->m_hp) : d;
            melee::SkillDamage(*this, m, dmg, crit);
        });
    } else {
        melee::OnHero(*this, "DizzySlashEffect", &PlayerPoisonerCtrl::DizzySlashEffect);
        const float d = Player::GetWill(true) * a + b;
        melee::ForEachLiving([&](CommonMonsterCtrl* m) {
            if (!melee::InFan(*this, m, 90, 5)) return;
            melee::SkillDamage(*this, m, d, false);
            // Checked after the damage, so a monster the slash has just killed is not made dizzy.
            if (!m->m_isDying) melee::OnMonster(m, "SufferDizzy", &CommonMonsterCtrl::SufferDizzy, c);
        });
    }
}

namespace {
// The slash calls carry no position, so each copy places the effect where it has the hero and
// along that facing.
void Slash(PlayerCtrl& hero, const char* effect) {
    CameraCtrl::Shake(0.5f, 0);
    const Vector3 me = hero.transform().position();
    InstantEffectCtrl::GenOne(effect, me, hero.transform().forward(), -1);
    SoundManager::Play3D(SoundType::FireExplosion, me, 1);
}
}  // namespace

void PlayerPoisonerCtrl::DeathSlashEffect() { Slash(*this, "ShadowSlash"); }
void PlayerPoisonerCtrl::DizzySlashEffect() { Slash(*this, "FireSlash"); }
void PlayerPoisonerCtrl::PoisonStormEffect(float duration) { melee::Aura(*this, "ArcaneDome", duration); }

void PlayerPoisonerCtrl::OnNetworkCreated(engine::net::NetObject& net, bool own) {
    PlayerCtrl::OnNetworkCreated(net, own);
    net.Bind("DeathSlashEffect", [this](const CallInfo& info) {
        if (melee::EffectCallOk(*this, info, "DeathSlashEffect", true)) DeathSlashEffect();
    });
    net.Bind("DizzySlashEffect", [this](const CallInfo& info) {
        if (melee::EffectCallOk(*this, info, "DizzySlashEffect", true)) DizzySlashEffect();
    });
    // The duration comes with the call and must be finite; the two slashes carry no values and
    // pass true.
    net.Bind("PoisonStormEffect", [this](const CallInfo& info, float duration) {
        if (melee::EffectCallOk(*this, info, "PoisonStormEffect", std::isfinite(duration))) PoisonStormEffect(duration);
    });
}
