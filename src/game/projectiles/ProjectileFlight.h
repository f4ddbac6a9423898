#pragma once
// What arrows, knives and magic bullets share: the straight flight from a launch point, the
// way a room copy follows its owner, the hits a projectile hands to monsters, heroes,
// summons and the canyon target, and the list of projectiles in flight (a place load ends
// them all).
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/net/NetBehaviour.h"
#include "engine/net/NetObject.h"
#include "game/core/Enums.h"

class CommonMonsterCtrl;
class PlayerCtrl;
class SummonCtrl;
namespace engine {
class Collider;
}

// The flight fields of a projectile and its straight-line steps.
struct ProjectileFlight {
    engine::Transform* m_transform = nullptr;
    engine::Vector3 m_startPos;
    engine::Vector3 m_endPos;
    engine::Vector3 m_vec;  // unit direction; zero for a launch without one
    float m_sqrtDis = 100;  // the squared range
    engine::Vector3 m_networkPos;
    // In a room a shot keeps its network object from launch to launch: the owner counts its
    // launches, and a copy that reads a new one starts that flight afresh.
    int32_t m_launch = 0;
    int32_t m_launchSeen = -1;

    // Places the object at `startPos` facing `vec` (normalised; a vector not longer than
    // 0.00001 flies nowhere) with a range of `dis`.
    void Launch(engine::Vector3 startPos, engine::Vector3 vec, float dis);
    // Toward a point: the range is the distance to it.
    void LaunchTo(engine::Vector3 startPos, engine::Vector3 endPos);
    // The owner's physics step: true when the range is covered (the caller ends the shot),
    // else moves `speed` units a second along the direction.
    bool OwnerStep(float speed, float dt);
    // A room copy closes 20 % of the gap to the owner's last position each step.
    void CopyStep();
    // A copy read a position: it jumps there beyond 10 units. True when it jumped.
    bool ReadPosition(engine::Vector3 pos, engine::Quaternion rot);
};

// Every projectile in flight, so a place load can end them (each Recycle takes itself out).
class ProjectileList {
public:
    struct Entry {
        engine::Weak<engine::Object> object;
        void (*recycle)(engine::Object&);
    };
    static void Add(engine::Object& obj, void (*recycle)(engine::Object&));
    static void Remove(engine::Object& obj);
    // Ends every projectile still flying; place loading calls it.
    static void RecycleAll();
    static size_t Count();
    // The projectiles in flight, oldest first (tests, benchmarks).
    static std::vector<engine::Object*> Flying();

private:
    static std::vector<Entry> m_list;
};

namespace projectile {

bool FromShooter(engine::Collider* other, engine::Object* shooter);

// A parked shot of a pool, taken from the front once more than `keep` are parked (a shot
// just parked may still show its fading trail). In a room only a shot whose network object
// is still this client's counts: a parked shot keeps its object and its id for its next
// launch, so a long fight spends no more ids than it has shots in the air.
template <class Pool>
auto TakeParked(Pool& pool, size_t keep, bool room) -> decltype(pool.front().Get()) {
    auto usable = [room](auto* shot) { return shot && (!room || (shot->net() && shot->net()->IsMine())); };
    while (!pool.empty() && !usable(pool.front().Get())) pool.pop_front();
    size_t parked = 0;
    for (auto& h : pool) parked += usable(h.Get()) ? 1 : 0;
    if (parked <= keep) return nullptr;
    auto* shot = pool.front().Get();
    pool.pop_front();
    return shot;
}

// A shot's state starts with its launch and whether it flies; a parked shot says no more.
// True when the rest of the state follows.
bool WriteFlight(engine::net::StateWriter& w, const ProjectileFlight& flight, bool flying);
// A copy reads that start: a parked shot is hidden (false: nothing follows), a shot flying
// shows, and `launched` tells of a new launch, from which the copy takes the flight afresh.
bool ReadFlight(engine::net::StateReader& r, ProjectileFlight& flight, engine::Object& obj, bool& launched);
// Wipes the trails of a shot that is launched again, so none streaks from where it was.
void ClearTrails(engine::Object& obj);

// A remote call to every copy of `target` in a room, or `direct` on this client alone (or
// when the target has no room copy).
template <class F, class... A>
void Send(const engine::net::NetBehaviour* target, std::string_view method, F&& direct, const A&... args) {
    if (target && target->net() && target->Rpc(method, engine::net::Target::All, args...)) return;
    direct();
}

// The hero's bonuses that every projectile hit carries, read from this client's own hero.
struct HeroBonus {
    bool weaponRot = false;
    bool dragonSlayer = false;
    bool weaponDamage = false;
    float directDamage = 0;
    static HeroBonus Read();
};

// "BeAttack" on a monster with the nine values of a projectile hit (byPlayer for side 0).
void BeAttackMonster(CommonMonsterCtrl& monster, BattleAttribute attribute, float attack, float poison, int side,
                     bool isCritical);
// Direct damage on a monster: "ReduceHPRPC" in a room.
void ReduceMonsterHP(CommonMonsterCtrl& monster, float damage, bool showHUD, bool isCritical);
// Life steal after a hero's hit: more than 1 is taken from the monster without a number.
void StealLifeFrom(CommonMonsterCtrl& monster);

// A monster's shot reached a hero: the hit hero is the collider's in a room, the local hero
// alone; a thorns rebound above 1 goes back to the shooter when there is one.
void HitHero(engine::Collider* other, BattleAttribute attribute, float attack, float poison,
             CommonMonsterCtrl* monsterShooter);
void HitSummon(engine::Collider* other, BattleAttribute attribute, float attack, float poison);
// The canyon target; nothing outside the canyon, where there is none.
void HitCanyonTarget(BattleAttribute attribute, float attack, float poison);

bool ValidElement(int value);
inline bool Finite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Binds "GenHitEffect" (element, position) on a shot's copies: only the shot's owner sends
// it, with a real element and a finite point.
template <class T>
void BindHitEffect(engine::net::NetObject& net, T* shot) {
    net.Bind("GenHitEffect", [shot](const engine::net::CallInfo& info, BattleAttribute a, engine::Vector3 pos) {
        if (!shot->FromOwner(info) && !info.local) return;
        if (ValidElement((int)a) && Finite(pos))
            shot->GenHitEffect(a, pos);
    });
}

// The trail colour of an element.
engine::Color ElementColor(BattleAttribute attribute);
bool ValidElement(int value);

}  // namespace projectile
