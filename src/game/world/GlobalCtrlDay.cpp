// The NPC placement of the daily refresh (the day itself turns in story/GameMission.cpp),
// the minimap camera and the navmesh snap.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/nav/NavMesh.h"
#include "engine/render/Camera.h"
#include "engine/resources/Templates.h"
#include "game/content/GamePlace.h"
#include "game/content/NPC.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/world/SceneMiniMap.h"

engine::Weak<engine::Camera> GlobalCtrl::m_cameraMiniMap;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(GlobalCtrl::m_cameraMiniMap);
}  // namespace

void GlobalCtrl::RefreshAllNPCPos() {
    auto isOccupied = [](const std::string& posID) {
        return std::find(m_tmpListStr.begin(), m_tmpListStr.end(), posID) != m_tmpListStr.end();
    };
    for (auto& [placeID, place] : m_dicPlace) {
        if (!place || place->m_type != PlaceType::City) continue;
        std::vector<std::shared_ptr<NPC>>& fixed = m_tmpListNPC;
        std::vector<std::string>& candidates = m_tmpListStr2;
        fixed.clear();
        m_tmpListStr.clear();  // occupied position ids

        for (const auto& npc : place->m_listNPC) {
            if (!npc) continue;
            npc->m_isShow = engine::Random::Range(0, 100) < npc->m_showPossibilityRuntime;
            if (npc->m_listPosID.size() == 1) fixed.push_back(npc);
        }
        for (const auto& npc : fixed) {
            if (!npc->m_isShow) continue;
            npc->m_posID = npc->m_listPosID[0];
            if (isOccupied(npc->m_posID)) ShowCenterTips("错误：" + npc->m_name.GetStr() + "点位重复", 2, false);
            m_tmpListStr.push_back(npc->m_posID);
        }
        for (const auto& npc : place->m_listNPC) {
            if (!npc || !npc->m_isShow) continue;
            if (npc->m_listPosID.empty()) {
                // Nowhere to stand: showing it would place it at a stale or empty point.
                npc->m_isShow = false;
                engine::LogWarning("NPC " + npc->m_id + " of " + placeID + " has no position; not shown today");
                continue;
            }
            if (npc->m_listPosID.size() < 2) continue;
            candidates.clear();
            for (const std::string& posID : npc->m_listPosID)
                if (!isOccupied(posID)) candidates.push_back(posID);
            if (candidates.empty()) {
                ShowCenterTips("错误：" + npc->m_name.GetStr() + "的所有点位都被占用，无法刷出来", 2, false);
                npc->m_isShow = false;
                continue;
            }
            npc->m_posID = candidates[engine::Random::Range(0, (int)candidates.size())];
            m_tmpListStr.push_back(npc->m_posID);
        }
    }
}

engine::Vector3 GlobalCtrl::GetNavMeshPoint(engine::Vector3 pos, float maxDis) {
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(pos, hit, maxDis, engine::NavMesh::AllAreas)) return hit.position;
    return pos;
}

void GlobalCtrl::InitMiniMapCamera() {
    if (m_cameraMiniMap) return;
    engine::Object* obj = engine::Templates::Instantiate("CameraMiniMapTotal");
    engine::Camera* cam = obj ? obj->GetComponent<engine::Camera>() : nullptr;
    if (!cam) {
        engine::LogError("CameraMiniMapTotal: no minimap camera");
        if (obj) engine::Object::Destroy(obj);
        return;
    }
    engine::Object::DontDestroyOnLoad(obj);
    // Its picture is shown only by the map screen, which turns it on while open: drawing a
    // whole place's crowd into it every frame for nobody cost a third of the frame's 3D work.
    cam->SetEnabled(false);
    m_cameraMiniMap.Reset(cam);
}

void GlobalCtrl::RefreshMiniMapCamera(const std::string& sceneName) {
    engine::Camera* cam = m_cameraMiniMap.Get();
    if (!cam) {
        engine::LogWarning("no minimap camera to place for scene " + sceneName);
        return;
    }
    SceneMiniMap asset;
    std::string error;
    if (!SceneMiniMap::Load(sceneName, asset, error)) {
        engine::LogWarning(error + "; the minimap camera stays where it was");
        return;
    }
    const float values[] = {asset.m_position.x, asset.m_position.y, asset.m_position.z,
                            asset.m_rotation.x, asset.m_rotation.y, asset.m_rotation.z,
                            asset.m_rotation.w, asset.m_orthographicSize, asset.m_nearClipPlane,
                            asset.m_farClipPlane};
    for (float v : values) {
        if (!std::isfinite(v)) {
            engine::LogWarning("SceneMiniMap/" + sceneName + ": a value is not finite; the minimap camera stays");
            return;
        }
    }
    // Exactly as stored: the rotation is not normalised here.
    cam->transform().SetPosition(asset.m_position);
    cam->transform().SetRotation(asset.m_rotation);
    cam->orthographicSize = asset.m_orthographicSize;
    cam->nearClipPlane = asset.m_nearClipPlane;
    cam->farClipPlane = asset.m_farClipPlane;
}
