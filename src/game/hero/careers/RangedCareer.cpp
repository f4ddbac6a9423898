/*
 * Gives the ranged careers their common steps: starting and ending an attack, aiming and rolling a
 * shot, finding monsters near a point and reading skill values. The functions keep no state of
 * their own; they work on the hero passed in, on Player and on GlobalCtrl's monster list.
 * StartAttack sets m_attackState, which then refuses a further start until it is back at 0.
 */
#include "game/hero/careers/RangedCareer.h"

#include "engine/anim/Animator.h"
#include "game/content/Skill.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"

using engine::Vector3;

namespace ranged {

bool StartAttack(PlayerCtrl& hero) {
    if (hero.m_attackState > 0) return false;
    // Covers the time when the state is back at 0 but the attack clip is still playing.
    if (hero.m_animator && hero.m_animator->IsName("Attack")) return false;
    if (PlayerCtrl::m_isAutoAim) hero.AutoAim(true, 1000, false);
    hero.m_attackState = 1;
    hero.m_curAnimIndex = -1;
    if (hero.m_animator) {
        hero.m_animator->SetInteger("AnimState", 5);
        hero.m_animator->speed = 1;
    }
    hero.LostInvisible();
    return true;
}

void EndAttack(PlayerCtrl& hero) {
    hero.m_resetAttackTime = 0.2f;
    hero.PlayBattleIdleAnimation();
}

Vector3 ArrowFacing(PlayerCtrl& hero) {
    return hero.m_transformArrowBase ? hero.m_transformArrowBase->forward() : hero.transform().forward();
}

Shot Aim(PlayerCtrl& hero, Vector3 facing, float k, float range) {
    const Vector3 me = hero.transform().position();
    Shot s;
    s.start = me + Vector3{0, 1, 0} + facing * k;
    Vector3 flat{facing.x, 0, facing.z};
    // The target is picked along the hero's own forward, whichever facing the shot takes.
    if (CommonMonsterCtrl* m = hero.GetClosestMonster(range)) {
        float d = Vector3::Distance(me, m->transform().position());
        // The facing alone steers the shot sideways; the monster gives only distance and height.
        // For a monster 10 away on level ground and 3 tall, a level shot starts at 1 and gets 10
        // along the facing and 0.5 up. The direction is therefore not of unit length, and a facing
        // straight up or down gives no horizontal part.
        Vector3 h = flat.SqrMagnitude() > 1e-10f ? flat.Normalized() * d : Vector3{};
        s.dir = {h.x, m->transform().position().y + m->m_height * 0.5f - s.start.y, h.z};
    } else {
        s.dir = {flat.x, facing.y, flat.z};
    }
    return s;
}

Roll AttackRoll(bool isShow) {
    Roll r;
    r.val = Player::GetAttackVal(true, r.isCritical, isShow, false, true);
    return r;
}

void Wear() {
    if (EquipmentObject* weapon = Player::m_wearingEquip[0]) weapon->AddUseNum();
}

Vector3 CirclePos(CommonMonsterCtrl& m) {
    return m.m_transformCircle ? m.m_transformCircle->position() : m.transform().position();
}

// Returns a list of its own, so callers may deal damage while walking it even if the global list
// changes.
std::vector<CommonMonsterCtrl*> MonstersWithin(Vector3 pos, float dis) {
    std::vector<CommonMonsterCtrl*> out;
    for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl)
        if (m && !m->m_isDying && Vector3::Distance(m->transform().position(), pos) <= dis) out.push_back(m);
    return out;
}

Values ValuesAt(const Skill& skill, int level) {
    Values v;
    v.level = level;
    skill.GetExecuteValue(level, v.a, v.b, v.c);
    return v;
}

Values ValuesOf(const Skill& skill) { return ValuesAt(skill, Player::GetSkillLevel(skill.m_id) - 1); }

void HeroEffect(PlayerCtrl& hero, const std::string& name, Vector3 pos) {
    // Target::All covers this machine too, so a sent call returns at once; playing it here as well
    // would show the effect twice.
    if (NetworkPlayer::m_isMultiPlayer && hero.Rpc("GenEffect", engine::net::Target::All, name, pos)) return;
    hero.GenEffect(name, pos);
}

void Store(PlayerCtrl& hero, const std::shared_ptr<Skill>& skill, int animVal) {
    hero.m_executeSkill = skill;
    hero.m_executeSkillLevel = Player::GetSkillLevel(skill->m_id) - 1;
    hero.StartSkill(animVal);
}

}  // namespace ranged
