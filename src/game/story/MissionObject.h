#pragma once
// One accepted or offered mission: its definition, the NPC who gave it, the days left and
// its target; its texts with their placeholders, its progress, the hand-in rewards and
// the penalty when its days run out. Instances are pooled.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameMission;
class NPC;
class TextInfo;
namespace engine {
class BinaryWriter;
class BinaryReader;
}  // namespace engine

class MissionObject : public std::enable_shared_from_this<MissionObject> {
public:
    std::shared_ptr<GameMission> m_mission;
    std::string m_clientID;
    int32_t m_leftDay = 0;
    std::string m_itemID;  // item to gather
    int32_t m_targetNum = 0;
    int32_t m_curKillNum = 0;

    static std::vector<std::shared_ptr<MissionObject>> m_listPool;

    // An instance from the pool (or a new one). With a mission, its mission and client are
    // set and its target drawn (InitMissionData); with none it is returned as it was, for
    // a reader that fills every field.
    static std::shared_ptr<MissionObject> GetOne(const std::shared_ptr<GameMission>& mission,
                                                 const std::string& clientID);
    // Back to the pool's end; nothing is cleared.
    void Recycle();
    // Kills 0, the days of the time limit, and the target: a kill count for hunting, else
    // one "item/least/greatest" gather entry and a count. Throws StoryError for a mission
    // without a usable entry.
    void InitMissionData();

    // The texts in the current language with NPCNAME, ITEMNAME (not for hunting),
    // TARGETNUM and TA filled in, in that order. An unknown client or item throws StoryError.
    std::string GetName() const;
    std::string GetDialog() const;
    // With the rank, and the money, score and other rewards it pays, on a line of its own.
    std::string GetDescription() const;
    void ReplaceKeyWord(std::string& str) const;
    // The client's name and, in brackets, the name of its place.
    std::string GetClientStr() const;
    // "3/5" while short of the target, then "完成" ("Finished" in English).
    std::string GetProgressStr() const;
    // Kills so far (hunting) or the wanted items in the bags.
    int GetCurNum() const;
    bool IsComplete() const;
    // A hunting mission whose kill list names the monster counts one more kill.
    void CheckKillNum(const std::string& monsterID);
    // Handed in: takes the items (NPC and gathering missions), then pays favour, money,
    // adventure score and one of the other rewards, each with its tip.
    void ExecuteFinish();
    // Its days ran out: an adventure mission costs 10 adventure score, an NPC mission 5
    // disfavour of its client, each with its tip.
    void ExecuteFail();

    // The mission record of the career file. Reading throws BinaryError for a mission id
    // the table lacks.
    void WriteToBinary(engine::BinaryWriter& writer) const;
    void ReadFromBinary(engine::BinaryReader& reader, int versionNo);
    static constexpr size_t kRecordMinBytes = 3 * 1 + 3 * 4;  // three empty strings, three int32

private:
    std::shared_ptr<NPC> Client() const;
    std::string Filled(const TextInfo& text) const;
};
