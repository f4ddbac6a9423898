#pragma once
// Markers: the coloured minimap marker of an NPC, monster or summon (drawn only by the
// minimap cameras, made once per unit and never pooled) and the turning mission marker
// over an NPC who offers a daily mission (pooled, kept across scene loads).
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/render/Effects.h"
#include "engine/resources/Templates.h"

class NPC;
class Monster;

class MiniMapTagCtrl : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(MiniMapTagCtrl)
    static MiniMapTagCtrl* GenOne(const NPC& npc, engine::Transform* parentTransform);
    // A boss's marker is 15 times the size.
    static MiniMapTagCtrl* GenOne(const Monster& monster, engine::Transform* parentTransform);
    static MiniMapTagCtrl* GenOneSummon(bool isNPC, engine::Transform* parentTransform);

    // The colour of a marker (red, green, blue, alpha).
    static engine::Color ColorOf(const NPC& npc);
    static engine::Color ColorOf(const Monster& monster);
    static engine::Color SummonColor(bool isNPC);

private:
    static MiniMapTagCtrl* Make(engine::Transform* parent, engine::Color color, float scale);
};

class MissionTagCtrl : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(MissionTagCtrl)
    engine::Transform* m_transform = nullptr;
    engine::Billboard* m_gem = nullptr;
    static std::vector<MissionTagCtrl*> m_listMissionTag;  // parked markers

    static MissionTagCtrl* GetOne();
    void SetPosition(engine::Vector3 pos) { transform().SetPosition(pos); }
    // Gold for an offer, green for a mission to hand in.
    void SetHandIn(bool handIn);
    void Recycle();
    // Turns 0.5 degrees about its own up axis each frame.
    void Update() override;
    void OnDestroy() override;
};
