/*
 * Gives play scripts named probes, each answering with a string, to open record screens and cards,
 * switch language, fill the records and walk the hero to a monster. The probes write straight into
 * the static state of Player and GlobalCtrl and keep no copy to restore. The record screens read
 * that state when they refresh, so a script fills the records or sets the language first and opens
 * the screen after.
 */
#include "game/screens/records/RecordsProbes.h"

#include <functional>
#include <map>
#include <string>

#include "engine/nav/NavMeshAgent.h"
#include "engine/script/PlayScript.h"
#include "game/content/Monster.h"
#include "game/content/NPC.h"
#include "game/content/GoodsItem.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/screens/menus/UI_AttributeUI.h"
#include "game/screens/menus/UI_LogUI.h"
#include "game/screens/records/UI_FishingRecordUI.h"
#include "game/screens/records/UI_MissionUI.h"
#include "game/screens/records/UI_MonsterRecordUI.h"
#include "game/screens/records/UI_StatisticUI.h"
#include "game/screens/records/UI_TitleUI.h"
#include "game/screens/travel/UI_NavigateUI.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/story/GameTitle.h"

namespace {

using engine::PlayScript;

// The comma goes in front of an id once something has been written, so "a" and "b" give "a,b" and
// an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& ids) {
    std::string s;
    for (const auto& id : ids) s += (s.empty() ? "" : ",") + id;
    return s;
}

// "Card:NPC:<id>" and "Card:Monster:<id>" name the subject after the kind.
bool OpenCard(const std::string& arg) {
    if (arg == "Card:Player") {
        UI_AttributeUI::OpenPlayer();
        return true;
    }
    // rfind from position 0 can match at the start alone, which makes this a prefix test. A wrong
    // prefix and a bare "Card:NPC:" both give an empty id, so both fall through to the refusal at
    // the end.
    auto after = [&](const std::string& prefix) { return arg.rfind(prefix, 0) == 0 ? arg.substr(prefix.size()) : ""; };
    if (std::string id = after("Card:NPC:"); !id.empty()) {
        auto it = GlobalCtrl::m_dicNPC.find(id);
        if (it == GlobalCtrl::m_dicNPC.end()) return false;
        UI_AttributeUI::OpenNPC(it->second);
        return true;
    }
    if (std::string id = after("Card:Monster:"); !id.empty()) {
        auto it = GlobalCtrl::m_dicMonster.find(id);
        if (it == GlobalCtrl::m_dicMonster.end()) return false;
        UI_AttributeUI::OpenMonster(it->second, nullptr);
        return true;
    }
    return false;
}

// The record of that kind holds every species of the content, as a long-time player's does.
void RecordAll(std::vector<std::string>& record, SpecialItemType type) {
    // Cleared first so that a second call does not list ids twice. The new order is that of the
    // item table, not the order of catching.
    record.clear();
    for (const auto& [id, item] : GlobalCtrl::m_dicSpecialItem)
        if (item && item->m_type == type) record.push_back(id);
}

// Every fish and food of the content, the first `kills` monsters killed, two days of log
// entries and every other title held: full screens to look at.
void FillRecords(int kills) {
    RecordAll(Player::m_listFishID, SpecialItemType::Fish);
    RecordAll(Player::m_listFoodID, SpecialItemType::Food);
    int n = 0;
    for (const auto& [id, m] : GlobalCtrl::m_dicMonster) {
        if (n >= kills) break;
        // Monsters that already have a kill count are passed over without using up the quota, so n
        // counts the newly added ones and a repeated call adds further monsters.
        if (!m || Player::m_dicKillNum.find(id) != Player::m_dicKillNum.end()) continue;
        // Spreads the counts over 1 to 40: n = 0 gives 1, n = 1 gives 8, n = 6 gives 1 + 42 % 40 =
        // 3.
        Player::m_dicKillNum[id] = 1 + n * 7 % 40;
        (m->m_isDemon ? Player::m_listDemonArmy : Player::m_listMonster).push_back(id);
        ++n;
    }
    if (Player::m_day < 1) Player::m_day = 1;  // a day before today to show in grey
    const int today = Player::m_day;
    // The day is set back while the first six entries are added and restored before the next six:
    // 5 becomes 4, then 5 again.
    Player::m_day = today - 1;
    for (int i = 0; i < 6; ++i) GlobalCtrl::AddToLog(GlobalCtrl::Lang3("昨天的记录 ", "昨天的記錄 ", "Yesterday's entry ") + std::to_string(i + 1));
    Player::m_day = today;
    for (int i = 0; i < 6; ++i) GlobalCtrl::AddToLog(GlobalCtrl::Lang3("今天的记录 ", "今天的記錄 ", "Today's entry ") + std::to_string(i + 1));
    int k = 0;
    // k advances on each non-null title, held or not, so the first, third, fifth and so on are
    // chosen; those already held are not added twice.
    for (const auto& t : GlobalCtrl::m_listTitle)
        if (t && k++ % 2 == 0 && !Player::HasTitle(t->m_id.c_str())) Player::m_listTitle.push_back(t->m_id);
}

}  // namespace

void RegisterRecordsProbes() {
    PlayScript::RegisterProbe("titles", [] { return Joined(Player::m_listTitle); });
    // "zh", "tc" or "en": the language the screens are filled in from then on.
    PlayScript::RegisterArgProbe("language", [](const std::string& lang) {
        if (lang == "zh") GlobalCtrl::m_language = Language::Chinese;
        else if (lang == "tc") GlobalCtrl::m_language = Language::ChineseTc;
        else if (lang == "en") GlobalCtrl::m_language = Language::English;
        else return std::string("refused");
        return lang;
    });
    PlayScript::RegisterArgProbe("openRecord", [](const std::string& name) {
        // Built on the first call and kept. The two fishing entries need lambdas because their
        // OpenUI takes the record kind.
        static const std::map<std::string, std::function<void()>> openers = {
            {"Log", &UI_LogUI::OpenUI},
            {"Mission", &UI_MissionUI::OpenUI},
            {"MonsterRecord", &UI_MonsterRecordUI::OpenUI},
            {"Statistic", &UI_StatisticUI::OpenUI},
            {"Title", &UI_TitleUI::OpenUI},
            {"FishingRecord", [] { UI_FishingRecordUI::OpenUI(0); }},
            {"FoodRecord", [] { UI_FishingRecordUI::OpenUI(1); }}};
        auto it = openers.find(name);
        if (it != openers.end()) {
            it->second();
            return std::string("open");
        }
        return std::string(OpenCard(name) ? "open" : "refused");
    });
    // "fish" or "food": that record holds every species of the content.
    PlayScript::RegisterArgProbe("recordAll", [](const std::string& kind) {
        if (kind != "fish" && kind != "food") return std::string("refused");
        // Both choices are lvalues, so RecordAll receives the player's own list and changes it in
        // place.
        RecordAll(kind == "fish" ? Player::m_listFishID : Player::m_listFoodID,
                  kind == "fish" ? SpecialItemType::Fish : SpecialItemType::Food);
        return std::string("done");
    });
    // Walks the hero up to the first live monster of that id: "near" within 4 units (the
    // walk stops), else "walking" (a walk starts unless one is under way); "none".
    PlayScript::RegisterArgProbe("walkToMonsterID", [](const std::string& id) {
        PlayerCtrl* hero = Player::m_playerCtrl.Get();
        if (!hero) return std::string("none");
        for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl) {
            // Takes the first match in list order, not the nearest one. The null test on m_monster
            // has to come before its id is read.
            if (!m || !m->object()->activeInHierarchy() || m->m_isDying || !m->m_monster || m->m_monster->m_id != id)
                continue;
            const engine::Vector3 d = m->transform().position() - hero->transform().position();
            // Squared ground distance, height ignored: 3 and 2 give 13, which is near, while 4 and
            // 0 give 16, which is not.
            if (d.x * d.x + d.z * d.z < 16) {
                if (Player::m_isAutoGoing && hero->m_navAgent) {
                    Player::m_isAutoGoing = false;
                    hero->m_navAgent->ResetPath();
                    hero->m_navAgent->SetVelocity({});
                }
                return std::string("near");
            }
            if (!Player::m_isAutoGoing) UI_NavigateUI::AutoWalk(m->transform().position());
            return std::string("walking");
        }
        return std::string("none");
    });
    PlayScript::RegisterArgProbe("fillRecords", [](const std::string& arg) {
        int kills = 0;
        // Gathers the digits and ignores other characters: "kills 12" gives 12. Without digits the
        // count is 0, which adds no monsters but still fills the rest.
        for (char c : arg)
            if (c >= '0' && c <= '9') kills = kills * 10 + (c - '0');
        FillRecords(kills);
        return std::string("done");
    });
}
