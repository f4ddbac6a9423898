#pragma once
// The points of the loaded scene, read from "ScenePos/" + scene name. Also the marker a
// level author puts on a point (the running game never reads the markers).
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/OrderedMap.h"
#include "engine/resources/Templates.h"
#include "game/world/PosInfo.h"

// A scene position asset that is missing or broken.
class ScenePosError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PosCtrl : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(PosCtrl)

    PosType m_type = PosType::NPC;
    std::string m_id;

    using DicPos = engine::OrderedMap<std::string, PosInfo*>;
    static DicPos m_dicPlayerPos;  // hero arrivals: "P1" outside, "P2" indoors
    static DicPos m_dicNPCPos;     // NPC and boss points
    static DicPos m_dicTransPos;   // door targets
    static std::vector<PosInfo*> m_listRobberPos;
    static std::vector<PosInfo*> m_listMonsterPos;
    static std::vector<PosInfo*> m_listMonsterMidPos;
    static std::vector<PosInfo*> m_listMonsterHighPos;

    // Replaces the seven tables with the points of "ScenePos/" + sceneName. Throws
    // ScenePosError when the asset is missing (the tables are empty then) or broken: a
    // record cut short, a value that is not a number, or an id twice in one dictionary
    // (the records before it stay).
    static void GetScenePos(const std::string& sceneName);
    // The same from the asset's bytes; `where` names it in messages.
    static void ReadScenePos(std::string_view bytes, const std::string& where);
    // Returns every point to the pool and empties the tables.
    static void ClearAll();
};
