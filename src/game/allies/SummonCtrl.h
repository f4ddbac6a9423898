#pragma once
// The behaviour on a summon or fellow: what leaving a place, the target list, the camera and
// the Summoner's skills use of it (a kept object per name, its stat block, HP, placement).
// Waiting for the summons subsystem: room copies (GetOne and "BeAttackRPC" in a room), the
// HP bar and minimap marker, the summons' behaviour and their hits; each logs once.
#include <string>
#include <unordered_map>

#include "engine/net/NetBehaviour.h"
#include "game/content/NPCInfo.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/PlayerUnit.h"
#include "game/core/WaitingCalls.h"

class SummonCtrl : public engine::net::NetBehaviour, public PlayerUnit {
public:
    int m_type = 0;  // 0 clones, 1 the monkey avatar, 2 summons, 3 fellow NPCs
    std::string m_summonID;
    NPCInfo m_info;  // the stat block the Summoner's skills write
    float m_attackShare = 0;  // the half of a Summoner's summon's attack held outside m_info
    BattleAttribute m_battleAttribute = BattleAttribute::Physic;
    float m_radius = 0.5f;
    double m_hp = 0;  // below 0 the summon is no target for monsters
    float m_rate = 1;
    float m_duration = -1;  // -1: no time limit
    float m_leftTime = -1;

    // Kept summons by object name (single-player play).
    static std::unordered_map<std::string, engine::Weak<SummonCtrl>> m_dicSummonCtrl;

    // The kept summon of that object name, re-activated, or a new one from "SummonPrefab/" +
    // name; null (with a log line) when there is none. The caller lists it.
    static SummonCtrl* GetOne(const std::string& prefabName, int type, const std::string& summonID, float duration,
                              float rate);
    void SetPosition(engine::Vector3 pos);
    void SetPosition(engine::Vector3 pos, engine::Vector3 forward);
    // HP up to its limit.
    void AddHP(float val);
    // The attack value (both halves); a Summoner's summon's is scaled by the Summoner's factor.
    float GetAttackVal(bool isShow);
    // The summon dies: it leaves the live list and goes back to its kept object.
    void Kill();

    // Deactivates the summon when active.
    void Recycle() {
        if (object()->activeSelf()) object()->SetActive(false);
    }
    // A summon that goes away (a room copy destroyed by a disconnect) leaves the live list.
    void OnDestroy() override { GlobalCtrl::Unlist(GlobalCtrl::m_listSummonCtrl, this); }

    float GetRadius() override { return m_radius; }
    engine::Transform* GetTransform() override { return &transform(); }
    // Summons take their hits with the summons subsystem; nothing rebounds.
    float BeAttack(BattleAttribute /*battleAttribute*/, float /*attackVal*/, float /*poisonDamage*/) override {
        return 0;
    }
    // HP falls (times the Summoner's factor for the Summoner's own); at 0 the summon dies.
    void ReduceHP(double damage, bool showHUD) override;
    // A poison swamp's hold (in a room, also its remote call).
    void SufferPoisonSwamp(float /*duration*/, float /*damage*/, float /*moveFactor*/) {
        ZARN_WAITING("SummonCtrl::SufferPoisonSwamp");
    }

    const char* ClassName() const override { return "SummonCtrl"; }
};

// The Summoner's summon kinds: only the fields the Summoner's skills set are here.
class SM_DeathCtrl : public SummonCtrl {
public:
    float m_deathRedFactor = 0;
    float m_dizzyRate = 0;
    float m_dizzyTime = 0;
    const char* ClassName() const override { return "SM_DeathCtrl"; }
};
class SM_FireSpiritCtrl : public SummonCtrl {
public:
    float m_defenceRot = 0;
    const char* ClassName() const override { return "SM_FireSpiritCtrl"; }
};
class SM_IceSpiritCtrl : public SummonCtrl {
public:
    float m_speedReduceTime = 0;
    const char* ClassName() const override { return "SM_IceSpiritCtrl"; }
};
