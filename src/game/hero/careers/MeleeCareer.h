#pragma once
// What the Warrior, the Poisoner and the Assassin share: starting the attack animation with
// the blade trails coloured by element, the melee blow on one monster (critical roll, life
// steal, the hit and its effect), skill damage, calls on monsters (remote in a room, direct
// otherwise), spending a skill at its moment and the buff auras on the hero's body.
#include <functional>
#include <initializer_list>
#include <type_traits>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/net/RoomClient.h"
#include "game/core/Enums.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/monsters/CommonMonsterCtrl.h"

class PlayerCtrl;
class Skill;

namespace melee {

// Starts the attack animation unless one runs or the animator already shows `attackState`.
void StartAttack(PlayerCtrl& hero, const char* attackState);
// The attack or skill animation ended: a short pause before auto attack, battle idle, trails off.
void EndAttack(PlayerCtrl& hero);

// A call on every copy of a monster in a room, or directly outside one.
template <class... P, class... A>
void OnMonster(CommonMonsterCtrl* m, const char* method, void (CommonMonsterCtrl::*fn)(P...), A... args) {
    if (NetworkPlayer::m_isMultiPlayer && m->net()) m->Rpc(method, engine::net::Target::All, static_cast<P>(args)...);
    else (m->*fn)(static_cast<P>(args)...);
}
// A call on every copy of the hero in a room (this one at once), or directly outside one.
template <class H, class... P, class... A>
void OnHero(H& hero, const char* method, void (H::*fn)(P...), A... args) {
    if (hero.net()) hero.Rpc(method, engine::net::Target::All, static_cast<std::decay_t<P>>(args)...);
    else (hero.*fn)(static_cast<std::decay_t<P>>(args)...);
}
void HeroEffect(PlayerCtrl& hero, const std::string& effect, engine::Vector3 pos);  // "GenEffect"
void MoveHero(PlayerCtrl& hero, engine::Vector3 pos);                               // "SetPosition"(pos, false)
// The press of a career skill: false when this copy may not act or the skill is a common one
// (handed to the hero's common skills); otherwise its A, B and C at the hero's level.
bool TakePress(PlayerCtrl& hero, const std::shared_ptr<Skill>& skill, float& a, float& b, float& c);
// The animation event of the held skill: null when this copy may not act, the skill is a
// common one (handed on) or not one of `ids`; otherwise the skill, spent, with its values.
std::shared_ptr<Skill> TakeEvent(PlayerCtrl& hero, std::initializer_list<const char*> ids, float& a, float& b,
                                 float& c);
// A skill that plays an animation: kept for its event, which spends and acts.
void Press(PlayerCtrl& hero, const std::shared_ptr<Skill>& skill, int animState);
// Whether a remote effect call may play: from the hero's owner, with finite values.
bool EffectCallOk(const PlayerCtrl& hero, const engine::net::CallInfo& info, const char* call, bool finite);

// "ReduceHPRPC" with (damage, showHUD, byPlayer, isCritical).
void ReduceHP(CommonMonsterCtrl* m, float damage, bool showHUD, bool isCritical);

// The melee blow on one monster: attack value k × the attack (a fresh critical roll), life
// steal before the attack (Warrior, Assassin) or after it (Poisoner), "BeAttack" with the
// poison poisonFactor × attack value + flatPoison, the stolen life as damage, the hit effect.
void MeleeHit(PlayerCtrl& hero, CommonMonsterCtrl* m, float k, float poisonFactor, float flatPoison, bool stealFirst);
// After a blow: with at least one monster hit the weapon wears once and the hit sounds.
void AfterBlow(PlayerCtrl& hero, int hitCount);
// Skill damage on one monster: "ReduceHPRPC" (d, true, true, c) and the hit effect.
void SkillDamage(PlayerCtrl& hero, CommonMonsterCtrl* m, float d, bool isCritical);

// The monster's hit-shape origin (its ground circle).
engine::Vector3 CirclePos(const CommonMonsterCtrl* m);
bool InFan(const PlayerCtrl& hero, const CommonMonsterCtrl* m, float angle, float radius);
bool InLine(const PlayerCtrl& hero, const CommonMonsterCtrl* m, float length, float width);
// Living monsters of the live list in order; the callback may not change the list.
template <class F>
void ForEachLiving(F&& f) {
    for (size_t i = 0; i < GlobalCtrl::m_listMonsterCtrl.size(); ++i) {
        CommonMonsterCtrl* m = GlobalCtrl::m_listMonsterCtrl[i];
        if (m && !m->m_isDying) f(m);
    }
}

// A storm's frame: every living monster within 5 units takes `hit`; a touch ends invisibility.
void StormFrame(PlayerCtrl& hero, const std::function<void(CommonMonsterCtrl*)>& hit);

// A's, B's and C's values for a skill at a level (equipment factors applied).
void Values(const Skill& skill, int level, float& a, float& b, float& c);
// Spends the skill (cool-down, MP, experience) through the HUD.
void Spend(const std::shared_ptr<Skill>& skill);
// An aura on the hero's body for `duration` s, in the live-effect list.
void Aura(PlayerCtrl& hero, const std::string& effect, float duration);
// The attack value with one critical roll (the skills' formulas).
float RollAttack(bool& isCritical);

}  // namespace melee
