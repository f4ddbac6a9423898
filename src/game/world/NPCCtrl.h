#pragma once
// The body of an NPC: it stands at its point, idles, carries a mission marker, is picked by
// the HUD within its reach and angle, and starts the talk. Bodies are pooled, one per NPC,
// parked at height -600 when recycled and kept across scene loads.
//
// Each body carries its minimap marker (`MiniMapTagCtrl`) in its career's colour. The
// mission marker and the NPC menu belong to the HUD and the screens above; the body
// reaches them through the talk hooks.
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/resources/Templates.h"
#include "game/world/CommonInteract.h"

class NPC;
class PosInfo;
class MissionTagCtrl;
namespace engine {
class Animator;
class NavMeshAgent;
}  // namespace engine

class NPCCtrl : public engine::Behaviour, public CommonInteract {
public:
    ZARN_BEHAVIOUR(NPCCtrl)

    engine::Animator* m_animator = nullptr;
    engine::NavMeshAgent* m_navAgent = nullptr;
    engine::Outline* m_highlighter = nullptr;
    engine::Transform* m_transform = nullptr;
    std::shared_ptr<NPC> m_npc;  // the definition this body shows
    float m_radius = 0.5f;       // agent radius x the body's x scale
    MissionTagCtrl* m_missionTag = nullptr;
    float m_idleRandomTime = 10;  // seconds until the next random idle
    int m_randomState = 0;        // hash of "IdleRandom"

    // Bodies by NPC id. Keyed by NPC, not by model, so two NPCs sharing a model get a
    // body each.
    static std::unordered_map<std::string, engine::Weak<NPCCtrl>> m_dicNPCCtrl;

    // Throws for an id the NPC table lacks.
    static NPCCtrl* GetOne(const std::string& npcID);
    // The NPC's body, active; made from "NPCPrefab/" + icon the first time. The body is
    // bound to `npc` on every call (a mod load replaces every definition).
    static NPCCtrl* GetOne(const std::shared_ptr<NPC>& npc);
    void InitComponent();
    // Only an active body: deactivated, marker freed, parked at (0, -600, 0).
    void Recycle();
    void SetPosition(engine::Vector3 pos);
    void SetPosition(const PosInfo& info);
    void RefreshMissionTag();
    void RefreshIdle();
    float GetJudgeDis() const { return m_radius + 3; }
    // The widest angle (degrees) off the hero's facing at which the HUD may pick the NPC.
    float GetJudgeAngle(float dis) const;

    NPC* GetNPC() override { return m_npc.get(); }
    int GetSpriteIndex() override { return 0; }
    void ExecuteInteract() override;
    engine::Outline* GetHighlighter() override { return m_highlighter; }

    void Update() override;
    void OnDestroy() override;
};
