/*
 * Shoots the Summoner's bullets and carries out the career's skills where this hero has local
 * authority. A press keeps the skill and its level in m_executeSkill and m_executeSkillLevel and
 * starts the clip; the animation event then reads both and branches to Summon, Sacrifice, Devour
 * or Meteor. Call enters new units in GlobalCtrl::m_listSummonCtrl, which Sacrifice and Devour
 * search for units of type 2 under this player's authority. Skills marked common go to PlayerCtrl
 * at both stages.
 */
#include "game/hero/careers/PlayerSummonerCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimEvents.h"
#include "engine/net/NetObject.h"
#include "game/allies/SummonKinds.h"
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
#include "game/player/SMAddition.h"
#include "game/projectiles/MageBulletCtrl.h"

using engine::Vector3;

ZARN_REGISTER_BEHAVIOUR(PlayerSummonerCtrl);
ZARN_ANIM_EVENT(PlayerSummonerCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(PlayerSummonerCtrl, EndAttack);
static const bool kSkillEvent = [] {
    engine::AnimEvents::Register<PlayerSummonerCtrl>(
        "ExecuteSkill", static_cast<void (PlayerSummonerCtrl::*)()>(&PlayerSummonerCtrl::ExecuteSkill));
    return true;
}();

namespace {
// How far ahead of the hero, along the shot's facing, a bullet starts.
constexpr float kMuzzle = 1.2f;
// Both ExecuteSkill overloads test against this list, so a new skill must be entered here as well
// as given a branch.
const char* const kSkills[] = {"SK1033", "SK1034", "SK1035", "SK1036", "SK1039", "SK1040", "SK1042"};

bool Known(const std::string& id) {
    return std::find_if(std::begin(kSkills), std::end(kSkills), [&](const char* s) { return id == s; }) !=
           std::end(kSkills);
}
// Call adds this before it halves the attack, so the title is worth 500 in each share.
float TitleBonus() { return Player::HasTitle("GT1018") ? 1000.0f : 0.0f; }
}  // namespace

float PlayerSummonerCtrl::AttackFactor() { return m_isAutoAim ? 1.0f : 1.2f; }

void PlayerSummonerCtrl::StartAttack() { ranged::StartAttack(*this); }

void PlayerSummonerCtrl::EndAttack() { ranged::EndAttack(*this); }

void PlayerSummonerCtrl::ExecuteAttack() {
    if (!HasLocalAuthority()) return;
    // The weapon wears by the shot, not by the hit: this runs before a bullet is even obtained.
    ranged::Wear();
    SoundManager::Play3D(SoundType::AttackMage, transform().position(), 1);
    ranged::Roll roll = ranged::AttackRoll();
    MageBulletCtrl* b =
        MageBulletCtrl::GetOne(GetBattleAttribute(), roll.val * AttackFactor(), Player::GetPoisonDamage(true), 0);
    if (!b) return;
    b->m_isCritical = roll.isCritical;
    ranged::Shot shot = ranged::Aim(*this, ranged::ArrowFacing(*this), kMuzzle, 0);
    // The flight length is one less than the attack distance: 10 gives 9, counted from a start
    // already kMuzzle ahead.
    b->StartMove(shot.start, shot.dir, Player::GetAttackDis() - 1);
}

void PlayerSummonerCtrl::ExecuteSkill(std::shared_ptr<Skill> skill) {
    if (!skill || !HasLocalAuthority()) return;
    if (skill->m_isCommon) return PlayerCtrl::ExecuteSkill(skill);
    m_executeSkill = skill;
    // Levels count from 1 and the value lookup from 0. Keeping the level here means the event uses
    // the one held at the press, even if the skill is raised in between.
    m_executeSkillLevel = Player::GetSkillLevel(skill->m_id) - 1;
    if (Known(skill->m_id)) StartSkill(6);
}

void PlayerSummonerCtrl::ExecuteSkill() {
    if (!HasLocalAuthority() || !m_executeSkill) return;
    // A copy of the pointer keeps the skill, and the id reference taken from it, alive should a
    // call below replace m_executeSkill.
    std::shared_ptr<Skill> skill = m_executeSkill;
    if (skill->m_isCommon) return PlayerCtrl::ExecuteSkill();
    const std::string& id = skill->m_id;
    if (!Known(id)) return;
    // Runs before the branch, so a Sacrifice or Devour that finds no summon has still passed
    // through UseSkill.
    UI_GameUI::UseSkill(skill);
    ranged::Values v = ranged::ValuesAt(*skill, m_executeSkillLevel);
    if (id == "SK1036") Sacrifice(v.a, v.b);
    else if (id == "SK1039") Devour(v.a);
    else if (id == "SK1040") Meteor(v.a, v.b, v.c);
    else Summon(id, v.a, v.b, v.c);
}

// Gets a unit, gives it its stats, puts it in place and lists it. The result is null when no unit
// could be had, and the caller must allow for that.
SummonCtrl* PlayerSummonerCtrl::Call(const char* prefabName, const std::string& summonID, double hpLimit, float attack,
                                     float defence, BattleAttribute element, Vector3 pos) {
    if (NetworkPlayer::m_isMultiPlayer) {
        // A second call replaces this player's own summon of that id, never another
        // player's units.
        std::vector<SummonCtrl*> live = GlobalCtrl::m_listSummonCtrl;
        // The loop walks a copy because Unlist takes entries out of the real list.
        for (SummonCtrl* s : live)
            if (s && s->m_summonID == summonID && s->HasLocalAuthority()) {
                s->Recycle();
                GlobalCtrl::Unlist(GlobalCtrl::m_listSummonCtrl, s);
            }
    }
    SoundManager::Play3D(SoundType::Skill1, transform().position(), 1);
    SummonCtrl* s = SummonCtrl::GetOne(prefabName, 2, summonID, -1, 1);
    if (!s) return nullptr;
    // The bonus goes in before the split: an attack of 3000 with the title becomes 4000, so 2000
    // in each half.
    attack += TitleBonus();
    // Half the attack in the stat block, half in the unit's second share.
    s->m_info.m_hpLimit = hpLimit;
    s->m_info.m_attackVal = attack * 0.5f;
    s->m_attackShare = attack * 0.5f;
    s->m_info.m_defenceVal = defence;
    // The unit starts at full health, so this must follow the limit.
    s->m_hp = hpLimit;
    s->m_battleAttribute = element;
    s->SetPosition(pos, transform().forward());
    // Placed after SetPosition, as the effect is shown where the unit now stands.
    ranged::HeroEffect(*this, "Transfer", s->transform().position());
    auto& list = GlobalCtrl::m_listSummonCtrl;
    // The unit may be in the list already; a second entry could make Sacrifice count its attack
    // twice.
    if (std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
    return s;
}

// The meaning of a, b and c changes with the id: they may be health, factors, defence or a special
// power of the unit. Health is built from GetSummonHP, a part per hero level and an SMAddition
// bonus, plus a share that depends on the skill.
void PlayerSummonerCtrl::Summon(const std::string& id, float a, float b, float c) {
    const Vector3 me = transform().position(), facing = transform().forward(), right = transform().right();
    const float level = (float)Player::m_info.m_level;
    if (id == "SK1033") {
        // With a 2000 at level 10 this is 7000 on top of the summon HP and the bonus. Each of the
        // two spirits gets the full health and attack; they do not share them.
        const double hp = Player::GetSummonHP() + a + level * 500 + SMAddition::m_earthHP;
        const float attack = Player::GetIntellect(true) * b + SMAddition::m_earthAttack;
        Call("EarthSpirit1", "SUM1002", hp, attack, c, BattleAttribute::Physic, me + facing + right * 1.6f);
        Call("EarthSpirit2", "SUM1003", hp, attack, c, BattleAttribute::Physic, me + facing - right * 1.6f);
    } else if (id == "SK1034") {
        bool crit = false;
        const double hp = Player::GetSummonHP() + Player::GetHPLimit(true) + level * 400 + SMAddition::m_deathHP;
        const float attack = Player::GetAttackVal(true, crit, true, true, false) + SMAddition::m_deathAttack;
        SummonCtrl* s = Call("Death", "SUM1001", hp, attack, Player::GetDefenceVal(true, true, false),
                             GetBattleAttribute(), me + facing);
        // Needed because the lines below write through s directly.
        if (!s) return;
        s->m_info.m_criticalRate = Player::GetCriticalRate(true);
        s->m_info.m_criticalVal = Player::GetCriticalVal(true);
        // For Death the three values are special powers only; health, attack and defence come from
        // the hero's own stats.
        if (auto* death = dynamic_cast<SM_DeathCtrl*>(s)) {
            death->m_deathRedFactor = c;
            death->m_dizzyRate = a;
            death->m_dizzyTime = b;
        }
    } else if (id == "SK1035") {
        // b is a multiple of the MP limit: b 2, a limit of 1500 and level 10 give 3000 + 3000
        // before the bonuses.
        const double hp = Player::GetSummonHP() + b * Player::GetMPLimit(true) + level * 300 + SMAddition::m_fireHP;
        const float attack = Player::GetMaster((int)BattleAttribute::Fire, true) * a + SMAddition::m_fireAttack;
        SummonCtrl* s = Call("FireSpirit", "SUM1004", hp, attack, 10, BattleAttribute::Fire, me + right * 1.5f);
        // No null check is needed first: dynamic_cast of a null pointer gives null.
        if (auto* fire = dynamic_cast<SM_FireSpiritCtrl*>(s)) fire->m_defenceRot = c;
    } else if (id == "SK1042") {
        const double hp = Player::GetSummonHP() + b * Player::GetMPLimit(true) + level * 300 + SMAddition::m_iceHP;
        const float attack = Player::GetMaster((int)BattleAttribute::Water, true) * a + SMAddition::m_iceAttack;
        // The ice spirit stands on the left and the fire spirit on the right, so the two are not
        // placed on one spot.
        SummonCtrl* s = Call("IceSpirit", "SUM1005", hp, attack, 10, BattleAttribute::Water, me - right * 1.5f);
        if (auto* ice = dynamic_cast<SM_IceSpiritCtrl*>(s)) ice->m_speedReduceTime = c;
    }
}

void PlayerSummonerCtrl::Sacrifice(float a, float b) {
    auto& list = GlobalCtrl::m_listSummonCtrl;
    if (list.empty()) return;
    const Vector3 me = transform().position();
    float sum = 0;
    // A copy keeps the walk valid even if Kill changes the list.
    std::vector<SummonCtrl*> live = list;
    for (auto it = live.rbegin(); it != live.rend(); ++it) {
        SummonCtrl* s = *it;
        if (!s || s->m_type != 2 || !s->HasLocalAuthority()) continue;
        if (Vector3::Distance(s->transform().position(), me) > 5) continue;
        // a is a percentage, and the attack is read before the unit is killed: two summons of 800
        // with a 50 give 400 each, 800 in all.
        sum += s->GetAttackVal(true) * 0.01f * a;
        // Killed outright, whatever the Summoner's damage factor would make of a hit.
        s->Kill();
    }
    // With no summon in reach the sum is 0, and a power still running from an earlier sacrifice
    // keeps its values.
    if (sum <= 1) return;
    SoundManager::Play3D(SoundType::SkillEnhance, me, 1);
    ranged::HeroEffect(*this, "AuraCastFire", me);
    if (InstantEffectCtrl* aura = InstantEffectCtrl::GenOne("AuraRingFire", &transform(), {0, 0.1f, 0}, b))
        GlobalCtrl::m_listCommonEffect.push_back(aura);
    // Set, not added: a new sacrifice replaces the time and attack of the last one.
    Player::m_skillState.m_sacrificeTime = b;
    Player::m_skillState.m_sacrificeAttackVal = sum;
}

void PlayerSummonerCtrl::Devour(float a) {
    const Vector3 me = transform().position();
    SummonCtrl* best = nullptr;
    // Compared with squared distances, so only summons nearer than 100 are considered.
    float bestD2 = 10000;
    std::vector<SummonCtrl*> live = GlobalCtrl::m_listSummonCtrl;
    for (auto it = live.rbegin(); it != live.rend(); ++it) {
        SummonCtrl* s = *it;
        if (!s || s->m_type != 2 || !s->HasLocalAuthority()) continue;
        float d2 = (s->transform().position() - me).SqrMagnitude();
        if (d2 < bestD2) {
            best = s;
            bestD2 = d2;
        }
    }
    if (!best) return;
    SoundManager::Play3D(SoundType::SkillEnhance, me, 1);
    ranged::HeroEffect(*this, "AuraCastFire", me);
    // Heals by a percent of the HP the summon has left, so it must come before Kill: a 50 and 3000
    // HP give 1500. The next line holds the hero at the limit, so 9000 of 10000 ends at 10000.
    Player::AddHP((float)(a * best->m_hp * 0.01));
    if (Player::GetHP() > Player::GetHPLimit(true)) Player::SetHP(Player::GetHPLimit(true));
    best->Kill();
}

void PlayerSummonerCtrl::Meteor(float a, float b, float c) {
    const Vector3 p = transform().position() + Vector3{0, 0.2f, 0} + transform().forward() * 6;
    // If the call could not be sent, the effect is played here alone; the damage below does not
    // depend on it.
    if (!Rpc("MeteoriteEffect", engine::net::Target::All, p)) MeteoriteEffect(p);
    const float damage = Player::GetIntellect(true) * a + b;
    // The radius of 8 is measured from a point 6 ahead, so monsters nearly 2 behind the hero are
    // struck too. The function returns its own vector, so deaths do not disturb the loop.
    for (CommonMonsterCtrl* m : ranged::MonstersWithin(p, 8)) {
        projectile::ReduceMonsterHP(*m, damage, true, false);
        if (m->m_isDying) continue;
        projectile::Send(m, "SufferDizzy", [&] { m->SufferDizzy(c); }, c);
    }
}

void PlayerSummonerCtrl::MeteoriteEffect(Vector3 pos) {
    CameraCtrl::Shake(0.5f, 0);
    // The sound comes from the hero, while the pillar stands at the point of impact.
    SoundManager::Play3D(SoundType::FireExplosion, transform().position(), 1);
    InstantEffectCtrl::GenOne("FirePillarBlast", nullptr, pos, -1);
}

void PlayerSummonerCtrl::OnNetworkCreated(engine::net::NetObject& net, bool own) {
    PlayerCtrl::OnNetworkCreated(net, own);
    net.Bind("MeteoriteEffect", [this](const engine::net::CallInfo& info, Vector3 pos) {
        // The position arrives with the call; a NaN or infinite coordinate would put the effect
        // nowhere, so such a call is dropped.
        bool ok = std::isfinite(pos.x) && std::isfinite(pos.y) && std::isfinite(pos.z);
        if ((FromOwner(info) || info.local) && ok) MeteoriteEffect(pos);
    });
}
