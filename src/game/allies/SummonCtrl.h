#pragma once
// The behaviour on a summon or fellow. Only the recycling that leaving a place calls and
// what the target list and the camera read are here; summons come with the summons
// subsystem. Waiting for it: SufferPoisonSwamp (logs once).
#include <string>

#include "engine/net/NetBehaviour.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/PlayerUnit.h"
#include "game/hero/WaitingCalls.h"

class SummonCtrl : public engine::net::NetBehaviour, public PlayerUnit {
public:
    int m_type = 0;  // 0 clones, 1 the monkey avatar, 2 summons, 3 fellow NPCs
    std::string m_summonID;
    float m_radius = 0.5f;
    double m_hp = 0;  // below 0 the summon is no target for monsters

    // Deactivates the summon when active (its HP bar and room copy come with summons).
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
    void ReduceHP(double /*damage*/, bool /*showHUD*/) override {}
    // A poison swamp's hold (in a room, also its remote call).
    void SufferPoisonSwamp(float /*duration*/, float /*damage*/, float /*moveFactor*/) {
        ZARN_WAITING("SummonCtrl::SufferPoisonSwamp");
    }

    const char* ClassName() const override { return "SummonCtrl"; }
};
