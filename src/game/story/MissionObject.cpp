/*
 * Runs a mission from its draw to its end. GetOne takes an instance from a shared pool and
 * InitMissionData draws its target; after that, progress comes from the kill counter for hunting
 * or from the player's bags for gathering. A taken mission leaves Player::m_listMissionObject by
 * hand-in (CheckMissionComplete), by running out of days (MissionsOneDay) or by a new game
 * (PlayerCleared), and each path recycles it. Recycling clears nothing, so an instance from the
 * pool carries old values until InitMissionData or ReadFromBinary sets them. The day and new-game
 * handlers are installed in GameHooks during static initialisation.
 */
#include "game/story/MissionObject.h"

#include <algorithm>

#include "engine/core/Binary.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "game/content/CommonItem.h"
#include "game/content/GamePlace.h"
#include "game/content/NPC.h"
#include "game/core/GameHooks.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/TalkHooks.h"
#include "game/player/Player.h"
#include "game/player/SaveFormat.h"
#include "game/story/GameMission.h"
#include "game/story/GameTrigger.h"
#include "game/story/StoryError.h"

// Idle instances, reused in the order they came back: Recycle adds at the end and GetOne takes
// from the front.
std::vector<std::shared_ptr<MissionObject>> MissionObject::m_listPool;

namespace {
void Tip(const std::string& text) { GlobalCtrl::ShowCenterTips(text, 2, false); }

std::string L3(const std::string& zh, const std::string& tc, const std::string& en) {
    return GlobalCtrl::Lang3(zh.c_str(), tc.c_str(), en.c_str());
}

// The search resumes behind the inserted value, so a value that contains the key is not replaced
// again. With key "TA" and value "STAR", "TA TA" becomes "STAR TA", and the next search starts at
// index 4 and finds the second key at 5.
void ReplaceAll(std::string& str, const std::string& key, const std::string& value) {
    for (size_t at = str.find(key); at != std::string::npos; at = str.find(key, at + value.size()))
        str.replace(at, key.size(), value);
}

// "itemID/least/greatest": the id and a count drawn uniformly between the two, both included.
std::pair<std::string, int> DrawEntry(const std::string& entry) {
    std::vector<std::string> parts = GlobalCtrl::TranStringToList(entry, '/');
    int least = 0, greatest = 0;
    // The entry must have exactly three fields with integers in the last two; otherwise the whole
    // entry goes into the error text.
    if (parts.size() != 3 || !engine::cell::ParseInt(parts[1], least) || !engine::cell::ParseInt(parts[2], greatest))
        throw StoryError("任务物品<" + entry + ">格式错误");
    if (greatest < least) std::swap(least, greatest);
    // Range leaves out its upper bound, hence the + 1: "X/5/2" is swapped to 2 and 5 and drawn
    // from Range(2, 6), giving 2 to 5. A greatest of INT32_MAX is returned undrawn because adding
    // 1 would overflow.
    return {parts[0], greatest == INT32_MAX ? greatest : engine::Random::Range(least, greatest + 1)};
}

// The list must not be empty, which both callers check first. The result refers into the list, so
// it is valid only as long as the list is left alone.
const std::string& Pick(const std::vector<std::string>& list) {
    return list[(size_t)engine::Random::Range(0, (int)list.size())];
}
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(MissionObject::m_listPool);
}  // namespace

std::shared_ptr<MissionObject> MissionObject::GetOne(const std::shared_ptr<GameMission>& mission,
                                                     const std::string& clientID) {
    std::shared_ptr<MissionObject> mo;
    if (!m_listPool.empty()) {
        mo = m_listPool.front();
        m_listPool.erase(m_listPool.begin());
    } else {
        mo = std::make_shared<MissionObject>();
    }
    if (mission) {
        // Set before InitMissionData, which reads the limits, type and entries through m_mission.
        mo->m_mission = mission;
        mo->m_clientID = clientID;
        try {
            mo->InitMissionData();
        } catch (...) {
            // The instance has already left the pool, so it is put back before the error goes on
            // to the caller.
            mo->Recycle();
            throw;
        }
    }
    return mo;
}

void MissionObject::Recycle() {
    // Works only on an instance owned by a shared_ptr, as those from GetOne are; on any other,
    // shared_from_this throws.
    auto self = shared_from_this();
    // The search keeps a second Recycle from listing the instance twice. Two entries would let
    // GetOne give the same object to two missions, which would then overwrite each other's state.
    if (std::find(m_listPool.begin(), m_listPool.end(), self) == m_listPool.end()) m_listPool.push_back(self);
}

// Needs m_mission to be set. Hunting leaves m_itemID as it was, which does no harm to texts,
// progress and hand-in because they test the mission type before using it.
void MissionObject::InitMissionData() {
    m_curKillNum = 0;
    m_leftDay = m_mission->m_timeLimit;
    if (m_mission->m_type == GameMissionType::AdventureKill) {
        int least = m_mission->m_killNum[0], greatest = m_mission->m_killNum[1];
        if (greatest < least) std::swap(least, greatest);
        // Drawn as in DrawEntry: limits 3 and 5 give Range(3, 6), so 3, 4 or 5, and INT32_MAX is
        // taken as it stands to avoid the overflow.
        m_targetNum = greatest == INT32_MAX ? greatest : engine::Random::Range(least, greatest + 1);
        return;
    }
    if (m_mission->m_listGather.empty()) throw StoryError("任务<" + m_mission->m_id + ">没有收集物品");
    auto [itemID, count] = DrawEntry(Pick(m_mission->m_listGather));
    m_itemID = itemID;
    m_targetNum = count;
}

// ---------------------------------------------------------------------------------------
// Texts

std::shared_ptr<NPC> MissionObject::Client() const {
    // Looked up by id on each call, so a client that is no longer in the table shows up here as a
    // StoryError and not as a null pointer.
    auto it = GlobalCtrl::m_dicNPC.find(m_clientID);
    if (it == GlobalCtrl::m_dicNPC.end() || !it->second) throw StoryError("错误：NPC的ID<" + m_clientID + ">不存在");
    return it->second;
}

// The order matters: TARGETNUM itself begins with TA, so filling TA first would break it up and
// the number would never be put in. Hunting skips the item lookup, since its m_itemID may be left
// from an earlier use or be empty.
void MissionObject::ReplaceKeyWord(std::string& str) const {
    const std::shared_ptr<NPC> client = Client();
    ReplaceAll(str, "NPCNAME", client->m_name.GetStr());
    if (!m_mission || m_mission->m_type != GameMissionType::AdventureKill) {
        CommonItem* item = GlobalCtrl::GetCommonItem(m_itemID);
        if (!item) throw StoryError("错误：物品ID<" + m_itemID + ">不存在");
        ReplaceAll(str, "ITEMNAME", item->GetName());
    }
    ReplaceAll(str, "TARGETNUM", GlobalCtrl::GetNumStr(m_targetNum));
    // Also inside longer words, as the texts are written for it.
    ReplaceAll(str, "TA", client->GetTA());
}

std::string MissionObject::Filled(const TextInfo& text) const {
    std::string s = text.GetStr();
    ReplaceKeyWord(s);
    return s;
}

std::string MissionObject::GetName() const { return m_mission ? Filled(m_mission->m_name) : ""; }
std::string MissionObject::GetDialog() const { return m_mission ? Filled(m_mission->m_dialog) : ""; }

std::string MissionObject::GetDescription() const {
    if (!m_mission) return "";
    const GameMission& m = *m_mission;
    std::string s = Filled(m.m_description);
    // The bracketed parts share one line after the text. Money above 0, score 0 and a filled
    // reward list give the rank, the money and "[Other rewards]", with no score part.
    s += "\n[" + GlobalCtrl::GetCareerLevelStr(m.m_level, true) + GlobalCtrl::Lang3("任务]", "任務]", " mission]");
    if (m.m_money > 0) s += " [$" + GlobalCtrl::GetNumStr(m.m_money) + "]";
    if (m.m_score > 0)
        s += " [" + GlobalCtrl::GetNumStr(m.m_score) + GlobalCtrl::Lang3("冒险分]", "冒險分]", " adventure scores]");
    if (!m.m_listReward.empty()) s += GlobalCtrl::Lang3(" [其它奖励]", " [其它獎勵]", " [Other rewards]");
    return s;
}

std::string MissionObject::GetClientStr() const {
    const std::shared_ptr<NPC> client = Client();
    // Stays empty when the client's place is not in the table, which leaves "Name ()"; only an
    // unknown client throws.
    std::string place;
    auto it = GlobalCtrl::m_dicPlace.find(client->m_placeID);
    if (it != GlobalCtrl::m_dicPlace.end() && it->second) place = it->second->m_name.GetStr();
    return client->m_name.GetStr() + " (" + place + ")";
}

// Gathering is counted afresh from the bags on each call and nothing is stored, so a mission that
// was complete falls short again once the items are used or sold.
int MissionObject::GetCurNum() const {
    if (m_mission && m_mission->m_type == GameMissionType::AdventureKill) return m_curKillNum;
    return Player::GetItemNum(m_itemID);
}

std::string MissionObject::GetProgressStr() const {
    const int n = GetCurNum();
    if (n < m_targetNum) return GlobalCtrl::GetNumStr(n) + "/" + GlobalCtrl::GetNumStr(m_targetNum);
    return GlobalCtrl::Lang3("完成", "完成", "Finished");
}

bool MissionObject::IsComplete() const { return GetCurNum() >= m_targetNum; }

void MissionObject::CheckKillNum(const std::string& monsterID) {
    if (!m_mission || m_mission->m_type != GameMissionType::AdventureKill) return;
    const auto& kills = m_mission->m_listKill;
    // Kills go on counting past the target, and the INT32_MAX test stops the counter before it
    // would overflow.
    if (std::find(kills.begin(), kills.end(), monsterID) != kills.end() && m_curKillNum < INT32_MAX) ++m_curKillNum;
}

// ---------------------------------------------------------------------------------------
// Outcomes

void MissionObject::ExecuteFinish() {
    if (!m_mission) return;
    const GameMission& m = *m_mission;
    // Taken before anything changes hands: filling the name looks up the client and, for
    // gathering, the item, so an unknown id throws while the bags are still untouched.
    const std::string name = GetName();
    Tip(L3(("<" + name + ">任务完成"), ("<" + name + ">任務完成"),
                          ("<" + name + ">Mission Complete.")));
    // Every stack counts toward the target, so the delivery takes from every stack.
    if (m.m_type != GameMissionType::AdventureKill) Player::TakeItemsFromBag(m_itemID, m_targetNum);
    const std::shared_ptr<NPC> client = Client();
    const std::string clientName = client->m_name.GetStr();
    // The tip shows the number AddFavor returns, not the mission's own m_relationship, and is left
    // out when that number is not above 0.
    const int favour = client->AddFavor(m.m_relationship, true);
    if (favour > 0) {
        const std::string v = GlobalCtrl::GetNumStr(favour);
        Tip(L3((clientName + "对你的关系提高" + v + "点"),
                              (clientName + "對你的關系提高" + v + "點"),
                              ("The relationship of " + clientName + " add " + v + ".")));
    }
    Player::AddMoney(m.m_money);
    if (m.m_money > 0) {
        const std::string v = GlobalCtrl::GetNumStr(m.m_money);
        Tip(L3(("获得$" + v), ("獲得$" + v), ("Get $" + v)));
    }
    Player::AddAdventureScore(m.m_score);
    if (m.m_score > 0) {
        const std::string v = GlobalCtrl::GetNumStr(m.m_score);
        Tip(L3(("冒险分+" + v), ("冒險分+" + v), ("Adventure Score +" + v)));
    }
    if (m.m_listReward.empty()) return;
    // One entry is picked from the list and its count drawn, so a mission with several rewards
    // pays out just one of them.
    auto [itemID, count] = DrawEntry(Pick(m.m_listReward));
    CommonItem* item = GlobalCtrl::GetCommonItem(itemID);
    if (!item) throw StoryError("错误：物品ID<" + itemID + ">不存在");
    const std::string itemName = item->GetName(), n = GlobalCtrl::GetNumStr(count);
    Tip(L3(("获得<" + itemName + "> x" + n), ("獲得<" + itemName + "> x" + n),
                          ("Get <" + itemName + "> x" + n)));
    // What does not fit is dropped as a chest beside the hero.
    for (int i = 0; i < count && i < 1000; ++i) Player::GetItem(itemID, false);
}

void MissionObject::ExecuteFail() {
    if (!m_mission) return;
    std::string name;
    try {
        name = GetName();
    } catch (const StoryError&) {
        // GetName throws when the client or item is unknown. The raw name, with its placeholders
        // unfilled, is used then so that the penalty still goes through.
        name = m_mission->m_name.GetStr();
    }
    // Adventure missions pay in score and return here, before the client is looked up.
    if (m_mission->IsAdventure()) {
        Player::AddAdventureScore(-10);
        Tip(L3(("<" + name + ">任务未完成，冒险分 -10"), ("<" + name + ">任務未完成，冒險分 -10"),
                              ("<" + name + ">Mission failed. Adventure Score -10.")));
        return;
    }
    auto it = GlobalCtrl::m_dicNPC.find(m_clientID);
    if (it == GlobalCtrl::m_dicNPC.end() || !it->second) {
        // The daily tick must go on: the client is gone (a mod removed it).
        engine::LogWarning("mission " + m_mission->m_id + " failed, but its client " + m_clientID + " is not an NPC");
        return;
    }
    const NPC& client = *it->second;
    const int v = it->second->AddDisfavor(5, true);
    // AddDisfavor returns the number shown in the tip; below 1 there is no change to tell the
    // player about.
    if (v < 1) return;
    const std::string clientName = client.m_name.GetStr(), vs = GlobalCtrl::GetNumStr(v);
    Tip(L3(("<" + name + ">任务未完成，" + clientName + "对你的关系下降" + vs + "点"),
                          ("<" + name + ">任務未完成，" + clientName + "對你的關系下降" + vs + "點"),
                          ("<" + name + ">Mission failed. The relationship of " + clientName + " reduce " + vs + ".")
                              ));
}

// ---------------------------------------------------------------------------------------
// The record

void MissionObject::WriteToBinary(engine::BinaryWriter& w) const {
    // The order and types of these six fields are the record format. ReadFromBinary reads them in
    // the same order, so a change here needs the same change there.
    w.WriteString(m_mission ? m_mission->m_id : "");
    w.WriteString(m_clientID);
    w.WriteInt32(m_leftDay);
    w.WriteString(m_itemID);
    w.WriteInt32(m_targetNum);
    w.WriteInt32(m_curKillNum);
}

void MissionObject::ReadFromBinary(engine::BinaryReader& r, int /*versionNo*/) {
    // Noted before the id is read, so that the error names the byte where the record begins.
    const size_t at = r.position();
    const std::string id = r.ReadString();
    auto it = GlobalCtrl::m_dicMission.find(id);
    if (it == GlobalCtrl::m_dicMission.end() || !it->second)
        savefmt::Fail("mission \"" + id + "\" at byte " + std::to_string(at) + " is not in the mission table");
    m_mission = it->second;
    m_clientID = r.ReadString();
    m_leftDay = r.ReadInt32();
    m_itemID = r.ReadString();
    m_targetNum = r.ReadInt32();
    m_curKillNum = r.ReadInt32();
}

namespace {
void RemoveNewMission(const std::string& id) { std::erase(Player::m_listNewMission, id); }

// A day passed: every taken mission counts down, and one out of days fails and cools down.
void MissionsOneDay() {
    // Goes from the back because missions are erased on the way: removing index i shifts only
    // those behind it, which have had their turn.
    for (int i = (int)Player::m_listMissionObject.size() - 1; i >= 0; --i) {
        auto mo = Player::m_listMissionObject[i];
        // The day is taken off before the test, so a mission with 3 days left goes to 2, then 1,
        // and fails on the third tick.
        if (--mo->m_leftDay > 0) continue;
        std::string id;
        if (mo->m_mission) {
            id = mo->m_mission->m_id;
            Player::m_dicMissionCD[id] = mo->m_mission->m_cd;
        }
        mo->ExecuteFail();
        mo->Recycle();
        Player::m_listMissionObject.erase(Player::m_listMissionObject.begin() + i);
        RemoveNewMission(id);
    }
}
// The comma expression stores the handler and yields true, so initialising this constant is what
// installs the hook.
const bool kDayHooked = (GameHooks::Get().dayMissions = &MissionsOneDay, true);

// A new game: the taken missions go back to their pool and the triggers start afresh.
void PlayerCleared() {
    // Recycled while the list still holds them, so the instances move to the pool and are not
    // destroyed by the clear.
    for (auto& mo : Player::m_listMissionObject) mo->Recycle();
    Player::m_listMissionObject.clear();
    GameTrigger::ClearRuntimeData();
}
const bool kClearHooked = (GameHooks::Get().playerCleared = &PlayerCleared, true);
}  // namespace

// Hands in at most one mission per call, the first in list order that is complete and belongs to
// the current NPC. True tells the caller that one was handed in; further complete ones need
// further calls.
bool Player::CheckMissionComplete() {
    for (size_t i = 0; i < m_listMissionObject.size(); ++i) {
        // A copy of the pointer, so the instance outlives its removal from the list below.
        auto mo = m_listMissionObject[i];
        if (mo->m_clientID != m_curNPC || !mo->IsComplete()) continue;
        std::string id;
        if (mo->m_mission) {
            id = mo->m_mission->m_id;
            m_dicMissionCD[id] = mo->m_mission->m_cd;
        }
        mo->ExecuteFinish();
        if (mo->m_mission && !mo->m_mission->m_conversationID.empty())
            TalkHooks::ShowConversation(mo->m_mission->m_conversationID);
        mo->Recycle();
        // Removed by value, so it does not matter whether the mission still stands at index i
        // after the rewards and the conversation.
        std::erase(m_listMissionObject, mo);
        RemoveNewMission(id);
        GameHooks::Call(GameHooks::Get().hudChanged);
        return true;
    }
    return false;
}
