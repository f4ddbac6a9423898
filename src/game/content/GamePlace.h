#pragma once
// The world's places from the table "GamePlace": cities, fields and strongholds with
// their scene, unlock conditions, monsters, bosses and arrival events. The NPC table's
// build fills each place's NPC list.
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Json.h"
#include "game/content/TextInfo.h"
#include "game/core/Enums.h"

class NPC;

class GamePlace {
public:
    std::string m_id;
    TextInfo m_name;
    TextInfo m_description;      // shown on the big map
    TextInfo m_unlockCondition;  // how to unlock it, for the player
    PlaceType m_type = PlaceType::City;
    std::string m_sceneName;  // also names the scene's position and minimap assets; empty = cannot be entered
    float m_poisonDamage = 0;  // per second while the hero is here, applied above 0.1
    int m_strengthCost = 0;    // strength that travelling here costs
    std::vector<std::string> m_listCondition;  // unlock conditions
    std::vector<std::string> m_listMonster;    // "monsterID/weight/tier", tier 0 low, 1 high, 2 robber, 3 mid
    std::vector<std::string> m_listBoss;       // "monsterID/pointID/percent"
    std::vector<std::string> m_listEvent;      // story events queued on arrival
    std::vector<std::shared_ptr<NPC>> m_listNPC;  // NPCs living here, in NPC table order

    static engine::JsonDocument m_jsonData;

    // Empties GlobalCtrl::m_dicPlace and adds one place per row.
    static void InitAll();

    // Locked while its unlock conditions do not hold (story/ContentRunners.cpp).
    bool IsLock() const;
    // Queues the arrival events in order; place loading calls it when the place is in.
    // Throws for an id the event table lacks; the events before it stay queued.
    void ExecuteEvent() const;

    // The big-map tags: by type "Image/City", "Image/Field", "Image/Stronghold"; locked and
    // current places. The sprites themselves load with the renderer.
    static std::string GetTagSpritePath(PlaceType type);
    std::string GetTagSpritePath() const { return GetTagSpritePath(m_type); }
    static constexpr const char* kSpriteLockPath = "Image/Lock";
    static constexpr const char* kSpriteCurrentPath = "Image/Current";
};
