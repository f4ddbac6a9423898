// A monster's death: the three seconds of its fall, then its return to the pool and what it
// pays, counts and drops.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/content/Monster.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/HUD_Blood.h"
#include "game/hero/UI_GameUI.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/story/GameTitle.h"
#include "game/story/MissionObject.h"
#include "game/world/BoxCtrl.h"

// Starts the fall and stores who made the kill, since rewards are settled only later, in
// ExecuteDeath.
void CommonMonsterCtrl::StartDeath(bool byPlayer) {
    m_killedByPlayer = byPlayer;
    RecycleDurativeEffect();
    // Cleared only when it points here, so a panel showing another monster stays.
    if (UI_GameUI::m_targetMonsterCtrl == this) UI_GameUI::m_targetMonsterCtrl = nullptr;
    if (HUD_Blood* bar = m_hud.Get()) bar->Recycle();
    // The bar has gone back already; emptying the handle keeps later code from using or recycling
    // it through this monster.
    m_hud.Reset(nullptr);
    // From here ReduceHP ignores further damage.
    m_isDying = true;
    m_dyingTime = 3;
    if (m_navAgent) m_navAgent->SetEnabled(false);
    SetAnimState(2);
    SetAnimSpeed(1);
    RecycleSkillRange();
}

// Settles the death once the fall is over, only on the copy that runs the monster, so a room does
// not pay for each copy.
void CommonMonsterCtrl::ExecuteDeath() {
    if (!IsOwner() || !m_monster) return;
    auto& list = GlobalCtrl::m_listMonsterCtrl;
    // Leaves the live list before Recycle, so the list never holds a parked or destroyed body.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    engine::Vector3 pos = m_transform->position();
    // The definition outlives a room copy destroyed by Recycle.
    std::shared_ptr<Monster> monster = m_monster;
    // Recycle may reset or destroy this object, so whatever the rewards need is copied first and
    // no member is read after it.
    int specialType = m_specialType;
    bool isMutant = m_isMutant;
    bool killedByPlayer = m_killedByPlayer;
    double firstHit = m_firstHitTime;
    Recycle();
    if (specialType == 1) return;  // a son pays and counts nothing
    const std::string& id = monster->m_id;
    if (monster->m_isBoss) {
        // Runs from the first damage to this moment, so the fall is included.
        float defeatTime = (float)(engine::Time::time - firstHit);
        GameTitle::CheckBalrogKiller(id, defeatTime);
        GameTitle::CheckPitLordKiller(id, defeatTime);
        GameTitle::CheckDeathAngleKiller(id, defeatTime);
    }
    // A boss pays whoever killed it; other monsters pay only for a player's kill.
    if (killedByPlayer || monster->m_isBoss) {
        // The bonus is cut to a whole number before the doublings: 100 money with a factor of 0.5
        // gives 150, then 300 on a Zarn day and 1500 with the buff.
        int money = (int)((1 + Player::GetAdditionalMoneyFactor()) * (float)monster->m_money);
        if (Player::IsZarnDay()) money *= 2;
        if (Player::m_adsBuff == 1) money *= 5;
        Player::AddMoney(money);
        int exp = (int)((1 + Player::GetAdditionalExpFactor()) * (float)monster->m_exp);
        if (Player::IsZarnDay()) exp *= 2;
        if (Player::m_adsBuff == 2) exp *= 2;
        Player::AddExp(exp);
        int stone = monster->m_info.m_level;
        if (Player::IsMagicStoneDay()) stone *= 2;
        Player::AddMagicStone(stone);
        if (monster->m_type == MonsterType::Dragon && monster->m_info.m_level > 30) {
            ++Player::m_dragonSlayNum;
            GameTitle::CheckDragonSlayer();
        }
        // The kill table also marks first kills, so an id joins the demon or monster list only
        // when it has no entry yet.
        auto kill = Player::m_dicKillNum.find(id);
        if (kill != Player::m_dicKillNum.end()) {
            ++kill.value();
        } else {
            Player::m_dicKillNum[id] = 1;
            if (monster->m_isDemon) {
                Player::m_listDemonArmy.push_back(id);
            } else {
                Player::m_listMonster.push_back(id);
                GameTitle::CheckAdventureKing();
            }
        }
        GameTitle::CheckTheWhite();
        GameTitle::CheckHero();
    }
    if (specialType != 0) return;  // challenge monsters drop nothing and count for no mission
    // A mutant multiplies the drop factor by 30. An empty result means no chest.
    int factor = Player::GetDropFactor() * (isMutant ? 30 : 1);
    std::string item = GlobalCtrl::GetRandomResult(monster->GetDicDrop(), factor);
    if (!item.empty()) {
        // A drop the tables no longer hold (a mod removed it) costs the chest, not the
        // missions and death conditions that follow.
        try {
            if (BoxCtrl* box = BoxCtrl::GetOne(item)) box->SetPosition(pos);
        } catch (const std::exception& e) {
            engine::LogWarning("monster " + id + " drops nothing: " + e.what());
        }
    }
    // This lies outside the reward block, so missions hear of kills the player did not make as
    // well.
    for (const auto& mission : Player::m_listMissionObject)
        if (mission) mission->CheckKillNum(id);
    if (!Player::m_isDying) monster->ExecuteDeathEC();
}
