#pragma once
// What the three ranged careers (Archer, Mage, Summoner) share: starting and ending the
// attack, the aiming rule of their shots, the attack roll, the weapon's wear, the monsters
// a skill reaches, and effect calls that go to every copy of the hero in a room.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/Enums.h"

class PlayerCtrl;
class CommonMonsterCtrl;
class Skill;

namespace ranged {

// The shared start of an attack; false when one is already running.
bool StartAttack(PlayerCtrl& hero);
void EndAttack(PlayerCtrl& hero);

// The aiming rule: from the hero + 1 up + facing × k, along the facing's ground direction;
// with a monster found within `range` (0: the attack distance) the shot climbs or falls to
// its middle, stretched to its distance.
struct Shot {
    engine::Vector3 start;
    engine::Vector3 dir;
};
Shot Aim(PlayerCtrl& hero, engine::Vector3 facing, float k, float range);
// The aim arrow's forward (the normal attacks), else the hero's.
engine::Vector3 ArrowFacing(PlayerCtrl& hero);

// One attack roll, with its critical flag.
struct Roll {
    float val = 0;
    bool isCritical = false;
};
Roll AttackRoll(bool isShow = false);
// One use on the worn weapon.
void Wear();

// Live, not dying monsters within `dis` of `pos`, in list order.
std::vector<CommonMonsterCtrl*> MonstersWithin(engine::Vector3 pos, float dis);
engine::Vector3 CirclePos(CommonMonsterCtrl& m);

// The skill's values A-C at the hero's level and the level index.
struct Values {
    int level = 0;
    float a = 0, b = 0, c = 0;
};
Values ValuesOf(const Skill& skill);
Values ValuesAt(const Skill& skill, int level);

// An effect on every copy of the hero ("GenEffect"), direct alone.
void HeroEffect(PlayerCtrl& hero, const std::string& name, engine::Vector3 pos);
// The skill stored for its animation event.
void Store(PlayerCtrl& hero, const std::shared_ptr<Skill>& skill, int animVal);

}  // namespace ranged
