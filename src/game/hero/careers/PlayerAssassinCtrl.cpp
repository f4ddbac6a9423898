/*
 * Carries out the Assassin's thrusts and skills, with the shared steps left to the melee helpers.
 * A press reaches ExecuteSkill(skill): SK1037, SK1045 and SK1048 take effect at once, while
 * SK1044, SK1046 and SK1047 go to melee::Press and are finished by the "ExecuteSkill" animation
 * event. SK1037 ends by starting a normal attack, so its blow lands through ExecuteAttack and gets
 * its strength from BackFactor.
 */
#include "game/hero/careers/PlayerAssassinCtrl.h"

#include "engine/anim/AnimEvents.h"
#include "game/content/Skill.h"
#include "game/core/SoundManager.h"
#include "game/hero/careers/MeleeCareer.h"
#include "game/player/Player.h"
#include "game/projectiles/ThrowKnifeCtrl.h"
#include "game/skills/ClockCtrl.h"

using engine::Vector3;

ZARN_REGISTER_BEHAVIOUR(PlayerAssassinCtrl);
ZARN_ANIM_EVENT(PlayerAssassinCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(PlayerAssassinCtrl, EndAttack);
// The typed member pointer selects the overload without arguments, which the bare name could not
// do.
static const bool kSkillEvent = [] {
    void (PlayerAssassinCtrl::*event)() = &PlayerAssassinCtrl::ExecuteSkill;
    engine::AnimEvents::Register<PlayerAssassinCtrl>("ExecuteSkill", event);
    return true;
}();

void PlayerAssassinCtrl::StartAttack() { melee::StartAttack(*this, "Attack1"); }

// A small angle means the monster looks the same way the blow travels, so the hero stands at its
// back. A monster facing +z with the hero two units behind it gives 0 degrees, thus 6 by hand. The
// limits are exclusive: exactly 45 counts as the side and exactly 130 as the front.
float PlayerAssassinCtrl::BackFactor(Vector3 monsterForward, Vector3 toMonster, bool autoAim) {
    // A vector of no length has no side: it counts as a strike from behind.
    if (monsterForward.SqrMagnitude() < 1e-12f || toMonster.SqrMagnitude() < 1e-12f) return autoAim ? 4.0f : 6.0f;
    float angle = Vector3::Angle(monsterForward, toMonster);
    if (angle < 45) return autoAim ? 4.0f : 6.0f;
    if (angle < 130) return autoAim ? 2.0f : 3.0f;
    return 1;
}

void PlayerAssassinCtrl::ExecuteAttack() {
    if (!HasLocalAuthority()) return;
    SoundManager::Play3D(SoundType::AttackWarrior, transform().position(), 1);
    const float dis = Player::GetAttackDis(), poison = Player::GetPoisonDamage(true);
    const Vector3 me = transform().position();
    int hits = 0;
    melee::ForEachLiving([&](CommonMonsterCtrl* m) {
        if (!melee::InLine(*this, m, dis, 0.3f)) return;
        float k = BackFactor(m->transform().forward(), m->transform().position() - me, m_isAutoAim);
        melee::MeleeHit(*this, m, k, 0, poison, true);
        ++hits;
    });
    // Called after a miss too, with a count of 0.
    melee::AfterBlow(*this, hits);
}

void PlayerAssassinCtrl::EndAttack() { melee::EndAttack(*this); }

void PlayerAssassinCtrl::ExecuteSkill(std::shared_ptr<Skill> skill) {
    // These hold nothing until TakePress succeeds, so they must not be read before its check.
    float a, b, c;
    if (!melee::TakePress(*this, skill, a, b, c)) return;
    const std::string& id = skill->m_id;
    SkillState& s = Player::m_skillState;
    const Vector3 me = transform().position();
    if (id == "SK1037") {
        melee::Spend(skill);
        melee::HeroEffect(*this, "Transfer", me);
        SoundManager::Play3D(SoundType::Skill1, me, 1);
        CommonMonsterCtrl* target = nullptr;
        // Starting at the skill's reach makes one search do both jobs: with a = 8, a monster at 6
        // is taken and one at exactly 8 is not.
        float best = a;
        melee::ForEachLiving([&](CommonMonsterCtrl* m) {
            float d = Vector3::Distance(m->transform().position(), me);
            if (d < best) {
                best = d;
                target = m;
            }
        });
        if (!target) return;  // spent, and the hero stays
        // Facing and landing point are fixed before the monster is told of the stab, so its
        // reaction cannot shift them.
        const Vector3 mf = target->transform().forward();
        // A monster at z = 10 facing +z with radius 0.5 puts the hero at z = 8.9.
        const Vector3 q = target->transform().position() - mf * (target->m_radius + 0.6f);
        melee::OnMonster(target, "SufferBackStab", &CommonMonsterCtrl::SufferBackStab);
        melee::MoveHero(*this, q);
        // The hero takes over the monster's facing and so looks at its back. This has to precede
        // StartAttack, so that the thrust goes towards the monster.
        melee::OnHero<PlayerCtrl>(*this, "SetForward", &PlayerCtrl::SetForward, mf);
        melee::HeroEffect(*this, "Transfer", q);
        StartAttack();
    } else if (id == "SK1044" || id == "SK1046") {
        if (m_isAutoAim) AutoAim(false, 1000, false);
        melee::Press(*this, skill, 13);
    } else if (id == "SK1045") {
        melee::Spend(skill);
        ClockCtrl::GenOne(a, Player::GetHP(), me);
        SoundManager::Play3D(SoundType::SkillEnhance, me, 1);
    } else if (id == "SK1047") {
        // No automatic aiming here: the strike runs wherever the hero is facing.
        melee::Press(*this, skill, 8);
    } else if (id == "SK1048") {
        melee::Spend(skill);
        s.m_bigHeartTime = a;
        s.m_bigHeartMaxFactor = b;
        // The ring gets the same time as the state above, so both are given one duration.
        melee::Aura(*this, "AuraRingFire", a);
        SoundManager::Play3D(SoundType::SkillEnhance, me, 1);
    }
}

void PlayerAssassinCtrl::KnifeAim(Vector3& start, Vector3& direction) {
    const Vector3 me = transform().position(), fwd = transform().forward();
    start = me + Vector3{fwd.x * 0.55f, 1 + fwd.y * 0.55f, fwd.z * 0.55f};
    direction = fwd;
    if (CommonMonsterCtrl* target = GetClosestMonster(11)) {
        const Vector3 t = target->transform().position();
        const float r = Vector3::Distance(t, me);
        // The heading keeps the hero's facing and only the climb is fitted, as rise over distance.
        // At 10 units on level ground, a monster 4 high gives a rise of 0 + 2 - 1 = 1 over 10.
        // With a target the vector is not of unit length.
        direction = {fwd.x * r, t.y + target->m_height * 0.5f - start.y, fwd.z * r};
    }
}

void PlayerAssassinCtrl::ExecuteSkill() {
    float a, b, c;
    std::shared_ptr<Skill> skill = melee::TakeEvent(*this, {"SK1044", "SK1046", "SK1047"}, a, b, c);
    if (!skill) return;
    const std::string& id = skill->m_id;
    const Vector3 me = transform().position(), fwd = transform().forward();
    if (id == "SK1047") {
        const Vector3 end = me + fwd * a;
        const float d = Player::GetAgility(true) * b;
        int hits = 0;
        melee::ForEachLiving([&](CommonMonsterCtrl* m) {
            // The reach goes one unit past the point where the hero will land.
            if (!melee::InLine(*this, m, a + 1, 1.5f)) return;
            // Below `c` percent of its limit a monster takes twice its remaining HP. With a limit
            // of 1000 and c = 20, one at 150 takes 300, while one at exactly 200 takes the normal
            // damage.
            float dmg = m->m_hp < m->m_hpLimit * c * 0.01 ? (float)(2 * m->m_hp) : d;
            melee::SkillDamage(*this, m, dmg, false);
            ++hits;
        });
        melee::AfterBlow(*this, hits);
        melee::HeroEffect(*this, "Transfer", me);
        melee::HeroEffect(*this, "Transfer", end);
        // The move comes last because InLine measures from the hero; moving earlier would shift
        // the line being struck.
        melee::MoveHero(*this, end);
        return;
    }
    bool crit = false;
    const float attack = melee::RollAttack(crit), agility = Player::GetAgility(true);
    // SK1044 weighs the attack roll by `b` when auto-aiming and by `c` by hand: 50 agility, a = 2
    // and a roll of 100 give 200 with b = 1 and 250 with c = 1.5. The other branch can only be
    // SK1046, since SK1047 has returned.
    ThrowKnifeCtrl* knife =
        id == "SK1044"
            ? ThrowKnifeCtrl::GetOne(0, agility * a + attack * (m_isAutoAim ? b : c), 0, 0, crit)
            : ThrowKnifeCtrl::GetOne(1, attack + agility * a, Player::GetIntellect(true) * b, c, crit);
    if (!knife) return;
    Vector3 start, dir;
    KnifeAim(start, dir);
    knife->StartMove(start, dir, kKnifeDistance);
}
