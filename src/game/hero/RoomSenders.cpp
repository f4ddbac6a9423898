#include "game/hero/RoomSenders.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Statics.h"
#include "engine/net/RoomClient.h"
#include "game/content/Monster.h"
#include "game/content/Skill.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/RoomCalls.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/Player.h"
#include "game/skills/BombCtrl.h"
#include "game/skills/PoisonSwampCtrl.h"

namespace roomsenders {

namespace {
// Player::GetCriticalVal never passes 10; an arrow at a monster's core from a super archer
// hits 4 x 2 times as hard.
constexpr double kLargestCritical = 10;
constexpr double kLargestAim = 8;
// Skill values below this multiply a stat; larger ones are flat amounts, percents or HP.
constexpr float kLargestMultiplier = 20;

// The game's factors, from the tables in force (a mod may replace them).
struct Factors {
    size_t skills = 0, monsters = 0;  // the table sizes they were taken from
    bool taken = false;
    double multiplier = 1, flat = 0, element = 1.1, finish = 0;
};
Factors g_factors;
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(g_factors);

const Factors& TableFactors() {
    Factors& f = g_factors;
    if (f.taken && f.skills == GlobalCtrl::m_dicSkill.size() && f.monsters == GlobalCtrl::m_dicMonster.size()) return f;
    f = Factors{};
    f.taken = true;
    f.skills = GlobalCtrl::m_dicSkill.size();
    f.monsters = GlobalCtrl::m_dicMonster.size();
    for (const auto& [id, skill] : GlobalCtrl::m_dicSkill) {
        if (!skill) continue;
        for (int i = 0; i < Skill::kLevelNum; ++i)
            for (float v : {skill->m_valueA[i], skill->m_valueB[i], skill->m_valueC[i]}) {
                if (!std::isfinite(v)) continue;
                if (v < kLargestMultiplier) f.multiplier = std::max(f.multiplier, (double)v);
                f.flat = std::max(f.flat, (double)v);
            }
        if (id == "SK1022")  // the soul arrow: by hand and with auto aim
            for (int i = 0; i < Skill::kLevelNum; ++i)
                f.finish = std::max({f.finish, skill->m_valueA[i] / 100.0, skill->m_valueB[i] / 100.0});
    }
    // Damage of an element is (110 - immunity) percent: a negative immunity raises it.
    for (const auto& [id, monster] : GlobalCtrl::m_dicMonster)
        if (monster)
            for (float immune : monster->m_info.m_immune)
                if (std::isfinite(immune)) f.element = std::max(f.element, (110.0 - immune) / 100.0);
    f.finish = std::clamp(f.finish, 0.0, 1.0);
    return f;
}

bool IsHeroBody(const std::string& name) {
    for (PlayerCareer c : {PlayerCareer::Warrior, PlayerCareer::Archer, PlayerCareer::Mage, PlayerCareer::Summoner,
                           PlayerCareer::Assassin, PlayerCareer::Poisoner})
        if (name == PlayerCtrl::GetCareerName(c)) return true;
    return false;
}

bool IsMonsterBody(const std::string& name) {
    for (const auto& [id, monster] : GlobalCtrl::m_dicMonster)
        if (monster && monster->m_iconID == name) return true;
    return false;
}
}  // namespace

PlayerCtrl* HeroOf(int actor) {
    for (const auto& h : NetworkPlayer::m_listPlayerCtrl) {
        PlayerCtrl* p = h.Get();
        if (!p) continue;
        auto n = p->net();
        // A copy of the game's own room client (a test may run other clients beside it).
        if (n && n->IsAlive() && n->OwnerActor() == actor && engine::net::RoomClient::Main().Find(n->Id()) == n) return p;
    }
    return nullptr;
}

bool FromHost(const engine::net::CallInfo& info) {
    return info.local || info.sender == engine::net::RoomClient::Main().MasterActor();
}

float OwnHitBase() {
    bool critical = false;
    float v = Player::GetAttackVal(true, critical, true, false, true);
    v = std::max({v, 5 * Player::GetWill(true), 5 * Player::GetAgility(true), 5 * Player::GetIntellect(true),
                  Player::m_petInfo.m_attackVal});
    for (int i = 0; i < 5; ++i) v = std::max(v, Player::GetMaster(i, true));
    // The Mage turns part of its MP into attack; a nova spends all of it.
    v += Player::GetMPLimit(true);
    return std::isfinite(v) ? std::max(v, 0.0f) : 0.0f;
}

double HitReach(int actor) {
    PlayerCtrl* hero = HeroOf(actor);
    if (!hero) return 0;
    const Factors& f = TableFactors();
    double base = std::isfinite(hero->m_network.m_attackVal) ? std::max(0.0f, hero->m_network.m_attackVal) : 0.0;
    return base * f.multiplier * kLargestAim * kLargestCritical * f.element + f.flat;
}

double FinishShare() { return TableFactors().finish; }

bool AcceptUnitHurt(const engine::net::CallInfo& info, bool valuesOk, UnitHurt what, engine::Vector3 unitPos,
                    double amount, const char* receiver) {
    const std::string kind = std::string(receiver) + " damage";
    const std::string call = "\"" + std::string(info.method) + "\"";
    if (!info.local && !engine::net::RoomClient::Main().FindMember(info.sender)) {
        roomcalls::Refuse(info.sender, kind, call + " from no room member");
        return false;
    }
    if (!valuesOk) {
        roomcalls::Refuse(info.sender, kind, call + " with a value out of range");
        return false;
    }
    if (FromHost(info)) return true;
    // The unit's copy on the sender lags its owner's a little.
    constexpr float kSlack = 2;
    bool near = false;
    if (what == UnitHurt::Bomb)
        near = SkillObjectCtrl::OwnedNear<BombCtrl>(info.sender, unitPos, [](const BombCtrl& b) { return b.m_radius + kSlack; });
    else if (what == UnitHurt::Swamp)
        near = SkillObjectCtrl::OwnedNear<PoisonSwampCtrl>(info.sender, unitPos,
                                                           [](const PoisonSwampCtrl&) { return PoisonSwampCtrl::kRadius + kSlack; });
    if (!near) {
        roomcalls::Refuse(info.sender, kind,
                          call + (what == UnitHurt::Shot ? ": only the host, who runs the monsters, sends it"
                                                         : " with no bomb or swamp of its own by the unit"));
        return false;
    }
    if (amount > HitReach(info.sender)) {
        roomcalls::Refuse(info.sender, kind, call + ": more than one hit of its units could deal");
        return false;
    }
    // A swamp sends its hold every physics step; a bomb bursts once.
    if (!roomcalls::WithinRate(info.sender, info.objectId, 2, 60, 120)) {
        roomcalls::Refuse(info.sender, kind, call + " faster than its units could send them");
        return false;
    }
    return true;
}

bool MayCopy(const engine::net::NetObject& object) {
    int owner = object.OwnerActor();
    if (object.IsRoomObject()) return true;  // only the master makes those (the server checks)
    const std::string& name = object.TemplateName();
    if (IsMonsterBody(name) && owner != engine::net::RoomClient::Main().MasterActor()) {
        roomcalls::Refuse(owner, "spawn", "a monster body \"" + name + "\": only the host runs monsters");
        return false;
    }
    if (IsHeroBody(name) && HeroOf(owner)) {
        roomcalls::Refuse(owner, "spawn", "a second hero body \"" + name + "\"");
        return false;
    }
    return true;
}

void InstallCopyFilter() { engine::net::RoomClient::Main().SetCopyFilter(&MayCopy); }

}  // namespace roomsenders
