/*
 * Fires the hero's arrows and bow skills on the copy that has local authority, and shows the
 * gale's spray on the others. A pressed skill enters through ExecuteSkill(skill), which either
 * acts at once (SK1007, SK1012) or hands the skill to ranged::Store. The "ExecuteSkill" animation
 * event later runs the overload without arguments, which takes the skill from m_executeSkill and
 * ends in ShootSkillArrow or Gale. An id therefore has to be known on both sides: in the press
 * branches and in kArrowSkills or the SK1030 check.
 */
#include "game/hero/careers/PlayerArcherCtrl.h"

#include <cmath>

#include "engine/anim/AnimEvents.h"
#include "engine/net/NetObject.h"
#include "game/content/Skill.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/SoundManager.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/hero/UI_GameUI.h"
#include "game/hero/careers/RangedCareer.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/projectiles/BulletCtrl.h"

using engine::Vector3;

ZARN_REGISTER_BEHAVIOUR(PlayerArcherCtrl);
ZARN_ANIM_EVENT(PlayerArcherCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(PlayerArcherCtrl, EndAttack);
// ExecuteSkill is overloaded, so its bare name would be ambiguous here; the cast picks the version
// without arguments. The lambda exists to run the registration during static initialization.
static const bool kSkillEvent = [] {
    engine::AnimEvents::Register<PlayerArcherCtrl>(
        "ExecuteSkill", static_cast<void (PlayerArcherCtrl::*)()>(&PlayerArcherCtrl::ExecuteSkill));
    return true;
}();

namespace {
constexpr float kMuzzle = 0.55f;  // how far ahead of the hero arrows leave

// The arrow type and range of each one-arrow skill.
struct ArrowSkill {
    const char* id;
    // Handed to BulletCtrl::GetOne as its last argument. The plain attack passes 0 there and
    // Volley passes 1, so SK1032 flies the same type as a plain attack.
    int type;
    bool rangeB;    // the range is B instead of the attack distance
    float range;    // a fixed range (0: none)
};
// SK1030 is absent because it shoots no arrow.
constexpr ArrowSkill kArrowSkills[] = {
    {"SK1008", 2, false, 0}, {"SK1009", 4, false, 200}, {"SK1022", 6, false, 0},
    {"SK1023", 5, false, 0}, {"SK1029", 3, false, 0},   {"SK1032", 0, true, 0},
};
}  // namespace

void PlayerArcherCtrl::StartAttack() { ranged::StartAttack(*this); }

void PlayerArcherCtrl::EndAttack() { ranged::EndAttack(*this); }

// Wear and the sound come before the arrow is requested, so they happen even when GetOne gives
// none.
void PlayerArcherCtrl::ExecuteAttack() {
    if (!HasLocalAuthority()) return;
    if (!m_isAutoAim) ++Player::m_manualShootNum;
    ranged::Wear();
    SoundManager::Play3D(SoundType::AttackArcher, transform().position(), 1);
    ranged::Roll roll = ranged::AttackRoll();
    BulletCtrl* arrow =
        BulletCtrl::GetOne(object(), GetBattleAttribute(), roll.val, Player::GetPoisonDamage(true), 0, 0);
    if (!arrow) return;
    arrow->m_isCritical = roll.isCritical;
    ranged::Shot shot = ranged::Aim(*this, ranged::ArrowFacing(*this), kMuzzle, Player::GetAttackDis());
    arrow->StartMove(shot.start, shot.dir, Player::GetAttackDis());
}

void PlayerArcherCtrl::ExecuteSkill(std::shared_ptr<Skill> skill) {
    if (!skill || !HasLocalAuthority()) return;
    if (skill->m_isCommon) return PlayerCtrl::ExecuteSkill(skill);
    const std::string& id = skill->m_id;
    ranged::Values v = ranged::ValuesOf(*skill);
    if (id == "SK1007") {
        UI_GameUI::UseSkill(skill);
        SoundManager::Play3D(SoundType::AttackArcher, transform().position(), 1);
        Volley(v.a, v.b, v.c);
        LostInvisible();
    } else if (id == "SK1012") {
        UI_GameUI::UseSkill(skill);
        ranged::HeroEffect(*this, "Transfer", transform().position());
        // The second argument is a squared distance, so a reach of 20 is passed as 400.
        AutoAim(false, v.a * v.a, false);
    } else if (id == "SK1008" || id == "SK1022" || id == "SK1023" || id == "SK1029" || id == "SK1030") {
        // Squared again: 1000 is a reach of about 31.6 units.
        if (m_isAutoAim) AutoAim(false, 1000, false);
        ranged::Store(*this, skill, 9);
    } else if (id == "SK1009") {
        // The reach equals SK1009's fixed range in kArrowSkills, so the hero can turn to whatever
        // the arrow has the range for.
        if (m_isAutoAim) AutoAim(false, 40000, true);  // up to 200 units, through obstacles
        ranged::Store(*this, skill, 9);
    } else if (id == "SK1032") {
        if (m_isAutoAim) AutoAim(false, 1000, false);
        ranged::Store(*this, skill, 10);
    }
}

void PlayerArcherCtrl::ExecuteSkill() {
    if (!HasLocalAuthority() || !m_executeSkill) return;
    // The local copy of the pointer keeps the skill alive to the end of the method, even if
    // m_executeSkill is reset meanwhile.
    std::shared_ptr<Skill> skill = m_executeSkill;
    if (skill->m_isCommon) return PlayerCtrl::ExecuteSkill();
    // Checked before UseSkill, so an id this class cannot fire leaves without being used.
    bool known = skill->m_id == "SK1030";
    for (const ArrowSkill& s : kArrowSkills) known = known || skill->m_id == s.id;
    if (!known) return;
    UI_GameUI::UseSkill(skill);
    ranged::Values v = ranged::ValuesAt(*skill, m_executeSkillLevel);
    if (skill->m_id == "SK1030") Gale(v.a, v.b, v.c);
    else ShootSkillArrow(*skill, v.a, v.b, v.c);
}

// Shoots up to `a` arrows at monsters within `b` units; `c` travels with each arrow.
void PlayerArcherCtrl::Volley(float a, float b, float c) {
    // The 0.1 guards against truncation: a value stored as 2.9999998 still gives 3 arrows.
    const int n = (int)(a + 0.1f);
    const Vector3 me = transform().position();
    int shot = 0;
    // One arrow per monster, in the live list's order, until n have flown.
    for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl) {
        if (shot >= n) break;
        // A monster skipped here or by the height check uses up no arrow, as the count rises only
        // after a launch.
        if (!m || m->m_isDying || Vector3::Distance(m->transform().position(), me) > b) continue;
        Vector3 circle = ranged::CirclePos(*m);
        if (std::abs(circle.y - me.y) > 5) continue;
        ranged::Roll roll = ranged::AttackRoll();
        BulletCtrl* arrow =
            BulletCtrl::GetOne(object(), GetBattleAttribute(), roll.val, Player::GetPoisonDamage(true), 0, 1);
        if (!arrow) break;
        arrow->m_isCritical = roll.isCritical;
        arrow->m_valueC = c;
        // The direction runs from the hero's own position, but the arrow starts one unit higher,
        // so it flies parallel to that line and one unit above it.
        Vector3 d = (circle - me).Normalized();
        arrow->StartMove(me + Vector3{0, 1, 0} + d * kMuzzle, d, Player::GetAttackDis());
        ++shot;
    }
}

void PlayerArcherCtrl::ShootSkillArrow(const Skill& skill, float a, float b, float c) {
    const ArrowSkill* def = nullptr;
    for (const ArrowSkill& s : kArrowSkills)
        if (skill.m_id == s.id) def = &s;
    if (!def) return;
    const bool deadeye = skill.m_id == "SK1032";
    if (deadeye && !m_isAutoAim) ++Player::m_manualShootNum;
    ranged::Wear();
    SoundManager::Play3D(SoundType::AttackArcher, transform().position(), 1);
    ranged::Roll roll = ranged::AttackRoll();
    // SK1032 puts `a` into the damage itself: a roll of 100 with a = 3 gives 300. The others keep
    // the plain roll and rely on the values set on the arrow below.
    BulletCtrl* arrow = BulletCtrl::GetOne(object(), GetBattleAttribute(), roll.val * (deadeye ? a : 1),
                                           Player::GetPoisonDamage(true), 0, def->type);
    if (!arrow) return;
    arrow->m_isCritical = roll.isCritical;
    arrow->m_valueA = a;
    arrow->m_valueB = b;
    arrow->m_valueC = c;
    // SK1032 takes `b`, SK1009 its fixed 200, the rest the attack distance. Aiming and flight must
    // share this one value.
    float range = def->rangeB ? b : def->range > 0 ? def->range : Player::GetAttackDis();
    ranged::Shot shot = ranged::Aim(*this, transform().forward(), kMuzzle, range);
    arrow->StartMove(shot.start, shot.dir, range);
}

void PlayerArcherCtrl::Gale(float a, float b, float c) {
    // A false result means the call was not sent, so the effect is shown here directly.
    if (!Rpc("StormSkillEffect", engine::net::Target::All)) StormSkillEffect();
    SoundManager::Play3D(SoundType::AttackMage, transform().position(), 1);
    // With a = 50, b = 2 and 100 agility, each monster caught takes 250.
    const float damage = a + Player::GetAgility(true) * b;
    const Vector3 me = transform().position(), facing = transform().forward();
    // Targets are gathered first, so that a death changing the live list cannot disturb the loop
    // that deals the damage.
    std::vector<CommonMonsterCtrl*> caught;
    for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl)
        if (m && !m->m_isDying && GlobalCtrl::JudgeInLineRange(ranged::CirclePos(*m), m->m_radius, me, facing, 15, 2))
            caught.push_back(m);
    for (CommonMonsterCtrl* m : caught) {
        projectile::ReduceMonsterHP(*m, damage, true, false);
        // A monster killed by the damage is not pushed.
        if (m->m_isDying) continue;
        projectile::Send(m, "SufferPush", [&] { m->SufferPush(c, facing); }, c, facing);
    }
}

void PlayerArcherCtrl::StormSkillEffect() {
    InstantEffectCtrl::GenOne("SprayPhysicLarge", transform().position() + Vector3{0, 1, 0}, transform().forward(), -1);
}

void PlayerArcherCtrl::OnNetworkCreated(engine::net::NetObject& net, bool own) {
    PlayerCtrl::OnNetworkCreated(net, own);
    // Only the hero's owner or a local call may trigger the spray; calls from anyone else are
    // ignored.
    net.Bind("StormSkillEffect", [this](const engine::net::CallInfo& info) {
        if (FromOwner(info) || info.local) StormSkillEffect();
    });
}
