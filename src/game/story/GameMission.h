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
    // Today's offers, highest level first, and their distinct clients in offer order (NPC
    // bodies show a marker over these).
    static std::vector<std::shared_ptr<MissionObject>> m_listRandomMission;
    static std::vector<std::string> m_listRandomClientID;

    // Rebuilds GlobalCtrl::m_dicMission and the two mission lists. A client id that names
    // no NPC is a warning naming its cell; the daily offers pass that client by.
    static void InitAll();
    // Today's offers, drawn after the hero's daily tick: at most one adventure mission per
    // level among those whose conditions hold, not accepted, not cooling down and whose
    // poster is not busy with an accepted mission; one NPC mission per NPC that is not busy
    // and likes the hero well enough (relationship -10 or better). A mission that cannot be
    // made is logged and passed by; the refresh always finishes.
    static void RefreshRandomMission();
    // Whether the NPC offers a mission today; whether an accepted mission of the NPC's is
    // ready to hand in (the talk would hand it in).
    static bool OffersMission(const std::string& npcID);
    static bool HasMissionToHandIn(const std::string& npcID);
    // The hero takes `offer`: it joins the accepted missions and leaves the offers with
    // every other offer of its client, and its id is marked new.
    static void AcceptOffer(const std::shared_ptr<MissionObject>& offer);
    // The mission offer block of the career file (GameMissionSave.cpp): the offers as
    // mission records, then the client ids. Reading replaces today's offers and draws none.
    static void WriteToBinary(engine::BinaryWriter& writer);
    static void ReadFromBinary(engine::BinaryReader& reader, int versionNo);
};
