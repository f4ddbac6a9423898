// The story event executors that change game state directly. Each clears the running flag
// as it begins, except the black screen, whose overlay ends the event when it has faded
// back. Bad content (an NPC id no NPC has, a broken item list) throws StoryError, which
// the queue reports.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "game/content/CommonItem.h"
#include "game/content/GamePlace.h"
#include "game/content/NPC.h"
#include "game/content/Skill.h"
#include "game/core/GameHooks.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"
#include "game/player/SaveLoadManager.h"
#include "game/story/GameCondition.h"
#include "game/story/GameEvent.h"
#include "game/story/GameTitle.h"
#include "game/story/StoryError.h"
#include "game/core/TalkHooks.h"
#include "game/story/Conversation.h"
#include "game/world/NPCCtrl.h"
#include "game/world/ObstacleCtrl.h"
#include "game/world/PosCtrl.h"

namespace {

// The text for the current language.
std::string L3(const std::string& zh, const std::string& tc, const std::string& en) {
    // Any language other than English and ChineseTc falls to the default and gets the zh text.
    switch (GlobalCtrl::m_language) {
        case Language::English: return en;
        case Language::ChineseTc: return tc;
        default: return zh;
    }
}

// addToLog stays false unless a caller asks for it. Here the lasting milestones ask: a mastered
// skill, a marriage and a new master. So does the tip for a missing NPC spot.
void Tip(const std::string& text, bool addToLog = false) { GlobalCtrl::ShowCenterTips(text, 2, addToLog); }

// Save gets true only when there is a current place and it is a city; with no place it gets false.
// Callers change the player first and call this last, so that the save holds the new value.
void SaveHere() {
    const auto& place = Player::m_curPlace;
    SaveLoadManager::Save(place && place->m_type == PlaceType::City);
}

bool Contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// std::remove only moves the kept entries forward, so the erase is needed to shorten the list.
// Every equal entry goes, and an id that is not there changes nothing.
void Remove(std::vector<std::string>& list, const std::string& id) {
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

// A template, so that the bag and the worn slots can share it whatever their container types are.
// A free bag slot holds an empty string, so an empty id would match one; the caller looks the id
// up in the skill table first.
template <typename Slots>
bool HoldsSkill(const Slots& slots, const std::string& id) {
    return std::find(slots.begin(), slots.end(), id) != slots.end();
}

// A worn skill counts as owned too, so moving a skill out of the bag does not let it be learned
// again.
bool OwnsSkill(const std::string& id) { return HoldsSkill(Player::m_bagSkill, id) || HoldsSkill(Player::m_wearingSkill, id); }

// f with its sign: "+50", "-20", "0".
std::string Signed(float f) { return (f > 0 ? "+" : "") + GlobalCtrl::GetFloatStr(f); }

}  // namespace

// The flag has to go with the queue. An event dropped midway, such as a black screen, might never
// reach its own EndExecuting, and the camera is held for as long as the flag is set.
void GameEvent::ClearQueue() {
    m_queueEvent.clear();
    m_isExecuting = false;
}

// The type is a plain integer cast from the table, so it can lie outside the enum. Each enumerator
// has a case that returns, and the switch has no default, so only such a value gets past it.
void GameEvent::ExecuteEvent() {
    m_isExecuting = true;
    switch (m_eventType) {
        case GameEventType::PlayerValue: return ExecutePlayerValueChange();
        case GameEventType::GetItem: return ExecuteGetItem();
        case GameEventType::GetSkill: return ExecuteSkillChange();
        case GameEventType::JumpDialog: return ExecuteJumpConversation();
        case GameEventType::PlotState: return ExecutePlotStateChange();
        case GameEventType::NPCState: return ExecuteNPCChange();
        case GameEventType::LostItem: return ExecuteLostItem();
        case GameEventType::ScreenBlack: return ExecuteScreenBlack();
        case GameEventType::SwitchObstacle: return ExecuteSwitchObstacle();
        case GameEventType::Common: return ExecuteCommonEvent();
        case GameEventType::BuyUI:
        case GameEventType::SellUI:
        case GameEventType::SynthesisUI:
        case GameEventType::EnhanceUI:
        case GameEventType::RepairUI:
        case GameEventType::CookUI:
        case GameEventType::ForgeUI: return ExecuteScreenEvent();
    }
    // Cleared before the throw, because no executor ran to do it and the camera would otherwise
    // stay held after the failure.
    EndExecuting();
    throw StoryError("事件类型<" + std::to_string((int)m_eventType) + ">不存在");
}

namespace {
// The map lives inside the function because other source files register their actions while
// statics are being initialised, and the order between files is not fixed. The first call builds
// the map, whichever file makes it.
std::unordered_map<int, GameEvent::CommonAction>& CommonActions() {
    static std::unordered_map<int, GameEvent::CommonAction> actions;
    return actions;
}
}  // namespace

// A second registration for the same value replaces the first.
void GameEvent::SetCommonAction(int value, CommonAction action) { CommonActions()[value] = std::move(action); }

// Uses find and not [], so that asking about a value does not add an empty entry. An entry holding
// an empty function counts as not registered.
bool GameEvent::HasCommonAction(int value) {
    auto it = CommonActions().find(value);
    return it != CommonActions().end() && it->second;
}

// The flag is cleared before the action runs, so an action that throws or leaves for the start
// menu does not leave the event marked as running. The action receives this event and can read its
// other fields.
void GameEvent::ExecuteCommonEvent() {
    EndExecuting();
    auto it = CommonActions().find(m_valueInt);
    // A value outside the table does nothing (every value inside it has its action).
    if (it != CommonActions().end() && it->second) it->second(*this);
}

namespace {
// Built on first use for the same reason as CommonActions, and keyed by the number of the event
// type.
std::unordered_map<int, GameEvent::CommonAction>& ScreenActions() {
    static std::unordered_map<int, GameEvent::CommonAction> actions;
    return actions;
}
}  // namespace

void GameEvent::SetScreenAction(GameEventType type, CommonAction action) { ScreenActions()[(int)type] = std::move(action); }

bool GameEvent::HasScreenAction(GameEventType type) {
    auto it = ScreenActions().find((int)type);
    return it != ScreenActions().end() && it->second;
}

// The event is over before its screen opens, so the flag does not stay set while the player uses
// the screen. A type with no registered action just ends and shows nothing.
void GameEvent::ExecuteScreenEvent() {
    EndExecuting();
    auto it = ScreenActions().find((int)m_eventType);
    if (it != ScreenActions().end() && it->second) it->second(*this);
}

// m_valueInt picks the value to change and m_valueFloat is the amount. Whole-number values take n,
// cut toward zero, so 2.9 gives 2 and -2.9 gives -2; the others take f with its fraction. An
// amount of 0.5 therefore adds 0 money and shows no tip.
void GameEvent::ExecutePlayerValueChange() {
    EndExecuting();
    const float f = m_valueFloat;
    const int n = GameCondition::TruncToInt(f);
    const std::string ns = std::to_string(n);
    const std::string s = Signed(f);
    auto sound = [] { SoundManager::Play(SoundType::LevelUp); };
    auto weapon = [] { return Player::m_wearingEquip[0]; };
    // The amount counts in tenths: 2.5 takes 25 off m_useNum, and -2.5 gives 25 back. The result
    // stops at 0, and an empty slot is skipped.
    auto wear = [&](EquipmentObject* eo) {
        if (!eo) return;
        eo->m_useNum = std::max(0.0f, eo->m_useNum - (float)GameCondition::TruncToInt(f * 10.0));
        eo->RefreshDurabilityNotify();
    };
    auto hp = [&] { Tip(L3("生命 " + s, "生命 " + s, "HP " + s)); };
    auto mp = [&] { Tip(L3("魔力 " + s, "魔力 " + s, "MP " + s)); };
    auto attack = [&] { Tip(L3("攻击力 " + s, "攻擊力 " + s, "Attack " + s)); };
    switch (m_valueInt) {
        case 0:
            Player::AddMoney(n);
            if (n >= 1) Tip(L3("获得$" + ns, "獲得$" + ns, "Get $" + ns));
            else if (n < 0) Tip(L3("金币 " + ns, "金幣 " + ns, "Money " + ns));
            break;
        case 1:
            // The 0.1 protects a positive amount that a float stores just under a whole number:
            // 2.99999 becomes 3.09999 and is cut to 3 instead of 2. Cases 23 and 24 do the same.
            Player::m_workTime += GameCondition::TruncToInt(f + 0.1);
            // Called after the addition so that it sees the new work time.
            GameTitle::CheckWorker();
            break;
        case 2: Player::AddStrength(n, 0); break;
        case 3: {
            // The tip reports what AddExp returns, not the n that was asked for, and stays away
            // when that is below 1.
            int amount = Player::AddExp(n);
            if (amount >= 1) {
                std::string a = std::to_string(amount);
                Tip(L3("经验 +" + a, "經驗 +" + a, "Exp +" + a));
            }
            break;
        }
        case 4:
            Player::AddAdventureScore(n);
            if (n >= 1) Tip(L3("冒险分 +" + ns, "冒險分 +" + ns, "Adventure Score +" + ns));
            break;
        // Slot 0 is the worn weapon and slot 1 the worn armour.
        case 5: wear(Player::m_wearingEquip[0]); break;
        case 6: wear(Player::m_wearingEquip[1]); break;
        case 7:
            Player::AddMagicStone(n);
            if (n > 0) Tip(L3("获得" + ns + "魔石", "獲得" + ns + "魔石", "Get " + ns + " Magic Stone."));
            else if (n < 0) Tip(L3("魔石 " + ns, "魔石 " + ns, "Magic Stone " + ns));
            break;
        // The commas run the steps in order: the change, the tip, the sound. Cases 8 to 13 put no
        // floor under the total and do not save.
        case 8: Player::m_godTrailHP += f, hp(), sound(); break;
        case 9: Player::m_godTrailMP += f, mp(), sound(); break;
        case 10: Player::m_godTrailAttack += f, attack(), sound(); break;
        case 11: Player::m_spouseTrailHP += f, hp(), sound(); break;
        case 12: Player::m_spouseTrailMP += f, mp(), sound(); break;
        case 13: Player::m_spouseTrailAttack += f, attack(), sound(); break;
        case 14:
            Player::AddLife(n);
            if (n >= 1) {
                Tip(L3("复活机会 +" + ns, "復活機會 +" + ns, "Life +" + ns));
                sound();
            }
            break;
        case 15:
            // The limit cannot fall below 100: 120 with an amount of -50 ends at 100, not 70.
            // std::max needs both arguments of one type, which is why this literal is a double and
            // those in the cases below are floats.
            Player::m_info.m_hpLimit = std::max(100.0, Player::m_info.m_hpLimit + f);
            hp(), sound(), SaveHere();
            break;
        case 16:
            Player::m_info.m_mpLimit = std::max(50.0f, Player::m_info.m_mpLimit + f);
            mp(), sound(), SaveHere();
            break;
        case 17:
            Player::m_info.m_attackVal = std::max(10.0f, Player::m_info.m_attackVal + f);
            attack(), sound(), SaveHere();
            break;
        case 18:
            Player::m_info.m_defenceVal += f;
            Tip(L3("防御力 " + s, "防禦力 " + s, "Defence " + s)), sound();
            break;
        case 19:
            // Will, agility and intellect share a floor of 1, and unlike the HP, MP and attack
            // limits they are not saved at once.
            Player::m_will = std::max(1.0f, Player::m_will + f);
            Tip(L3("意志 " + s, "意志 " + s, "Will " + s)), sound();
            break;
        case 20:
            Player::m_agility = std::max(1.0f, Player::m_agility + f);
            Tip(L3("敏捷 " + s, "敏捷 " + s, "Agility " + s)), sound();
            break;
        case 21:
            Player::m_intellect = std::max(1.0f, Player::m_intellect + f);
            Tip(L3("智力 " + s, "智力 " + s, "Intellect " + s)), sound();
            break;
        case 22:
            // With no weapon worn nothing changes, so the hook is not called either.
            if (EquipmentObject* w = weapon()) {
                w->m_attackVal += f;
                GameHooks::Call(GameHooks::Get().weaponChanged);
            }
            break;
        case 23:
            if (EquipmentObject* w = weapon()) {
                w->m_additionEnhanceLimit += GameCondition::TruncToInt(f + 0.1);
                GameHooks::Call(GameHooks::Get().weaponChanged);
            }
            break;
        case 24:
            // Days pass without the daily refresh.
            Player::m_day += GameCondition::TruncToInt(f + 0.1);
            // Called after the day has moved, so that a listener reads the new one; the save
            // follows last.
            GameHooks::Call(GameHooks::Get().hudChanged);
            SaveHere();
            break;
        // An unknown value ends quietly, since the flag was already cleared at the top.
        default: break;
    }
}

void GameEvent::ExecuteGetItem() {
    EndExecuting();
    // Each entry "itemID/count" stands count times in the draw. The draw walks the counts
    // instead of building the pool, so a huge count costs no memory.
    std::vector<std::pair<std::string, int>> entries;
    // 64 bits wide, so that adding one more int count cannot overflow before the check against
    // INT_MAX.
    int64_t total = 0;
    for (const std::string& entry : m_listStr) {
        std::vector<std::string> parts = GlobalCtrl::TranStringToList(entry, '/');
        int count = 0;
        if (parts.size() != 2 || !engine::cell::ParseInt(parts[1], count))
            throw StoryError("物品列表<" + entry + ">格式错误");
        // Tested before the count, so an unknown id throws even when its count is 0.
        if (!GlobalCtrl::GetCommonItem(parts[0])) throw StoryError("错误：物品ID<" + parts[0] + ">不存在");
        if (count <= 0) continue;
        total += count;
        if (total > INT_MAX) throw StoryError("物品列表的数量过大");
        entries.emplace_back(parts[0], count);
    }
    // Reached by an empty list or by one whose counts are all 0 or less. Past this point entries
    // has at least one element, which the back() below relies on.
    if (total <= 0) throw StoryError("物品列表为空");
    // With "a/3" and "b/1" the total is 4. A draw of 0 to 2 falls within the first count and gives
    // a; a draw of 3 drops to 0 after a and gives b.
    int r = engine::Random::Range(0, (int)total);
    const std::string* id = &entries.back().first;
    for (const auto& [itemID, count] : entries) {
        if (r < count) {
            id = &itemID;
            break;
        }
        r -= count;
    }
    // This lookup finds its item, because each id in entries passed the same lookup above.
    std::string name = GlobalCtrl::GetCommonItem(*id)->GetName();
    Tip(L3("获得<" + name + ">", "獲得<" + name + ">", "Get <" + name + ">"));
    Player::GetItem(*id, false);
}

void GameEvent::ExecuteSkillChange() {
    EndExecuting();
    const std::string& id = m_strID;
    auto it = GlobalCtrl::m_dicSkill.find(id);
    if (it == GlobalCtrl::m_dicSkill.end() || !it->second) {
        Tip("错误Error：技能ID<" + id + ">不存在");
        return;
    }
    const Skill& skill = *it->second;
    const std::string name = skill.GetName();
    // Taken before the branches because both need it: learning requires that the skill is not
    // owned, training that it is.
    const bool owned = OwnsSkill(id);
    if (m_valueInt == 0) {
        if (owned) return Tip("错误Error：已经掌握技能ID<" + id + ">不可重复掌握");
        // A common skill is open to every career; any other must match the hero's own.
        if (!skill.m_isCommon && skill.m_career != Player::m_career)
            return Tip("错误Error：技能ID<" + id + ">不符合当前职业，无法学习");
        // The bag has a fixed set of slots, and a free one holds an empty string. The id
        // overwrites the first free slot, so the other skills keep their positions; worn slots are
        // not considered.
        auto slot = std::find(Player::m_bagSkill.begin(), Player::m_bagSkill.end(), std::string());
        if (slot == Player::m_bagSkill.end()) return Tip("错误Error：背包空间不足，技能ID<" + id + ">不可掌握");
        *slot = id;
        Tip(L3("掌握技能<" + name + ">", "掌握技能<" + name + ">", "Master skill <" + name + ">"), true);
    } else if (m_valueInt == 1) {
        if (!owned) return Tip("错误Error：还未掌握技能ID<" + id + ">不可提高技能经验");
        // Level 10 is the top, and no experience or cool-down is added there.
        if (Player::GetSkillLevel(id) >= 10) return Tip("错误Error：技能ID<" + id + ">已经满级，无法增加经验");
        Player::AddSkillExp(id, m_valueInt2);
        // A running cool-down keeps the days it has left.
        if (!Player::m_dicSkillTrainCD.count(id)) Player::m_dicSkillTrainCD[id] = 15;
        std::string v = std::to_string(m_valueInt2);
        Tip(L3("技能<" + name + ">熟练度 +" + v, "技能<" + name + ">熟練度 +" + v, "Exp of skill <" + name + "> +" + v));
    }
}

void GameEvent::ExecuteJumpConversation() {
    EndExecuting();
    // The choice is made from the event's "GameEventCC" rows together with m_valueInt. An empty
    // result means there is nothing to show, and the event simply ends.
    const std::string convID = Conversation::ChooseConversation(m_listCC, m_valueInt);
    if (!convID.empty()) TalkHooks::ShowConversation(convID);
}

void GameEvent::ExecutePlotStateChange() {
    EndExecuting();
    const std::string& id = m_strID;
    auto& running = Player::m_listExecutingPlot;
    // 0 starts the plot, 1 and 2 end it, and any other value returns before the HUD hook. Each
    // refusal below leaves the lists as they were.
    if (m_valueInt == 0) {
        if (Contains(running, id)) return Tip("错误Error：剧情正在执行中，无法重复激活");
        // Tests that a result exists, not what it is, because a finished plot can have the result
        // 0.
        if (Player::m_dicPlotResult.count(id)) return Tip("错误Error：剧情ID<" + id + ">已经结束，无法再次激活");
        // A plot the tables do not have would stay in the running list for ever.
        if (!GlobalCtrl::m_dicPlot.count(id)) return Tip("错误error：剧情ID<" + id + ">不存在, not exist");
        running.push_back(id);
        Player::m_listNewMission.push_back(id);
    } else if (m_valueInt == 1 || m_valueInt == 2) {
        if (!Contains(running, id)) return Tip("错误Error：剧情ID<" + id + ">没有执行中，无法结束");
        Remove(running, id);
        // Starting puts the id in both lists, so ending has to take it out of both.
        Remove(Player::m_listNewMission, id);
        // Event value 1 stores result 0, and 2 stores result 1. This entry is what stops the plot
        // from being started again.
        Player::m_dicPlotResult[id] = m_valueInt - 1;
    } else {
        return;
    }
    GameHooks::Call(GameHooks::Get().hudChanged);
}

void GameEvent::ExecuteNPCChange() {
    EndExecuting();
    // 0 means the NPC in Player::m_curNPC, and any other value the one named by m_strID. The
    // action itself comes from m_valueInt2, with m_valueInt3 as its number.
    const std::string npcID = m_valueInt != 0 ? m_strID : Player::m_curNPC;
    auto it = GlobalCtrl::m_dicNPC.find(npcID);
    if (it == GlobalCtrl::m_dicNPC.end() || !it->second) throw StoryError("错误：NPCID<" + npcID + ">不存在");
    const std::shared_ptr<NPC>& npc = it->second;
    const std::string name = npc->m_name.GetStr();
    const int v = m_valueInt3;
    // The tip shows the amount AddFavor returns, which need not be v; at 0 or below there is no
    // tip.
    auto favour = [&](int a) {
        std::string as = std::to_string(a);
        if (a > 0) Tip(L3(name + "对你的好感 +" + as, name + "對你的好感 +" + as, "The relationship of " + name + " +" + as));
    };
    // The returned amount is positive for a loss, so the minus sign is part of the text.
    auto disfavour = [&](int a) {
        std::string as = std::to_string(a);
        if (a > 0) Tip(L3(name + "对你的好感 -" + as, name + "對你的好感 -" + as, "The relationship of " + name + " -" + as));
    };
    switch (m_valueInt2) {
        case 0: favour(npc->AddFavor(v, true)); break;
        case 1: disfavour(npc->AddDisfavor(v, true)); break;
        case 2: favour(npc->AddFavor(v, false)); break;
        case 3: disfavour(npc->AddDisfavor(v, false)); break;
        case 4:
            if (!Player::m_coupleID.empty()) return Tip("错误Error：已有配偶，无法添加配偶");
            if (npc->m_gender == Player::m_gender) return Tip("错误Error：同性无法成为配偶");
            Player::m_coupleID = npc->m_id;
            Tip(L3("已和<" + name + ">结为夫妻", "已和<" + name + ">結為夫妻", "Marry <" + name + ">"), true);
            break;
        case 5:
            if (!Player::m_masterID.empty()) return Tip("错误Error：已有师父，无法添加师父");
            Player::m_masterID = npc->m_id;
            Tip(L3("已拜<" + name + ">为师", "已拜<" + name + ">為師", "<" + name + "> is your master now."), true);
            break;
        case 6: {
            const engine::Transform* heroBody = GameHooks::Hero();
            if (!heroBody) break;  // no hero to stand beside
            NPCCtrl* body = NPCCtrl::GetOne(npc);
            const engine::Transform& h = *heroBody;
            // By default the NPC stands 2 units straight ahead. A value of 2 puts it 1.6 ahead and
            // 1.5 to the left, and a higher one 1.6 ahead and 1.5 to the right, so that several
            // NPCs can stand before the hero without overlapping.
            engine::Vector3 pos = h.position() + h.forward() * 2.0f;
            if (v == 2) pos = h.position() + h.forward() * 1.6f - h.right() * 1.5f;
            else if (v > 2) pos = h.position() + h.forward() * 1.6f + h.right() * 1.5f;
            body->SetPosition(pos);
            // The target takes the height of the NPC's own position, so the body turns to the hero
            // without tilting up or down.
            body->transform().LookAt(engine::Vector3(h.position().x, pos.y, h.position().z));
            // Listed with the place's bodies, so the next place load recycles it.
            auto& bodies = GlobalCtrl::m_listNPCCtrl;
            // Added only if absent, because a body listed twice would be recycled twice.
            if (std::find(bodies.begin(), bodies.end(), body) == bodies.end()) bodies.push_back(body);
            break;
        }
        case 7: {
            NPCCtrl* body = NPCCtrl::GetOne(npc);
            const auto& place = Player::m_curPlace;
            // An NPC that belongs to another place, or is not shown, has no body here. The body is
            // recycled and also taken off the list, so the list keeps no pointer to a pooled body.
            if (!place || npc->m_placeID != place->m_id || !npc->m_isShow) {
                body->Recycle();
                auto& bodies = GlobalCtrl::m_listNPCCtrl;
                bodies.erase(std::remove(bodies.begin(), bodies.end(), body), bodies.end());
                break;
            }
            auto pos = PosCtrl::m_dicNPCPos.find(npc->m_posID);
            // When the spot is missing, the body is left where it is and the tip goes to the log
            // as well.
            if (pos == PosCtrl::m_dicNPCPos.end() || !pos->second) {
                Tip("错误：" + name + "点位<" + npc->m_posID + ">不存在，m_dicNPCPos.Count=" +
                        std::to_string(PosCtrl::m_dicNPCPos.size()),
                    true);
                break;
            }
            body->SetPosition(*pos->second);
            break;
        }
        case 8: ++npc->m_talkNum; break;
        case 9: ++npc->m_sendGiftNum; break;
        case 10: ++npc->m_askForSkillNum, ++npc->m_askForSkillTotalNum; break;
        case 11: ++npc->m_specialInteractNum; break;
        case 12: npc->m_showPossibilityRuntime = v; break;
        case 13: {
            // The team holds at most three. This test comes first, so a full team is reported even
            // when the NPC is already in it.
            if (Player::m_listFellow.size() >= 3) return Tip("错误：队伍已满，缺少条件判断");
            if (Contains(Player::m_listFellow, npc->m_id)) return Tip("错误：NPC已在队伍中，不能重复加入，缺少条件判断");
            // The icon comes from a table a mod may replace: a plain name, or no model.
            bool hasModel = engine::Resources::IsSafeName(npc->m_iconID) &&
                            engine::Templates::Exists("SummonPrefab/" + npc->m_iconID);
            if (!hasModel) return Tip("错误：NPC没有战斗用模型，无法加入队伍");
            Player::m_listFellow.push_back(npc->m_id);
            GameHooks::Call(GameHooks::Get().hudChanged);
            Tip(L3("<" + name + ">加入队伍", "<" + name + ">加入隊伍", "<" + name + "> join the team."));
            break;
        }
        // Later events whose m_valueInt is 0 then act on this NPC.
        case 14: Player::m_curNPC = npc->m_id; break;
        default: break;
    }
}

void GameEvent::ExecuteLostItem() {
    EndExecuting();
    Player::DeleteItemFromBag(m_strID, m_valueInt);
}

void GameEvent::ExecuteSwitchObstacle() {
    EndExecuting();
    auto it = GlobalCtrl::m_dicObstacle.find(m_strID);
    // An entry can be in the map while its handle gives null, so both failures end in the same
    // tip.
    ObstacleCtrl* obstacle = it == GlobalCtrl::m_dicObstacle.end() ? nullptr : it->second.Get();
    if (!obstacle) return Tip("错误：路障ID<" + m_strID + ">不存在");
    // 0 switches the obstacle off, and any other value, negative ones included, switches it on.
    obstacle->object()->SetActive(m_valueInt != 0);
}
