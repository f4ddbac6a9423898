/*
 * Holds the combat steps the melee careers share. A press goes through TakePress and, for an
 * animated skill, Press, which keeps the skill and its level on the hero. The animation's event
 * then comes to TakeEvent, which spends that skill and hands back its values. Range tests pick the
 * monsters, MeleeHit or SkillDamage strikes each one, and AfterBlow settles what happens once per
 * blow. Damage and hero moves go through OnMonster and OnHero, so that a room's other copies
 * receive them too.
 */
#include "game/hero/careers/MeleeCareer.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Effects.h"
#include "game/content/Skill.h"
#include "game/core/SoundManager.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/hero/UI_GameUI.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"
#include "game/projectiles/ProjectileFlight.h"

using engine::Vector3;

namespace melee {

namespace {
// A hero without this trail passes null. The end colour keeps the same red, green and blue with
// zero alpha, so the trail fades out without changing hue.
void TrailOn(engine::Trail* t, engine::Color c) {
    if (!t) return;
    t->color = c;
    t->endColor = {c.r, c.g, c.b, 0};
    t->emitting = true;
}
}  // namespace

void StartAttack(PlayerCtrl& hero, const char* attackState) {
    // Both tests are needed to keep a repeated call from restarting the swing: the state covers an
    // attack already begun, the animator one whose animation is still showing.
    if (hero.m_attackState > 0 || (hero.m_animator && hero.m_animator->IsName(attackState))) return;
    if (PlayerCtrl::m_isAutoAim) hero.AutoAim(true, 1000, false);
    hero.m_attackState = 1;
    hero.m_curAnimIndex = -1;
    if (hero.m_animator) {
        hero.m_animator->SetInteger("AnimState", 5);
        hero.m_animator->speed = 1;
    }
    engine::Color c = projectile::ElementColor(hero.GetBattleAttribute());  // the blades glow like the shots
    TrailOn(hero.m_weaponTrail, c);
    TrailOn(hero.m_weaponTrail2, c);  // the Assassin's second blade; the others have none
    // Starting the swing is enough to end invisibility, even if the blow then hits nothing.
    hero.LostInvisible();
}

void EndAttack(PlayerCtrl& hero) {
    hero.m_resetAttackTime = 0.2f;
    hero.PlayBattleIdleAnimation();
    if (hero.m_weaponTrail) hero.m_weaponTrail->emitting = false;
    if (hero.m_weaponTrail2) hero.m_weaponTrail2->emitting = false;
}

void ReduceHP(CommonMonsterCtrl* m, float damage, bool showHUD, bool isCritical) {
    OnMonster(m, "ReduceHPRPC", &CommonMonsterCtrl::ReduceHPRPC, damage, showHUD, true, isCritical);
}

// A monster without a ground circle is measured from its own position.
Vector3 CirclePos(const CommonMonsterCtrl* m) {
    return m->m_transformCircle ? m->m_transformCircle->position() : m->transform().position();
}

// Poison is worked out from the scaled attack value, not the raw one: an attack of 100 with k 1.5,
// poisonFactor 0.2 and flatPoison 10 gives 150 damage and 40 poison. GetAttackVal fills
// isCritical, so the roll must come before BeAttack. The monster is read again after the damage
// calls, so those must not free it at once.
void MeleeHit(PlayerCtrl& hero, CommonMonsterCtrl* m, float k, float poisonFactor, float flatPoison, bool stealFirst) {
    bool isCritical = false;
    float life = 0, attackVal = 0;
    if (stealFirst) life = Player::StealLife();
    attackVal = k * Player::GetAttackVal(true, isCritical, false, false, true);
    if (!stealFirst) life = Player::StealLife();
    float poison = poisonFactor * attackVal + flatPoison;
    OnMonster(m, "BeAttack", &CommonMonsterCtrl::BeAttack, hero.GetBattleAttribute(), attackVal, poison, true,
              Player::IsWeaponRot(), Player::IsDragonSlayer(), isCritical, Player::IsWeaponDamage(),
              Player::GetDirectDamage());
    // Stolen life of 1 or less deals no extra damage; more lands as a separate hit, never critical
    // and not shown on the HUD.
    if (life > 1) ReduceHP(m, life, false, false);
    hero.GenHitEffect(CirclePos(m), m->m_radius);
}

void AfterBlow(PlayerCtrl& hero, int hitCount) {
    if (hitCount <= 0) return;
    // The weapon slot may be empty; the hit still sounds then.
    if (EquipmentObject* weapon = Player::m_wearingEquip[0]) weapon->AddUseNum();
    SoundManager::Play3D(SoundType::ArrowHit, hero.transform().position(), 1);
}

void SkillDamage(PlayerCtrl& hero, CommonMonsterCtrl* m, float d, bool isCritical) {
    ReduceHP(m, d, true, isCritical);
    hero.GenHitEffect(CirclePos(m), m->m_radius);
}

bool InFan(const PlayerCtrl& hero, const CommonMonsterCtrl* m, float angle, float radius) {
    return GlobalCtrl::JudgeInFanRange(CirclePos(m), m->m_radius, hero.transform().position(), hero.transform().forward(),
                                       angle, radius);
}

bool InLine(const PlayerCtrl& hero, const CommonMonsterCtrl* m, float length, float width) {
    return GlobalCtrl::JudgeInLineRange(CirclePos(m), m->m_radius, hero.transform().position(),
                                        hero.transform().forward(), length, width);
}

void StormFrame(PlayerCtrl& hero, const std::function<void(CommonMonsterCtrl*)>& hit) {
    const Vector3 me = hero.transform().position();
    bool touched = false;
    ForEachLiving([&](CommonMonsterCtrl* m) {
        // Compares squared distances, 25 being 5 × 5. Only the circle's centre counts here, unlike
        // in InFan and InLine, which also take the monster's radius: a centre 5.5 away is missed
        // even with a radius of 1.
        if ((CirclePos(m) - me).SqrMagnitude() > 25) return;
        hit(m);
        touched = true;
    });
    if (touched) hero.LostInvisible();
}

void HeroEffect(PlayerCtrl& hero, const std::string& effect, Vector3 pos) {
    OnHero(hero, "GenEffect", &PlayerCtrl::GenEffect, effect, pos);
}

void MoveHero(PlayerCtrl& hero, Vector3 pos) {
    // Spelling out the pointer's type fixes the (Vector3, bool) form, which OnHero could not
    // deduce by itself if SetPosition has overloads.
    void (PlayerCtrl::*set)(Vector3, bool) = &PlayerCtrl::SetPosition;
    OnHero(hero, "SetPosition", set, pos, false);
}

bool TakePress(PlayerCtrl& hero, const std::shared_ptr<Skill>& skill, float& a, float& b, float& c) {
    if (!hero.HasLocalAuthority() || !skill) return false;
    if (skill->m_isCommon) {
        // The qualified name calls the base version directly, so a career's override that came
        // here through TakePress is not entered again.
        hero.PlayerCtrl::ExecuteSkill(skill);
        return false;
    }
    Values(*skill, Player::GetSkillLevel(skill->m_id), a, b, c);
    return true;
}

// The checks run before Spend, so an event for a skill outside `ids` costs nothing. a, b and c are
// set only when a skill is returned. They use the level stored at the press, so a level change
// during the animation does not count.
std::shared_ptr<Skill> TakeEvent(PlayerCtrl& hero, std::initializer_list<const char*> ids, float& a, float& b,
                                 float& c) {
    if (!hero.HasLocalAuthority() || !hero.m_executeSkill) return nullptr;
    std::shared_ptr<Skill> skill = hero.m_executeSkill;
    if (skill->m_isCommon) {
        hero.PlayerCtrl::ExecuteSkill();
        return nullptr;
    }
    if (std::none_of(ids.begin(), ids.end(), [&](const char* id) { return skill->m_id == id; })) return nullptr;
    Spend(skill);
    Values(*skill, hero.m_executeSkillLevel, a, b, c);
    return skill;
}

// The skill and level are stored before the animation starts, so that its event finds them.
// Nothing is spent here; TakeEvent does that.
void Press(PlayerCtrl& hero, const std::shared_ptr<Skill>& skill, int animState) {
    hero.m_executeSkill = skill;
    hero.m_executeSkillLevel = Player::GetSkillLevel(skill->m_id);
    hero.StartSkill(animState);
    SoundManager::Play3D(SoundType::AttackWarrior, hero.transform().position(), 1);
}

// A wrong sender is refused with a warning, values that are not finite without one.
bool EffectCallOk(const PlayerCtrl& hero, const engine::net::CallInfo& info, const char* call, bool finite) {
    if (!hero.FromOwner(info)) {
        engine::LogWarning(std::string("hero call ") + call + " from actor " + std::to_string(info.sender) +
                           " refused: only the hero's owner may send it");
        return false;
    }
    return finite;
}

// Levels count from 1 but GetExecuteValue from 0, so level 3 is passed as 2.
void Values(const Skill& skill, int level, float& a, float& b, float& c) { skill.GetExecuteValue(level - 1, a, b, c); }

void Spend(const std::shared_ptr<Skill>& skill) { UI_GameUI::UseSkill(skill); }

void Aura(PlayerCtrl& hero, const std::string& effect, float duration) {
    // Just above the feet, so the ring does not sink into the ground circle.
    if (InstantEffectCtrl* e = hero.AttachEffect(effect, duration)) e->transform().SetLocalPosition({0, 0.1f, 0});
}

// isCritical is an output: hand it on to SkillDamage so that the hit is marked as it was rolled.
float RollAttack(bool& isCritical) { return Player::GetAttackVal(true, isCritical, false, false, true); }

}  // namespace melee
