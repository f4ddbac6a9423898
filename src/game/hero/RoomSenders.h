#pragma once
// What a room member may do to the others' games, judged by the receiver from that member's
// own units, never from what its messages claim: the most one hit of its units could deal,
// whether it is the host (who runs the monsters, and so whatever hurts heroes), and which
// bodies it may spawn.
#include <string>

#include "engine/core/Math.h"
#include "engine/net/NetObject.h"

class PlayerCtrl;

namespace roomsenders {

// The hero member `actor` runs in this room (its live copy here), or null.
PlayerCtrl* HeroOf(int actor);
// The room's master, who runs the monsters; this client's own calls count as the host's
// too, since only its own units send them.
bool FromHost(const engine::net::CallInfo& info);

// The owner's figure the hero's stream carries for the receivers' bound: the hero's attack,
// or the larger of the stats its skills multiply (a primary stat, a mastery, the MP limit,
// its pet's attack).
float OwnHitBase();
// The most one hit of `actor`'s units (its hero, summons, shots and skill objects) could
// deal: its hero's streamed figure times the game's largest skill, aim, critical and element
// factors, plus the largest flat amount of a skill. 0 when the member has no hero here.
double HitReach(int actor);
// A monster below this share of its HP limit may be finished off by one hit whatever it
// costs (the soul arrow's threshold at its highest level).
double FinishShare();

// What hurts a hero or a summon, by who may send it: the monsters' shots and moving bombs
// (the host's, who runs the monsters), or a bomb's blast or a poison swamp (the host's, or a
// member's whose own bomb or swamp stands by the unit at `unitPos` and whose units could
// deal `amount` in one hit). `receiver` names the unit in the log ("hero", "summon").
enum class UnitHurt { Shot, Bomb, Swamp };
bool AcceptUnitHurt(const engine::net::CallInfo& info, bool valuesOk, UnitHurt what, engine::Vector3 unitPos,
                    double amount, const char* receiver);

// Which copies another member may spawn here: its own kinds only, never a monster (unless it
// is the host) nor a second hero. A refusal is counted. Installed on the game's room client.
bool MayCopy(const engine::net::NetObject& object);
void InstallCopyFilter();

}  // namespace roomsenders
