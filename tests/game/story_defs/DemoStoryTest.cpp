// The story tables of the demo content: they build cleanly, every text has its three
// languages, and every id they name exists in the table it belongs to.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "game/content/TableRow.h"
#include "game/core/GlobalCtrl.h"
#include "game/story/Conversation.h"
#include "game/story/DialogOption.h"
#include "game/story/GameEvent.h"
#include "game/story/GameMission.h"
#include "game/story/GamePlot.h"
#include "game/story/GameTitle.h"
#include "game/story/GameTrigger.h"
#include "game/world/GameCanyon.h"

namespace {

// Builds the demo content's story tables and lints the result for broken references, missing
// translations and malformed cells. Before each case SetUp loads the JSON into the static table
// documents, runs the InitAll builders, keeps the message of a ContentError in s_error and gathers
// id sets from the item, NPC, monster, skill and place tables. The cases then walk the GlobalCtrl
// dictionaries and report each bad id with the place it came from. Load returns an invalid
// document for a table that is absent and also records a failure for text that does not parse, so
// callers test IsValid before using the root.
engine::JsonDocument Load(const std::string& table) {
    auto text = engine::Resources::LoadText("Json/" + table);
    if (!text) return {};
    std::string err;
    engine::JsonDocument d = engine::JsonDocument::Parse(*text, &err);
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(d.IsValid()) << table << ": " << err;
    return d;
}

// Uses the game's own splitter, so the lint cuts cells exactly as that function does.
std::vector<std::string> Split(const std::string& s, char c) { return GlobalCtrl::TranStringToList(s, c); }

// Ids of a table's "id" column; empty when the table is not in the tree yet.
struct Ids {
    std::set<std::string> ids;
    // Tells an absent table from an empty one: checks are skipped for the first, while every id is
    // missing from the second.
    bool present = false;
    // Also false when the table is absent, so callers must look at present first.
    bool Has(const std::string& id) const { return ids.count(id) > 0; }
};

// Merges the ids of several tables. One loaded table is enough to set present, so if only some of
// the item tables exist, ids belonging to the others are reported as missing.
Ids TableIds(const std::vector<std::string>& tables) {
    Ids out;
    for (const auto& t : tables) {
        engine::JsonDocument d = Load(t);
        if (!d.IsValid()) continue;
        out.present = true;
        engine::JsonValue root = d.Root();
        for (size_t i = 0; i < root.Size(); ++i) out.ids.insert(root[i].Get("id").Str());
    }
    return out;
}

class DemoStory : public ::testing::Test {
protected:
    // Per case: each one starts from the statics of a fresh process.
    void SetUp() override {
        // The error text is static and would otherwise carry over from the case before.
        s_error.clear();
        // The builders read these static documents, so all of them are assigned before the first
        // InitAll.
        GamePlot::m_jsonData = Load("Plot");
        GamePlot::m_jsonDataEC = Load("PlotEC");
        Conversation::m_jsonDataConversation = Load("ConversationInfo");
        Conversation::m_jsonDataDialog = Load("Conversation");
        Conversation::m_jsonDataEC = Load("DialogEC");
        DialogOption::m_jsonData = Load("DialogOption");
        DialogOption::m_jsonDataEC = Load("DialogOptionEC");
        GameTrigger::m_jsonData = Load("GameTrigger");
        GameTrigger::m_jsonDataEC = Load("GameTriggerEC");
        GameMission::m_jsonData = Load("Mission");
        GameTitle::m_jsonData = Load("GameTitle");
        GameCanyon::m_jsonData = Load("GameCanyon");
        GameEvent::m_jsonData = Load("GameEvent");
        GameEvent::m_jsonDataCC = Load("GameEventCC");
        // The first ContentError skips the builders after it, leaving their dictionaries unfilled
        // by this run. When many cases fail together, the message shown by TablesBuildWithoutError
        // is the one to look at first.
        try {
            GameMission::InitAll();
            GamePlot::InitAll();
            Conversation::InitAll();
            DialogOption::InitAll();
            GameTrigger::InitAll();
            GameTitle::InitAll();
            GameCanyon::InitAll();
            GameEvent::InitAll();
        } catch (const ContentError& e) {
            s_error = e.what();
        }
        // Runs even after a failed build, because these sets come straight from the JSON and not
        // from the story dictionaries.
        s_items = TableIds({"Equipment", "Drug", "EnhanceMaterial", "SpecialItem"});
        s_npcs = TableIds({"NPC"});
        s_monsters = TableIds({"Monster"});
        s_skills = TableIds({"Skill"});
        s_places = TableIds({"GamePlace"});
    }

    // Every condition string of the story tables, with where it came from.
    static std::vector<std::pair<std::string, std::string>> AllConditions() {
        std::vector<std::pair<std::string, std::string>> out;
        auto add = [&](const std::vector<std::string>& list, const std::string& where) {
            for (const auto& c : list) out.emplace_back(c, where);
        };
        auto addEC = [&](const ListEC& list, const std::string& where) {
            for (const auto& ec : list) add(ec.m_listCondition, where);
        };
        // The comma operator makes both calls the loop body; splitting them into two statements
        // needs braces, or the second call would fall outside the loop.
        for (const auto& [id, p] : GlobalCtrl::m_dicPlot) add(p->m_listCondition, id), addEC(p->m_listEC, id);
        for (const auto& [id, t] : GlobalCtrl::m_dicTrigger) addEC(t->m_listEC, id);
        for (const auto& [id, o] : GlobalCtrl::m_dicDialogOption) add(o->m_listCondition, id), addEC(o->m_listEC, id);
        for (const auto& [id, m] : GlobalCtrl::m_dicMission) add(m->m_listCondition, id);
        for (const auto& [id, c] : GlobalCtrl::m_dicConversation)
            for (size_t i = 0; i < c->m_listDialog.size(); ++i) {
                // Line numbers in the messages are zero-based positions within the conversation,
                // not rows of the table.
                add(c->m_listDialog[i].m_listCondition, id + " line " + std::to_string(i));
                addEC(c->m_listDialog[i].m_listEC, id + " line " + std::to_string(i));
            }
        // Events carry conditions on their conversation entries, not on the event itself.
        for (const auto& [id, e] : GlobalCtrl::m_dicEvent)
            for (const auto& cc : e->m_listCC) add(cc.m_listCondition, id);
        return out;
    }

    // Passes without checking when none of the four item tables could be loaded. The NPC and
    // monster checks below follow the same rule.
    static void ExpectItem(const std::string& id, const std::string& where) {
        if (s_items.present) {
            EXPECT_TRUE(s_items.Has(id)) << where << ": no item " << id;
        }
    }
    static void ExpectNPC(const std::string& id, const std::string& where) {
        if (s_npcs.present) {
            EXPECT_TRUE(s_npcs.Has(id)) << where << ": no NPC " << id;
        }
    }
    static void ExpectMonster(const std::string& id, const std::string& where) {
        if (s_monsters.present) {
            EXPECT_TRUE(s_monsters.Has(id)) << where << ": no monster " << id;
        }
    }
    // Has no presence test, unlike the checks above: events are among the tables built in SetUp,
    // so an absent id is an error in every case.
    static void ExpectEvent(const std::string& id, const std::string& where) {
        EXPECT_TRUE(GlobalCtrl::m_dicEvent.count(id)) << where << ": no event " << id;
    }
    static void ExpectConversation(const std::string& id, const std::string& where) {
        EXPECT_TRUE(GlobalCtrl::m_dicConversation.count(id)) << where << ": no conversation " << id;
    }
    // Reads the three fields directly, because GetStr gives only the string of the current
    // language and would hide a gap in the other two.
    static void ExpectThree(const TextInfo& t, const std::string& where) {
        EXPECT_FALSE(t.m_str.empty()) << where;
        EXPECT_FALSE(t.m_strTc.empty()) << where;
        EXPECT_FALSE(t.m_strEn.empty()) << where;
    }

    static std::string s_error;
    static Ids s_items, s_npcs, s_monsters, s_skills, s_places;
};

std::string DemoStory::s_error;
Ids DemoStory::s_items, DemoStory::s_npcs, DemoStory::s_monsters, DemoStory::s_skills, DemoStory::s_places;

TEST_F(DemoStory, TablesBuildWithoutError) {
    EXPECT_EQ(s_error, "");
    // Lower bounds, so content can be added without touching this case, while a table that failed
    // to load or lost most of its rows is still noticed.
    EXPECT_GE(GlobalCtrl::m_dicPlot.size(), 5u);
    EXPECT_GE(GlobalCtrl::m_dicConversation.size(), 20u);
    EXPECT_GE(GlobalCtrl::m_dicDialogOption.size(), 5u);
    EXPECT_GE(GlobalCtrl::m_dicTrigger.size(), 5u);
    EXPECT_GE(GlobalCtrl::m_dicEvent.size(), 100u);
    EXPECT_FALSE(GameMission::m_listNPCMission.empty());
    EXPECT_FALSE(GameMission::m_listAdventureMission.empty());
    EXPECT_GE(GameCanyon::m_listCanyon.size(), 3u);
}

TEST_F(DemoStory, TitlesAreTheTwentyFourInOrder) {
    // Fatal, since the loop below indexes 0 to 23 and would run past the end of a shorter list.
    ASSERT_EQ(GlobalCtrl::m_listTitle.size(), 24u);
    for (int i = 0; i < 24; ++i) {
        // Position i must hold id 1001 + i: the first is GT1001 and the last, i = 23, is GT1024.
        std::string id = "GT" + std::to_string(1001 + i);
        EXPECT_EQ(GlobalCtrl::m_listTitle[i]->m_id, id);
        ExpectThree(GlobalCtrl::m_listTitle[i]->m_name, id);
        ExpectThree(GlobalCtrl::m_listTitle[i]->m_description, id);
        ExpectThree(GlobalCtrl::m_listTitle[i]->m_condition, id);
    }
    // Career titles: the Mage's, the Archer's four, the Summoner's.
    EXPECT_EQ(GlobalCtrl::m_dicTitle.at("GT1008")->m_career, EquipCareer::Mage);
    for (const char* id : {"GT1012", "GT1013", "GT1014", "GT1015"})
        EXPECT_EQ(GlobalCtrl::m_dicTitle.at(id)->m_career, EquipCareer::Archer) << id;
    EXPECT_EQ(GlobalCtrl::m_dicTitle.at("GT1018")->m_career, EquipCareer::Summoner);
    // A title open to all careers reads as None, which shows that the career column is not simply
    // filled in everywhere.
    EXPECT_EQ(GlobalCtrl::m_dicTitle.at("GT1001")->m_career, EquipCareer::None);
}

TEST_F(DemoStory, LabelsFollowTheLanguage) {
    struct Case {
        Language lang;
        std::string title, plot, option;
    } cases[] = {
        {Language::Chinese, "钓鱼大王", "新的开始", "独自前往"},
        {Language::ChineseTc, "釣魚大王", "新的開始", "獨自前往"},
        {Language::English, "Fishing King", "A New Beginning", "Go alone"},
    };
    // The language is a process-wide static, so it is remembered here and put back after the loop
    // for the cases that follow.
    Language saved = GlobalCtrl::m_language;
    for (const auto& c : cases) {
        // The tables are not rebuilt between languages: GetStr picks the string when it is called,
        // so changing the static is enough.
        GlobalCtrl::m_language = c.lang;
        EXPECT_EQ(GlobalCtrl::m_dicTitle.at("GT1001")->m_name.GetStr(), c.title);
        EXPECT_EQ(GlobalCtrl::m_dicPlot.at("PL1001")->m_name.GetStr(), c.plot);
        EXPECT_EQ(GlobalCtrl::m_dicDialogOption.at("DO1001")->m_name.GetStr(), c.option);
    }
    GlobalCtrl::m_language = saved;
}

TEST_F(DemoStory, EveryTextHasThreeLanguages) {
    for (const auto& [id, p] : GlobalCtrl::m_dicPlot) ExpectThree(p->m_name, id), ExpectThree(p->m_description, id);
    for (const auto& [id, o] : GlobalCtrl::m_dicDialogOption) ExpectThree(o->m_name, id);
    for (const auto& [id, m] : GlobalCtrl::m_dicMission)
        ExpectThree(m->m_name, id), ExpectThree(m->m_description, id), ExpectThree(m->m_dialog, id);
    for (const auto& [id, e] : GlobalCtrl::m_dicEvent) ExpectThree(e->m_info, id);
    for (const auto& [id, c] : GlobalCtrl::m_dicConversation) {
        // A conversation whose id has no lines would build without an error, so it is caught here.
        EXPECT_FALSE(c->m_listDialog.empty()) << id;
        for (size_t i = 0; i < c->m_listDialog.size(); ++i) {
            const OneDialog& line = c->m_listDialog[i];
            if (line.m_speakerType == 4) continue;  // event-only lines show no text
            ExpectThree(line.m_dialog, id + " line " + std::to_string(i));
        }
    }
}

TEST_F(DemoStory, EventsNamedByStoryRowsExist) {
    // The builders keep event ids as plain text and look them up only when a row fires, so a
    // misspelt id would stay hidden until a player reached that row.
    auto checkEC = [&](const ListEC& list, const std::string& where) {
        for (const auto& ec : list)
            for (const auto& e : ec.m_listEvent) ExpectEvent(e, where);
    };
    for (const auto& [id, p] : GlobalCtrl::m_dicPlot) checkEC(p->m_listEC, id);
    for (const auto& [id, t] : GlobalCtrl::m_dicTrigger) checkEC(t->m_listEC, id);
    for (const auto& [id, o] : GlobalCtrl::m_dicDialogOption) checkEC(o->m_listEC, id);
    for (const auto& [id, c] : GlobalCtrl::m_dicConversation)
        for (const auto& line : c->m_listDialog) checkEC(line.m_listEC, id);

    // The other tables' EC rows and the places' entry events name our events too.
    struct Owner {
        // Where to find event ids in a table that has no builder in this fixture: the table, its
        // column and the separator between ids.
        const char* table;
        const char* column;
        char split;
    } owners[] = {{"EquipmentEC", "event", '@'}, {"NPCEC", "event", '@'},   {"MonsterEC", "event", '@'},
                  {"SpecialItemEC", "event", '@'}, {"NPCOptionEC", "event", '@'}, {"GamePlace", "event", '@'}};
    for (const auto& o : owners) {
        engine::JsonDocument d = Load(o.table);
        // A table that is absent is passed over, so this case checks only what is in the tree.
        if (!d.IsValid()) continue;
        engine::JsonValue root = d.Root();
        for (size_t i = 0; i < root.Size(); ++i)
            for (const auto& e : Split(root[i].Get(o.column).Str(), o.split))
                ExpectEvent(e, std::string(o.table) + " row " + std::to_string(i));
    }
}

TEST_F(DemoStory, ConversationsOptionsAndPlotsNamedExist) {
    for (const auto& [id, e] : GlobalCtrl::m_dicEvent) {
        if (e->m_eventType == GameEventType::JumpDialog) {
            // A jump without entries would have no conversation to go to.
            EXPECT_FALSE(e->m_listCC.empty()) << id;
            for (const auto& cc : e->m_listCC) ExpectConversation(cc.m_conversationID, id);
        }
        // For this event type m_strID holds a plot id; what it names depends on the type.
        if (e->m_eventType == GameEventType::PlotState) {
            EXPECT_TRUE(GlobalCtrl::m_dicPlot.count(e->m_strID)) << id << ": no plot " << e->m_strID;
        }
    }
    // A mission may leave its conversation blank, so only a filled id is looked up. Canyon waves
    // below follow the same rule.
    for (const auto& [id, m] : GlobalCtrl::m_dicMission)
        if (!m->m_conversationID.empty()) ExpectConversation(m->m_conversationID, id);
    for (const auto& w : GameCanyon::m_listCanyon)
        if (!w->m_conversationID.empty()) ExpectConversation(w->m_conversationID, "GameCanyon");
    for (const auto& [id, c] : GlobalCtrl::m_dicConversation)
        for (const auto& line : c->m_listDialog)
            for (const auto& o : line.m_listOption)
                EXPECT_TRUE(GlobalCtrl::m_dicDialogOption.count(o)) << id << ": no option " << o;

    // These three conversation ids are required: there is no test for a blank cell, so one would
    // be reported as an unknown conversation.
    engine::JsonDocument value = Load("GameValue");
    if (value.IsValid()) {
        engine::JsonValue root = value.Root();
        for (size_t i = 0; i < root.Size(); ++i)
            for (const char* key : {"godTrailConvID", "canyonSuccessID", "canyonFailID"})
                ExpectConversation(root[i].Get(key).Str(), std::string("GameValue ") + key);
    }
}

TEST_F(DemoStory, SpeakersExist) {
    for (const auto& [id, c] : GlobalCtrl::m_dicConversation)
        for (const auto& line : c->m_listDialog) {
            // The speaker type decides which table m_npcID refers to: 3 is a monster, 2 an NPC.
            // For other types the id is not looked up.
            if (line.m_speakerType == 3) ExpectMonster(line.m_npcID, id);
            else if (line.m_speakerType == 2) ExpectNPC(line.m_npcID, id);
        }
}

TEST_F(DemoStory, MissionsAreWellFormed) {
    // An entry is item/min/max, so "SI1/1/3" asks for 1 to 3 of SI1. The minimum must be at least
    // 1 and not above the maximum. An empty list passes, which leaves it to the caller to demand
    // entries.
    auto checkEntries = [&](const std::vector<std::string>& list, const std::string& where) {
        for (const auto& entry : list) {
            auto parts = Split(entry, '/');
            // A fatal assertion leaves only this lambda: the rest of this list is skipped, but the
            // case goes on to the next list and mission.
            ASSERT_EQ(parts.size(), 3u) << where << ": " << entry;
            int lo = 0, hi = 0;
            ASSERT_TRUE(engine::cell::ParseInt(parts[1], lo) && engine::cell::ParseInt(parts[2], hi)) << where;
            EXPECT_TRUE(lo >= 1 && lo <= hi) << where << ": " << entry;
            ExpectItem(parts[0], where);
        }
    };
    for (const auto& [id, m] : GlobalCtrl::m_dicMission) {
        // Fatal here ends the whole case, so missions after the first one without a client are not
        // examined.
        ASSERT_FALSE(m->m_listClient.empty()) << id;
        for (const auto& c : m->m_listClient) ExpectNPC(c, id);
        checkEntries(m->m_listGather, id);
        checkEntries(m->m_listReward, id);
        // Kill missions need targets and a count range such as 5 to 8; the other types need
        // something to gather.
        if (m->m_type == GameMissionType::AdventureKill) {
            EXPECT_FALSE(m->m_listKill.empty()) << id;
            EXPECT_TRUE(m->m_killNum[0] >= 1 && m->m_killNum[0] <= m->m_killNum[1]) << id;
            for (const auto& k : m->m_listKill) ExpectMonster(k, id);
        } else {
            EXPECT_FALSE(m->m_listGather.empty()) << id;
        }
        // Zero is refused, so each mission gives a time limit of at least 1.
        EXPECT_GE(m->m_timeLimit, 1) << id;
    }
    for (const auto& w : GameCanyon::m_listCanyon)
        for (const auto& k : w->m_listMonster) ExpectMonster(k, "GameCanyon");
}

TEST_F(DemoStory, EventParametersNameExistingThings) {
    for (const auto& [id, e] : GlobalCtrl::m_dicEvent) {
        EXPECT_TRUE(e->HasKnownType()) << id;
        switch (e->m_eventType) {
            // Both types share the item/number format, two fields where mission entries have
            // three.
            case GameEventType::BuyUI:
            case GameEventType::GetItem: {
                ASSERT_FALSE(e->m_listStr.empty()) << id;
                std::set<std::string> seen;
                for (const auto& entry : e->m_listStr) {
                    auto parts = Split(entry, '/');
                    ASSERT_EQ(parts.size(), 2u) << id << ": " << entry;
                    int n = 0;
                    EXPECT_TRUE(engine::cell::ParseInt(parts[1], n) && n >= 1) << id << ": " << entry;
                    // insert reports false for an id already seen, so the same item listed twice
                    // in one event is an error even with different numbers.
                    EXPECT_TRUE(seen.insert(parts[0]).second) << id << ": repeated " << parts[0];
                    ExpectItem(parts[0], id);
                }
                break;
            }
            case GameEventType::SellUI:
            case GameEventType::CookUI:
            case GameEventType::ForgeUI:
                // These lists hold bare item ids without a number, and 25 is the largest length
                // accepted.
                EXPECT_LE(e->m_listStr.size(), 25u) << id;
                for (const auto& item : e->m_listStr) ExpectItem(item, id);
                break;
            case GameEventType::LostItem: ExpectItem(e->m_strID, id); break;
            case GameEventType::GetSkill:
                if (s_skills.present) {
                    EXPECT_TRUE(s_skills.Has(e->m_strID)) << id << ": no skill " << e->m_strID;
                }
                break;
            case GameEventType::NPCState:
                // With a value of 0 the id is not looked up, so such an event may leave it blank.
                if (e->m_valueInt != 0) ExpectNPC(e->m_strID, id);
                break;
            default: break;
        }
    }
}

// A content lint of the condition strings: kinds, field counts, operators and the ids they name.
TEST_F(DemoStory, ConditionsAreWellFormed) {
    // The operators are compared as whole strings because ≥ and ≤ take several bytes each. The
    // ASCII spelling ">=" is not in the set and fails.
    const std::set<std::string> intOps = {"=", "!=", "<", ">", "≥", "≤"};
    for (const auto& [cond, where] : AllConditions()) {
        // A condition is a list of alternatives split by '|', each with fields split by '/'. For
        // example "0/玩家金币/≥/100|0/玩家魔石数量/≥/10" gives two alternatives of kind 0 with four fields
        // each.
        for (const auto& alt : Split(cond, '|')) {
            // Adds the owner and the alternative to every failure below, as most messages show
            // only the bad field.
            SCOPED_TRACE(where + ": " + alt);
            auto f = Split(alt, '/');
            ASSERT_FALSE(f.empty());
            int kind = -1;
            ASSERT_TRUE(engine::cell::ParseInt(f[0], kind));
            size_t need = 0;
            switch (kind) {
                case 0: case 1: need = 4; break;
                // Field 4 says whether an NPC id follows: "0" makes five fields enough, any other
                // value requires a sixth. With four fields or fewer the requirement is 5, so the
                // count check below fails.
                case 2: case 3: need = (f.size() > 4 && f[4] != "0") ? 6 : 5; break;
                case 4: case 6: case 9: need = 3; break;
                case 5: need = 4; break;
                case 8: need = 5; break;
                // The continue acts on the loop over alternatives, not on the switch, so an
                // unknown kind is reported and its fields are left unread.
                default: ADD_FAILURE() << "kind " << kind; continue;
            }
            // Must come before the checks below, which index fields up to need - 1 without testing
            // the size again.
            ASSERT_GE(f.size(), need);
            // Kinds 0, 2 and 8 compare numbers: an operator in field 2 and an integer in field 3.
            if (kind == 0 || kind == 2 || kind == 8) {
                EXPECT_TRUE(intOps.count(f[2])) << f[2];
                int v = 0;
                EXPECT_TRUE(engine::cell::ParseInt(f[3], v)) << f[3];
            }
            // Kinds 1 and 3 compare text, where only equal and not equal are accepted.
            if (kind == 1 || kind == 3) {
                EXPECT_TRUE(f[2] == "=" || f[2] == "!=") << f[2];
            }
            if (kind == 2 || kind == 3) {
                // Field 5 is sure to exist here, because a value other than "0" raised the
                // required count to 6.
                if (f[4] != "0") ExpectNPC(f[5], where);
            }
            if (kind == 6) {
                EXPECT_TRUE(GlobalCtrl::m_dicPlot.count(f[2])) << "no plot " << f[2];
            }
            if (kind == 8) ExpectMonster(f[4], where);
            if (kind == 9 && s_places.present) {
                EXPECT_TRUE(s_places.Has(f[2])) << "no place " << f[2];
            }
            if (kind == 5) ExpectItem(f[2], where);
        }
    }
}

// What the places' scenes hold for the story: the trigger ids of their volumes and the ids of
// their road blocks, anywhere in the object tree.
struct SceneStory {
    std::set<std::string> triggers, obstacles;
};

// Walks the tree depth first and adds to the same two sets at every level, so a volume nested
// under other objects is found as well. The recursion stops where an object has no children to
// loop over.
void CollectSceneStory(engine::JsonValue objects, SceneStory& out) {
    for (size_t i = 0; i < objects.Size(); ++i) {
        engine::JsonValue o = objects[i];
        engine::JsonValue c = o.Get("components");
        if (c.Has("TriggerCtrl")) out.triggers.insert(c.Get("TriggerCtrl").Get("triggerID").Str());
        if (c.Has("obstacle")) out.obstacles.insert(c.Get("obstacle").Get("id").Str());
        CollectSceneStory(o.Get("children"), out);
    }
}

// A trigger no place holds never fires, and an event that switches a road block no scene has
// only shows an error: either leaves the story stuck where it needs them.
TEST_F(DemoStory, EveryTriggerAndRoadBlockTheStoryNamesStandsInAPlace) {
    engine::JsonDocument places = Load("GamePlace");
    // This case cannot work without the place table, so its absence is a failure here and not a
    // reason to skip.
    ASSERT_TRUE(places.IsValid());
    SceneStory scenes;
    for (size_t i = 0; i < places.Root().Size(); ++i) {
        std::string scene = places.Root()[i].Get("sceneName").Str();
        // A place may have no scene of its own; it then adds nothing to the sets.
        if (scene.empty()) continue;
        // Read directly, because Load looks under Json/ and scenes live under Scenes/.
        auto text = engine::Resources::LoadText("Scenes/" + scene);
        ASSERT_TRUE(text) << scene;
        std::string err;
        engine::JsonDocument d = engine::JsonDocument::Parse(*text, &err);
        ASSERT_TRUE(d.IsValid()) << scene << ": " << err;
        // The sets grow over all places, so a trigger or road block needs to stand in just one of
        // them.
        CollectSceneStory(d.Root().Get("objects"), scenes);
    }
    for (const auto& [id, t] : GlobalCtrl::m_dicTrigger) EXPECT_TRUE(scenes.triggers.count(id)) << "no place holds " << id;
    for (const auto& [id, e] : GlobalCtrl::m_dicEvent)
        if (e->m_eventType == GameEventType::SwitchObstacle) {
            EXPECT_TRUE(scenes.obstacles.count(e->m_strID)) << id << ": no scene has the road block " << e->m_strID;
        }
}

TEST_F(DemoStory, TriggerTypesAreKnown) {
    for (const auto& [id, t] : GlobalCtrl::m_dicTrigger) {
        // The four known once policies are 0 to 3; the builder checks only that the cell is an
        // integer, so the range is checked here.
        EXPECT_TRUE(t->m_type >= 0 && t->m_type <= 3) << id;
        // A trigger without rows could be entered but would have nothing to run.
        EXPECT_FALSE(t->m_listEC.empty()) << id;
    }
}

}  // namespace
