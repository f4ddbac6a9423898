#pragma once
// Mission definitions: NPC missions (bring items to a named NPC) and adventure missions
// posted by one fixed NPC (gather items or hunt monsters).
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/resources/Json.h"
#include "game/content/TextInfo.h"
#include "game/core/Enums.h"

enum class GameMissionType { Common = 0, AdventureGather = 1, AdventureKill = 2 };

class MissionObject;
namespace engine {
class BinaryWriter;
class BinaryReader;
}  // namespace engine

class GameMission {
public:
    std::string m_id;
    TextInfo m_name;         // may hold NPCNAME, ITEMNAME, TARGETNUM, TA
    TextInfo m_description;  // the same placeholders
    TextInfo m_dialog;       // the client's request line
    std::string m_conversationID;  // played at hand-in; "" for none
    int m_timeLimit = 0;
    int m_cd = 0;
    GameMissionType m_type = GameMissionType::Common;
    CareerLevel m_level = CareerLevel::E;
    std::vector<std::string> m_listCondition;
    std::vector<std::string> m_listClient;  // adventure missions use the first only
    std::vector<std::string> m_listGather;  // "itemID/least/greatest"
    std::vector<std::string> m_listKill;    // monster ids
    std::array<int, 2> m_killNum{};         // least, greatest kill target
    int m_money = 0;
    int m_score = 0;
    int m_relationship = 0;
    std::vector<std::string> m_listReward;  // "itemID/least/greatest"

    bool IsAdventure() const { return m_type != GameMissionType::Common; }

    static engine::JsonDocument m_jsonData;  // "Mission"

    static std::vector<std::shared_ptr<GameMission>> m_listNPCMission;        // type 0, table order
    static std::vector<std::shared_ptr<GameMission>> m_listAdventureMission;  // types 1 and 2
    // Today's offers and their distinct clients (filled by the daily refresh).
    static std::vector<std::shared_ptr<MissionObject>> m_listRandomMission;
    static std::vector<std::string> m_listRandomClientID;

    // Rebuilds GlobalCtrl::m_dicMission and the two mission lists.
    static void InitAll();
    // The mission offer block of the career file (GameMissionSave.cpp). Until the offers
    // are drawn, it is written empty; reading refuses a block that holds offers.
    static void WriteToBinary(engine::BinaryWriter& writer);
    static void ReadFromBinary(engine::BinaryReader& reader, int versionNo);
};
