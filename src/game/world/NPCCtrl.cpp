/*
 * Makes, reuses and runs the bodies of NPCs. GetOne looks in m_dicNPCCtrl for a living body and
 * builds one only if there is none, then binds it to the given definition. SetPosition puts it in
 * place and Recycle parks it for the next GetOne. The mission marker goes through a hook that
 * takes the current marker and returns the one to keep, so m_missionTag must be overwritten with
 * each result.
 */
#include "game/world/NPCCtrl.h"

#include <algorithm>
#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Effects.h"
#include "game/content/NPC.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/TalkHooks.h"
#include "game/player/Player.h"
#include "game/world/BodyTemplates.h"
#include "game/world/MiniMapTagCtrl.h"
#include "game/world/PosInfo.h"

ZARN_REGISTER_BEHAVIOUR(NPCCtrl);

std::unordered_map<std::string, engine::Weak<NPCCtrl>> NPCCtrl::m_dicNPCCtrl;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(NPCCtrl::m_dicNPCCtrl);
}  // namespace

NPCCtrl* NPCCtrl::GetOne(const std::string& npcID) {
    auto it = GlobalCtrl::m_dicNPC.find(npcID);
    if (it == GlobalCtrl::m_dicNPC.end()) throw std::runtime_error("NPC ID<" + npcID + ">不存在");
    return GetOne(it->second);
}

NPCCtrl* NPCCtrl::GetOne(const std::shared_ptr<NPC>& npc) {
    NPCCtrl* body = nullptr;
    auto it = m_dicNPCCtrl.find(npc->m_id);
    // The weak reference reads null once the body is destroyed, in which case a new body is made
    // and takes over the entry.
    if (it != m_dicNPCCtrl.end()) body = it->second.Get();
    if (body) {
        if (!body->object()->activeSelf()) body->object()->SetActive(true);
    } else {
        engine::Object* o = MakeBody("NPCPrefab/", npc->m_iconID, BodyShape{"NPC", 0.4f, 1.8f});
        if (!o) throw std::runtime_error("NPC<" + npc->m_id + ">的模型<" + npc->m_iconID + ">不存在");
        body = o->GetComponent<NPCCtrl>();
        if (!body) body = o->AddComponent<NPCCtrl>();
        body->InitComponent();
        engine::Object::DontDestroyOnLoad(o);
        m_dicNPCCtrl[npc->m_id] = body;
        MiniMapTagCtrl::GenOne(*npc, &o->transform());  // made once with the body, in its career's colour
    }
    body->m_npc = npc;
    body->m_idleRandomTime = (float)engine::Random::Range(10, 20);
    return body;
}

void NPCCtrl::InitComponent() {
    m_animator = object()->GetComponent<engine::Animator>();
    m_navAgent = object()->GetComponent<engine::NavMeshAgent>();
    m_highlighter = object()->GetComponent<engine::Outline>();
    m_transform = &transform();
    // Slightly different speeds keep bodies with the same animation from moving in step.
    if (m_animator) m_animator->speed = engine::Random::Range(0.9f, 1.1f);
    // An agent radius of 0.5 on a body scaled by 2 gives 1. Without an agent the default of 0.5
    // stays.
    if (m_navAgent) m_radius = m_navAgent->radius * transform().lossyScale().x;
    m_randomState = engine::Animator::StringToHash("IdleRandom");
}

void NPCCtrl::Recycle() {
    if (!object()->activeSelf()) return;
    object()->SetActive(false);
    if (TalkHooks::MissionTagHook()) m_missionTag = TalkHooks::MissionTagHook()(m_missionTag, {}, "");
    transform().SetPosition({0, -600, 0});
}

void NPCCtrl::SetPosition(engine::Vector3 pos) {
    if (m_navAgent && m_navAgent->enabled()) m_navAgent->Warp(pos);
    else transform().SetPosition(pos);
}

void NPCCtrl::SetPosition(const PosInfo& info) {
    SetPosition(info.m_pos);
    transform().SetRotation(info.m_quat);
    // Comes last, since the marker's place is worked out from the position just set.
    RefreshMissionTag();
}

void NPCCtrl::RefreshMissionTag() {
    const bool shown = m_npc && object()->activeSelf();
    // The marker floats 0.2 above the head: a height of 2 at scale 1.5 gives 3.2.
    const float height = (m_navAgent ? m_navAgent->height : 1.8f) * transform().lossyScale().y + 0.2f;
    const engine::Vector3 pos = transform().position() + engine::Vector3(0, height, 0);
    if (TalkHooks::MissionTagHook())
        m_missionTag = TalkHooks::MissionTagHook()(m_missionTag, pos, shown ? m_npc->m_id : std::string());
}

void NPCCtrl::RefreshIdle() { m_idleRandomTime = (float)engine::Random::Range(10, 20); }

float NPCCtrl::GetJudgeAngle(float dis) const {
    if (dis < m_radius + 1) return 170;
    if (dis < m_radius + 2) return 120;
    return 60;
}

void NPCCtrl::ExecuteInteract() {
    Player::m_curNPC = m_npc->m_id;
    // A completed mission takes up the whole interaction: no talk opens and m_interactNum stays as
    // it is.
    if (Player::CheckMissionComplete()) return;
    if (!m_npc->ExecuteInteractEC()) TalkHooks::OpenInteract(m_npc);
    // Raised last, so while the talk opens it still counts only the earlier interactions.
    m_npc->m_interactNum += 1;
}

void NPCCtrl::Update() {
    m_idleRandomTime -= engine::Time::deltaTime;
    if (m_idleRandomTime >= 0) return;
    // The timer restarts even if the animator lacks the state; the body then just waits another 10
    // to 19 seconds.
    RefreshIdle();
    if (m_animator && m_animator->HasState(0, m_randomState)) m_animator->CrossFade("IdleRandom", 0.1f);
}

void NPCCtrl::OnDestroy() { GlobalCtrl::Unlist(GlobalCtrl::m_listNPCCtrl, this); }
