#pragma once
// One accepted or offered mission: its definition, the NPC who gave it, the days left and
// its target. Instances are pooled. The target draw, the hand-in rewards and the failure
// penalty come with the story engine.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class GameMission;

class MissionObject : public std::enable_shared_from_this<MissionObject> {
public:
    std::shared_ptr<GameMission> m_mission;
    std::string m_clientID;
    int32_t m_leftDay = 0;
    std::string m_itemID;  // item to gather
    int32_t m_targetNum = 0;
    int32_t m_curKillNum = 0;

    static std::vector<std::shared_ptr<MissionObject>> m_listPool;

    // An instance from the pool (or a new one); with a mission, its mission, client and
    // days left are set.
    static std::shared_ptr<MissionObject> GetOne(const std::shared_ptr<GameMission>& mission,
                                                 const std::string& clientID);
    void Recycle();

    // Kill missions: kills reached the target; others: the bags hold the target count.
    bool IsComplete() const;
    // Rewards and failure penalties come with the story engine: nothing happens yet.
    void ExecuteFinish() {}
    void ExecuteFail() {}
    // A hunting mission whose kill list names the monster counts one more kill.
    void CheckKillNum(const std::string& monsterID);
};
