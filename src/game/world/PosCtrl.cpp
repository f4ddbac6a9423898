/*
 * Loads a scene's typed points from a binary asset into seven static tables. GetScenePos fetches
 * the bytes and ReadScenePos decodes them record by record, taking a PosInfo from the pool for
 * each and filing it by type. The tables hold raw pointers to pooled points, so a pointer kept
 * across a load may later describe a point of another scene.
 */
#include "game/world/PosCtrl.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/resources/Resources.h"
#include "engine/core/Binary.h"

PosCtrl::DicPos PosCtrl::m_dicPlayerPos;
PosCtrl::DicPos PosCtrl::m_dicNPCPos;
PosCtrl::DicPos PosCtrl::m_dicTransPos;
std::vector<PosInfo*> PosCtrl::m_listRobberPos;
std::vector<PosInfo*> PosCtrl::m_listMonsterPos;
std::vector<PosInfo*> PosCtrl::m_listMonsterMidPos;
std::vector<PosInfo*> PosCtrl::m_listMonsterHighPos;

namespace {
// Every point goes back to the pool before each test case (engine/core/Statics.h).
const bool kFreshStatics = (engine::Statics::OnReset(&PosCtrl::ClearAll), true);
}  // namespace

ZARN_REGISTER_BEHAVIOUR(PosCtrl);

namespace {
// type int32, a string of at least its count byte, seven float32
constexpr size_t kMinRecord = 4 + 1 + 7 * 4;
}  // namespace

// Recycle does not notice a point that is already free, so a point must sit in one table only and
// the tables must be emptied once their points are returned. That also makes a second call in a
// row harmless.
void PosCtrl::ClearAll() {
    for (auto* dic : {&m_dicPlayerPos, &m_dicNPCPos, &m_dicTransPos})
        for (auto& [id, info] : *dic) info->Recycle();
    for (auto* list : {&m_listRobberPos, &m_listMonsterPos, &m_listMonsterMidPos, &m_listMonsterHighPos})
        for (PosInfo* info : *list) info->Recycle();
    m_dicPlayerPos.clear();
    m_dicNPCPos.clear();
    m_dicTransPos.clear();
    m_listRobberPos.clear();
    m_listMonsterPos.clear();
    m_listMonsterMidPos.clear();
    m_listMonsterHighPos.clear();
}

void PosCtrl::GetScenePos(const std::string& sceneName) {
    // Clearing comes before the checks, so a refused name or a missing asset leaves empty tables
    // and not the previous scene's points.
    ClearAll();
    if (!engine::Resources::IsSafeName(sceneName)) throw ScenePosError("refused scene name \"" + sceneName + "\"");
    const std::string where = "ScenePos/" + sceneName;
    auto bytes = engine::Resources::LoadBytes(where);
    if (!bytes) throw ScenePosError(where + " not found");
    ReadScenePos(*bytes, where);
}

void PosCtrl::ReadScenePos(std::string_view bytes, const std::string& where) {
    ClearAll();
    engine::BinaryReader r(bytes);
    int32_t count;
    try {
        // The smallest record is 4 + 1 + 28 = 33 bytes, passed along with the upper limit. A
        // BinaryError is turned into ScenePosError, so callers handle one type.
        count = r.ReadCount(std::numeric_limits<int32_t>::max(), kMinRecord);
    } catch (const engine::BinaryError& e) {
        throw ScenePosError(where + ": " + e.what());
    }
    for (int32_t i = 0; i < count; ++i) {
        PosInfo* info = PosInfo::GetOne();
        // Returns the current point before throwing: no table holds it yet, so ClearAll could not
        // reach it. Points filed earlier stay in their tables.
        auto fail = [&](const std::string& why) {
            info->Recycle();
            throw ScenePosError(where + ": record " + std::to_string(i) + " " + why);
        };
        int32_t type = 0;
        std::string id;
        float f[7];
        try {
            type = r.ReadInt32();
            id = r.ReadString();
            for (float& v : f) v = r.ReadFloat();
        } catch (const engine::BinaryError& e) {
            fail(std::string("is cut short: ") + e.what());
        }
        // isfinite refuses infinities as well as NaN.
        for (float v : f)
            if (!std::isfinite(v)) fail("(\"" + id + "\") has a value that is not a number");
        info->m_pos = {f[0], f[1], f[2]};
        info->m_quat = {f[3], f[4], f[5], f[6]};
        DicPos* dic = nullptr;
        std::vector<PosInfo*>* list = nullptr;
        switch (type) {
            // NPC and BOSS share a dictionary, so an NPC "N1" and a BOSS "N1" clash, while a
            // Player "N1" does not.
            case (int32_t)PosType::NPC:
            case (int32_t)PosType::BOSS: dic = &m_dicNPCPos; break;
            case (int32_t)PosType::Player: dic = &m_dicPlayerPos; break;
            case (int32_t)PosType::Transfer: dic = &m_dicTransPos; break;
            case (int32_t)PosType::Robber: list = &m_listRobberPos; break;
            case (int32_t)PosType::Monster: list = &m_listMonsterPos; break;
            case (int32_t)PosType::MonsterMid: list = &m_listMonsterMidPos; break;
            case (int32_t)PosType::MonsterHigh: list = &m_listMonsterHighPos; break;
            default:
                // Read whole and set aside; its point goes back to the pool.
                info->Recycle();
                continue;
        }
        if (dic) {
            if (dic->count(id)) fail("repeats the point id \"" + id + "\"");
            dic->emplace(id, info);
        } else {
            // The id of a list point is dropped here, so repeated or empty ids are accepted for
            // robbers and monsters.
            list->push_back(info);
        }
    }
    if (r.remaining() > 0)
        engine::LogWarning(where + ": " + std::to_string(r.remaining()) + " bytes after the last record are ignored");
}
