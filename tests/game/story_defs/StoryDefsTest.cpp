// Builders of the story tables on small inline tables: EC rows, conversation lines,
// events with their conversation entries, missions, titles and canyon waves.
#include "game/content/NPC.h"
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "game/TestTables.h"
#include "game/core/GlobalCtrl.h"
#include "game/story/Conversation.h"
#include "game/story/DialogOption.h"
#include "game/content/EventCondition.h"
#include "game/story/GameEvent.h"
#include "game/story/GameMission.h"
#include "game/story/GamePlot.h"
#include "game/story/GameTitle.h"
#include "game/story/GameTrigger.h"
#include "game/world/GameCanyon.h"

namespace {

// Feeds small hand-written tables to the story builders and checks the objects that come out. Row,
// Table and Doc turn key/value pairs into a parsed JSON document, and helpers such as Plot, Line
// and EventRow supply full rows so that a case spells out only what matters to it. A case assigns
// the static documents its builder reads, calls InitAll and inspects the GlobalCtrl dictionaries.
// Those documents are shared by all cases, so each must set every table its builder uses or it
// would read the previous case's rows. The error cases at the end compare the table, row and key
// of the ContentError.
engine::JsonDocument Doc(const std::string& text) {
    std::string err;
    engine::JsonDocument d = engine::JsonDocument::Parse(text, &err);
    EXPECT_TRUE(d.IsValid()) << err << "\n" << text;
    return d;
}

// One row object from key/value pairs, values written as JSON strings.
std::string Row(const std::vector<std::pair<std::string, std::string>>& kv) {
    std::string s = "{";
    for (size_t i = 0; i < kv.size(); ++i) {
        if (i) s += ",";
        // Only the value is escaped; the key goes in as written and must not contain quotes or
        // backslashes.
        s += "\"" + kv[i].first + "\":\"" + engine::JsonEscape(kv[i].second) + "\"";
    }
    return s + "}";
}

std::string Table(const std::vector<std::string>& rows) {
    std::string s = "[";
    // Adding rows[i] turns the chosen literal into a string. With no rows the result is "[]".
    for (size_t i = 0; i < rows.size(); ++i) s += (i ? "," : "") + rows[i];
    return s + "]";
}

// One EC row. The owner's column name is a parameter because it differs by table: plotID,
// triggerID or optionID.
std::string EC(const std::string& ownerKey, const std::string& owner, const std::string& els,
               const std::string& refresh, const std::string& cond, const std::string& ev) {
    return Row({{ownerKey, owner}, {"else", els}, {"refreshRandom", refresh}, {"condition", cond}, {"event", ev}});
}

// A complete plot row. All columns are present, so a case that needs one missing must build its
// row by hand.
std::string Plot(const std::string& id, const std::string& cond = "") {
    return Row({{"id", id},
                {"name", "剧情"},
                {"nameTc", "劇情"},
                {"nameEn", "Plot"},
                {"description", "描述"},
                {"descriptionTc", "描述"},
                {"descriptionEn", "Description"},
                {"condition", cond}});
}

// Collects log lines for as long as it lives. It takes over the one global sink and removes it at
// the end without restoring an earlier one, so two captures must not overlap. The sink holds this
// object's address, so the capture must stay where it was created.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        engine::SetLogSink(
            [](engine::LogLevel, std::string_view m, void* u) {
                // The view is copied into a string, since the text behind it need not outlive the
                // call.
                static_cast<LogCapture*>(u)->lines.emplace_back(m);
            },
            this);
    }
    ~LogCapture() { engine::SetLogSink(nullptr, nullptr); }
    bool Has(const std::string& text) const {
        for (const auto& l : lines)
            if (l.find(text) != std::string::npos) return true;
        return false;
    }
};

}  // namespace

TEST(EventConditionRow, ReadsFlagsAndLists) {
    // '@' separates the items of a cell, while '|' stays inside an item. The second case's
    // condition cell has one '@', so it gives two conditions, the first still holding both of its
    // alternatives.
    struct Case {
        std::string els, refresh, cond, ev;
        bool wantElse, wantRefresh;
        std::vector<std::string> wantCond, wantEvent;
    } cases[] = {
        {"1", "0", "6/0/PL1001", "EV1001@EV1002", true, false, {"6/0/PL1001"}, {"EV1001", "EV1002"}},
        {"0", "1", "0/玩家金币/≥/100|0/玩家魔石数量/≥/10@1/玩家性别/=/女", "EV1003", false, true,
         {"0/玩家金币/≥/100|0/玩家魔石数量/≥/10", "1/玩家性别/=/女"}, {"EV1003"}},
        // Only "1" is true; empty cells are empty lists, doubled separators keep an empty item.
        {"", "true", "", "", false, false, {}, {}},
        {"yes", "2", "@", "EV1@@EV2", false, false, {"", ""}, {"EV1", "", "EV2"}},
    };
    for (const auto& c : cases) {
        std::vector<EventCondition> list;
        engine::JsonDocument d = Doc(Table({EC("plotID", "PL1", c.els, c.refresh, c.cond, c.ev)}));
        // AddRows hands each row's owner id to this callback and appends the row to the list whose
        // address comes back. That lets one reader serve plots, triggers and options.
        EventCondition::AddRows(d, "PlotEC", "plotID", [&](const std::string& owner, const TableRow&) {
            EXPECT_EQ(owner, "PL1");
            return &list;
        });
        // Fatal, because the checks below index the first row.
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(list[0].m_else, c.wantElse) << c.els;
        EXPECT_EQ(list[0].m_refreshRandom, c.wantRefresh) << c.refresh;
        EXPECT_EQ(list[0].m_listCondition, c.wantCond) << c.cond;
        EXPECT_EQ(list[0].m_listEvent, c.wantEvent) << c.ev;
    }
}

TEST(EventConditionRow, RandomDrawStaysInRange) {
    // The bounds can only be sampled. If the draw evenly covered 0 to 100 by mistake, 500 draws
    // would miss the 100 only about 0.7% of the time.
    for (int i = 0; i < 500; ++i) {
        EventCondition::ExecuteRandom();
        ASSERT_GE(EventCondition::m_eventRandomVal, 0);
        ASSERT_LE(EventCondition::m_eventRandomVal, 99);
    }
}

TEST(GamePlotTable, AppendsECRowsInOrderAndKeepsUnknownEventIds) {
    // The second plot's condition names the first; the build keeps it as text.
    GamePlot::m_jsonData = Doc(Table({Plot("PL1001"), Plot("PL1002", "6/3/PL1001")}));
    // PL1002 owns rows 0 and 2 with a row of PL1001 between them, so its list must pick out its
    // own rows and keep their order.
    GamePlot::m_jsonDataEC = Doc(Table({EC("plotID", "PL1002", "0", "0", "", "EV9999@NOPE"),
                                        EC("plotID", "PL1001", "0", "0", "", "EV1001"),
                                        EC("plotID", "PL1002", "1", "1", "7/x", "")}));
    GamePlot::InitAll();
    // A reference to the static dictionary, so after the second InitAll below it shows the rebuilt
    // contents.
    auto& dic = GlobalCtrl::m_dicPlot;
    ASSERT_EQ(dic.size(), 2u);
    EXPECT_EQ(dic.begin()->first, "PL1001");
    auto p2 = dic.at("PL1002");
    EXPECT_EQ(p2->m_listCondition, std::vector<std::string>{"6/3/PL1001"});
    EXPECT_EQ(p2->m_name.m_strEn, "Plot");
    EXPECT_EQ(p2->m_description.m_strTc, "描述");
    ASSERT_EQ(p2->m_listEC.size(), 2u);
    // Event ids are looked up when a row fires, not here.
    EXPECT_EQ(p2->m_listEC[0].m_listEvent, (std::vector<std::string>{"EV9999", "NOPE"}));
    // This row's condition "7/x" is accepted too: its kind and fields are not examined during the
    // build.
    EXPECT_TRUE(p2->m_listEC[1].m_else);
    EXPECT_EQ(dic.at("PL1001")->m_listEC.size(), 1u);

    // A rebuild starts from an empty dictionary.
    GamePlot::m_jsonData = Doc(Table({Plot("PL2001")}));
    GamePlot::m_jsonDataEC = Doc("[]");
    GamePlot::InitAll();
    ASSERT_EQ(dic.size(), 1u);
    EXPECT_TRUE(dic.count("PL2001"));
}

TEST(GameTriggerTable, TypesECAndRuntimeReset) {
    GameTrigger::m_jsonData =
        Doc(Table({Row({{"id", "TR1"}, {"type", "2"}}), Row({{"id", "TR2"}, {"type", "0"}})}));
    GameTrigger::m_jsonDataEC = Doc(Table({EC("triggerID", "TR2", "0", "1", "0/EC随机数(0-99)/</20", "EV1")}));
    GameTrigger::InitAll();
    auto& dic = GlobalCtrl::m_dicTrigger;
    ASSERT_EQ(dic.size(), 2u);
    EXPECT_EQ(dic.at("TR1")->m_type, 2);
    ASSERT_EQ(dic.at("TR2")->m_listEC.size(), 1u);
    EXPECT_TRUE(dic.at("TR2")->m_listEC[0].m_refreshRandom);
    // Different non-zero counts, so the reset is seen to reach every trigger and not only the
    // first.
    dic.at("TR1")->m_triggerNum = 4;
    dic.at("TR2")->m_triggerNum = 1;
    // Clears the counts without a rebuild; the definitions read from the table stay in place.
    GameTrigger::ClearRuntimeData();
    EXPECT_EQ(dic.at("TR1")->m_triggerNum, 0);
    EXPECT_EQ(dic.at("TR2")->m_triggerNum, 0);
}

namespace {
// One conversation line. The id column names the conversation, so several rows share an id, unlike
// in the tables where an id must be unique.
std::string Line(const std::string& conv, const std::string& speaker, const std::string& level,
                 const std::string& els = "0", const std::string& option = "") {
    return Row({{"id", conv},
                {"speakerType", speaker},
                {"npcID", "NPC1"},
                {"dialog", "你好PLAYERNAME"},
                {"dialogTc", "你好PLAYERNAME"},
                {"dialogEn", "Hello PLAYERNAME"},
                {"else", els},
                {"conditionLevel", level},
                {"condition", ""},
                {"option", option}});
}
// The index is a zero-based position among the lines of that conversation, not a row of the dialog
// table.
std::string DialogECRow(const std::string& conv, const std::string& index) {
    return Row({{"convID", conv}, {"index", index}, {"else", "0"}, {"refreshRandom", "0"}, {"condition", ""},
                {"event", "EV1"}});
}
}  // namespace

TEST(ConversationTable, LinesInOrderWithTheirECRows) {
    Conversation::m_jsonDataConversation = Doc(Table({Row({{"id", "CV1"}}), Row({{"id", "CV2"}})}));
    Conversation::m_jsonDataDialog = Doc(Table({Line("CV2", "0", "0"), Line("CV1", "1", "0", "0", "DO1@DO9"),
                                                Line("CV1", "4", "1", "1"), Line("CV1", "2", "4")}));
    // Both CV1 rows name index 1 and so attach to the same line, the one with speaker type 4.
    Conversation::m_jsonDataEC = Doc(Table({DialogECRow("CV1", "1"), DialogECRow("CV1", "1"), DialogECRow("CV2", "0")}));
    Conversation::InitAll();
    auto& dic = GlobalCtrl::m_dicConversation;
    ASSERT_EQ(dic.size(), 2u);
    auto cv1 = dic.at("CV1");
    // Fatal, because positions 0 to 2 are indexed below.
    ASSERT_EQ(cv1->m_listDialog.size(), 3u);
    EXPECT_EQ(cv1->m_listDialog[0].m_speakerType, 1);
    // Option ids are kept as written; they are looked up when the line is shown.
    EXPECT_EQ(cv1->m_listDialog[0].m_listOption, (std::vector<std::string>{"DO1", "DO9"}));
    EXPECT_TRUE(cv1->m_listDialog[1].m_else);
    EXPECT_EQ(cv1->m_listDialog[1].m_conditionLevel, 1);
    EXPECT_EQ(cv1->m_listDialog[1].m_listEC.size(), 2u);
    EXPECT_EQ(cv1->m_listDialog[2].m_conditionLevel, 4);
    EXPECT_EQ(cv1->m_listDialog[2].m_dialog.m_strEn, "Hello PLAYERNAME");
    EXPECT_EQ(dic.at("CV2")->m_listDialog[0].m_listEC.size(), 1u);

    // Both arrays get true values first, since a clear on untouched arrays would pass without
    // doing anything.
    cv1->m_levelConditionComplete.fill(true);
    cv1->m_levelConditionResult[3] = true;
    cv1->ClearConditionResult();
    for (int k = 0; k < Conversation::kMaxConditionLevel; ++k) {
        EXPECT_FALSE(cv1->m_levelConditionComplete[k]);
        EXPECT_FALSE(cv1->m_levelConditionResult[k]);
    }
}

TEST(DialogOptionTable, OptionsWithECRows) {
    DialogOption::m_jsonData = Doc(Table({Row({{"id", "DO1"}, {"name", "走"}, {"nameTc", "走"}, {"nameEn", "Go"},
                                               {"condition", "6/1/PL1"}})}));
    DialogOption::m_jsonDataEC = Doc(Table({EC("optionID", "DO1", "0", "0", "", "EV1@EV2")}));
    DialogOption::InitAll();
    // at throws when the id is missing, so a failed build ends the case here instead of
    // dereferencing an empty pointer.
    auto opt = GlobalCtrl::m_dicDialogOption.at("DO1");
    EXPECT_EQ(opt->m_name.m_strEn, "Go");
    EXPECT_EQ(opt->m_listCondition, std::vector<std::string>{"6/1/PL1"});
    ASSERT_EQ(opt->m_listEC.size(), 1u);
    EXPECT_EQ(opt->m_listEC[0].m_listEvent.size(), 2u);
}

namespace {
// The three integer columns hold 1, -2 and 3, so a swapped column or a lost sign shows up. The
// type is the number as written in the table, such as "8" or "15".
std::string EventRow(const std::string& id, const std::string& type, const std::string& f = "0",
                     const std::string& list = "") {
    return Row({{"id", id}, {"eventType", type}, {"valueInt", "1"}, {"valueInt2", "-2"}, {"valueInt3", "3"},
                {"valueFloat", f}, {"strID", "PL1"}, {"strID2", ""}, {"info", "夜"}, {"infoTc", "夜"},
                {"infoEn", "Night"}, {"aryStr", list}});
}
// One conversation entry of an event. An empty weight is allowed and becomes 1, whereas text that
// is not a number is an error.
std::string CC(const std::string& ev, const std::string& weight, const std::string& conv) {
    return Row({{"eventID", ev}, {"weight", weight}, {"condition", "6/0/PL1"}, {"conversation", conv}});
}
}  // namespace

TEST(GameEventTable, FieldsAndConversationEntries) {
    // EV2 sets the real number and the string list; EV1 leaves both at their defaults and serves
    // as the owner of the conversation entries.
    GameEvent::m_jsonData = Doc(Table({EventRow("EV1", "8"), EventRow("EV2", "15", "2.5", "DR1/3@DR2/1")}));
    GameEvent::m_jsonDataCC =
        Doc(Table({CC("EV1", "3", "CV1"), CC("EV404", "1", "CV2"), CC("EV1", "", "CV3")}));
    // Must exist before InitAll, as the message about EV404 is written during the build.
    LogCapture log;
    // Does not throw for the entry owned by EV404. An EC row with an unknown owner, by contrast,
    // stops its build with a ContentError.
    GameEvent::InitAll();
    auto& dic = GlobalCtrl::m_dicEvent;
    ASSERT_EQ(dic.size(), 2u);
    auto ev2 = dic.at("EV2");
    EXPECT_EQ(ev2->m_eventType, GameEventType::ScreenBlack);
    EXPECT_EQ(ev2->m_valueInt, 1);
    EXPECT_EQ(ev2->m_valueInt2, -2);
    EXPECT_EQ(ev2->m_valueInt3, 3);
    EXPECT_FLOAT_EQ(ev2->m_valueFloat, 2.5f);
    EXPECT_EQ(ev2->m_strID, "PL1");
    EXPECT_EQ(ev2->m_info.m_strEn, "Night");
    EXPECT_EQ(ev2->m_listStr, (std::vector<std::string>{"DR1/3", "DR2/1"}));

    // The row naming no event is logged and skipped; the other two stay attached in order.
    EXPECT_TRUE(log.Has("错误：事件跳转对话EV404不存在"));
    auto ev1 = dic.at("EV1");
    // Two of the three entries remain, CV1 and then CV3; fatal because both are indexed next.
    ASSERT_EQ(ev1->m_listCC.size(), 2u);
    EXPECT_EQ(ev1->m_listCC[0].m_weight, 3);
    EXPECT_EQ(ev1->m_listCC[0].m_conversationID, "CV1");
    EXPECT_EQ(ev1->m_listCC[0].m_listCondition, std::vector<std::string>{"6/0/PL1"});
    EXPECT_EQ(ev1->m_listCC[1].m_weight, 1);  // empty weight keeps 1
    EXPECT_EQ(ev1->m_listCC[1].m_conversationID, "CV3");
    EXPECT_TRUE(dic.at("EV1")->HasKnownType());
}

TEST(GameEventTable, UnknownTypeIsKeptAndLogged) {
    // 17 is an integer but not a known event type. The row is still built, so code that handles
    // events has to cope with such a type.
    GameEvent::m_jsonData = Doc(Table({EventRow("EV1", "17")}));
    GameEvent::m_jsonDataCC = Doc("[]");
    LogCapture log;
    GameEvent::InitAll();
    EXPECT_FALSE(GlobalCtrl::m_dicEvent.at("EV1")->HasKnownType());
    EXPECT_TRUE(log.Has("EV1"));
}

TEST(GameEventQueue, FirstInFirstOutWithRepeats) {
    // The queue is static, so it is emptied here and again at the end to keep events from leaking
    // between cases.
    GameEvent::m_queueEvent.clear();
    auto a = std::make_shared<GameEvent>();
    auto b = std::make_shared<GameEvent>();
    GameEvent::AddToQueue(a);
    GameEvent::AddToQueue(b);
    // The member form queues the event itself and the static form the pointer it is given. An
    // event already waiting is added again, so the queue holds a, b, a.
    a->AddToQueue();
    ASSERT_EQ(GameEvent::m_queueEvent.size(), 3u);
    EXPECT_EQ(GameEvent::m_queueEvent[0], a);
    EXPECT_EQ(GameEvent::m_queueEvent[1], b);
    EXPECT_EQ(GameEvent::m_queueEvent[2], a);
    // Set by hand because nothing is executed here; only the lowering of the flag is under test.
    GameEvent::m_isExecuting = true;
    GameEvent::EndExecuting();
    EXPECT_FALSE(GameEvent::m_isExecuting);
    GameEvent::m_queueEvent.clear();
}

namespace {
// A full mission row in which nearly every number is different, so a mixed-up column is noticed.
// Gather and reward entries are item/min/max.
std::string Mission(const std::string& id, const std::string& type, const std::string& level = "2") {
    return Row({{"id", id}, {"name", "任务"}, {"nameTc", "任務"}, {"nameEn", "Mission"},
                {"description", "带来TARGETNUM个ITEMNAME"}, {"descriptionTc", "帶來TARGETNUM個ITEMNAME"},
                {"descriptionEn", "Bring TARGETNUM ITEMNAME"}, {"dialog", "拜托"}, {"dialogTc", "拜託"},
                {"dialogEn", "Please"}, {"conversationID", ""}, {"timeLimit", "3"}, {"cd", "2"}, {"type", type},
                {"level", level}, {"condition", "0/玩家等级/≥/5"}, {"client", "NPC1@NPC2"},
                {"gather", "SI1/1/3@SI2/2/2"}, {"kill", "MON1@MON2"}, {"killNum1", "5"}, {"killNum2", "8"},
                {"money", "300"}, {"score", "20"}, {"relationship", "4"}, {"reward", "EM1/1/2"}});
}
}  // namespace

TEST(GameMissionTable, FieldsAndFamilies) {
    // Types 2, 0 and 1 in this order. Type 0 goes to the NPC list; 1 and 2 both go to the
    // adventure list, which keeps file order: MS1, then MS3.
    GameMission::m_jsonData = Doc(Table({Mission("MS1", "2", "5"), Mission("MS2", "0"), Mission("MS3", "1", "0")}));
    GameMission::InitAll();
    ASSERT_EQ(GlobalCtrl::m_dicMission.size(), 3u);
    auto m1 = GlobalCtrl::m_dicMission.at("MS1");
    EXPECT_EQ(m1->m_type, GameMissionType::AdventureKill);
    // The level cell "5" maps to S, the highest value accepted without a warning.
    EXPECT_EQ(m1->m_level, CareerLevel::S);
    EXPECT_EQ(m1->m_timeLimit, 3);
    EXPECT_EQ(m1->m_cd, 2);
    // killNum1 and killNum2 fill one pair, lower bound first.
    EXPECT_EQ(m1->m_killNum[0], 5);
    EXPECT_EQ(m1->m_killNum[1], 8);
    EXPECT_EQ(m1->m_listClient, (std::vector<std::string>{"NPC1", "NPC2"}));
    EXPECT_EQ(m1->m_listGather, (std::vector<std::string>{"SI1/1/3", "SI2/2/2"}));
    EXPECT_EQ(m1->m_listKill, (std::vector<std::string>{"MON1", "MON2"}));
    EXPECT_EQ(m1->m_money, 300);
    EXPECT_EQ(m1->m_score, 20);
    EXPECT_EQ(m1->m_relationship, 4);
    EXPECT_EQ(m1->m_listReward, std::vector<std::string>{"EM1/1/2"});
    // The placeholders are still in the text after the build, so they have to be filled in when
    // the text is used.
    EXPECT_EQ(m1->m_description.m_strEn, "Bring TARGETNUM ITEMNAME");
    EXPECT_EQ(m1->m_conversationID, "");
    ASSERT_EQ(GameMission::m_listNPCMission.size(), 1u);
    EXPECT_EQ(GameMission::m_listNPCMission[0]->m_id, "MS2");
    ASSERT_EQ(GameMission::m_listAdventureMission.size(), 2u);
    EXPECT_EQ(GameMission::m_listAdventureMission[0]->m_id, "MS1");
    EXPECT_EQ(GameMission::m_listAdventureMission[1]->m_id, "MS3");
}

namespace {
// A title row with the id worked into the name. The career is a number in the cell: "0" by
// default, "30" for a Mage.
std::string Title(const std::string& id, const std::string& career = "0") {
    return Row({{"id", id}, {"name", "名" + id}, {"nameTc", "名" + id}, {"nameEn", "Name " + id},
                {"description", "d"}, {"descriptionTc", "d"}, {"descriptionEn", "d"}, {"condition", "c"},
                {"conditionTc", "c"}, {"conditionEn", "c"}, {"career", career}});
}
}  // namespace

TEST(GameTitleTable, KeepsFileOrder) {
    // The ids are deliberately out of order, so sorting by id anywhere in the build would change
    // the results below.
    GameTitle::m_jsonData = Doc(Table({Title("GT1003"), Title("GT1001", "30"), Title("GT1002", "20")}));
    GameTitle::InitAll();
    ASSERT_EQ(GlobalCtrl::m_listTitle.size(), 3u);
    EXPECT_EQ(GlobalCtrl::m_listTitle[0]->m_id, "GT1003");
    EXPECT_EQ(GlobalCtrl::m_listTitle[1]->m_id, "GT1001");
    EXPECT_EQ(GlobalCtrl::m_listTitle[2]->m_id, "GT1002");
    // The dictionary iterates in insertion order as well; a sorted map would begin with GT1001.
    EXPECT_EQ(GlobalCtrl::m_dicTitle.begin()->first, "GT1003");
    EXPECT_EQ(GlobalCtrl::m_dicTitle.at("GT1001")->m_career, EquipCareer::Mage);
    // Compares pointers: the list and the dictionary share one object, so a change made through
    // either is seen in both.
    EXPECT_EQ(GlobalCtrl::m_listTitle[1], GlobalCtrl::m_dicTitle.at("GT1001"));
    // A rebuild empties the list too.
    GameTitle::m_jsonData = Doc(Table({Title("GT2001")}));
    GameTitle::InitAll();
    ASSERT_EQ(GlobalCtrl::m_listTitle.size(), 1u);
}

TEST(GameCanyonTable, WavesInFileOrder) {
    // Monster ids are split by '/', not by '@' as in other lists. The second wave's equal bounds,
    // 5 and 5, are a valid range.
    GameCanyon::m_jsonData = Doc(Table({
        Row({{"monster", "MON1/MON2"}, {"monsterNum1", "5"}, {"monsterNum2", "8"}, {"conversationID", ""}}),
        Row({{"monster", "MON3"}, {"monsterNum1", "5"}, {"monsterNum2", "5"}, {"conversationID", "CV1"}}),
    }));
    GameCanyon::InitAll();
    ASSERT_EQ(GameCanyon::m_listCanyon.size(), 2u);
    EXPECT_EQ(GameCanyon::m_listCanyon[0]->m_listMonster, (std::vector<std::string>{"MON1", "MON2"}));
    EXPECT_EQ(GameCanyon::m_listCanyon[0]->m_num[0], 5);
    EXPECT_EQ(GameCanyon::m_listCanyon[0]->m_num[1], 8);
    EXPECT_EQ(GameCanyon::m_listCanyon[1]->m_conversationID, "CV1");
    GameCanyon w;
    // Works on an object outside the list, which shows that the splitting needs no table.
    w.InitMonsterFromString("A/B/C");
    EXPECT_EQ(w.m_listMonster, (std::vector<std::string>{"A", "B", "C"}));
}

// Every broken table stops its build with an error that names the cell.
TEST(StoryTableErrors, NameTheCell) {
    // A named broken table: setup fills the static documents, build runs the builder, and the rest
    // says which cell the error must point to. Rows are counted from zero.
    struct Case {
        const char* name;
        std::function<void()> setup;
        std::function<void()> build;
        std::string table;
        int row;
        std::string key;
    };
    // Shared by the cases about lines. The lambdas capture it by value, so each holds its own
    // copy.
    std::string cvInfo = Table({Row({{"id", "CV1"}})});
    // The row tells which of two similar rows is at fault. For a duplicate it is the later one:
    // events EV1, EV2, EV1 report row 2.
    std::vector<Case> cases = {
        {"duplicate plot", [] { GamePlot::m_jsonData = Doc(Table({Plot("PL1"), Plot("PL1")})); GamePlot::m_jsonDataEC = Doc("[]"); },
         GamePlot::InitAll, "Plot", 1, "id"},
        {"plot without condition",
         [] { GamePlot::m_jsonData = Doc(Table({Row({{"id", "PL1"}, {"name", "a"}, {"nameTc", "a"}, {"nameEn", "a"},
                                                       {"description", ""}, {"descriptionTc", ""}, {"descriptionEn", ""}})}));
              // Emptied although the fault is in the plot table, so that rows left by another case
              // cannot cause a different error.
              GamePlot::m_jsonDataEC = Doc("[]"); },
         GamePlot::InitAll, "Plot", 0, "condition"},
        {"plot EC for no plot",
         [] { GamePlot::m_jsonData = Doc(Table({Plot("PL1")})); GamePlot::m_jsonDataEC = Doc(Table({EC("plotID", "PL1", "0", "0", "", ""), EC("plotID", "PL9", "0", "0", "", "")})); },
         GamePlot::InitAll, "PlotEC", 1, "plotID"},
        {"trigger type not an integer",
         [] { GameTrigger::m_jsonData = Doc(Table({Row({{"id", "TR1"}, {"type", "once"}})})); GameTrigger::m_jsonDataEC = Doc("[]"); },
         GameTrigger::InitAll, "GameTrigger", 0, "type"},
        {"trigger EC without event column",
         [] { GameTrigger::m_jsonData = Doc(Table({Row({{"id", "TR1"}, {"type", "1"}})}));
              // Built by hand because the EC helper always writes an event column. An empty event
              // cell is valid, but a missing column is not.
              GameTrigger::m_jsonDataEC = Doc(Table({Row({{"triggerID", "TR1"}, {"else", "0"}, {"refreshRandom", "0"}, {"condition", ""}})})); },
         GameTrigger::InitAll, "GameTriggerEC", 0, "event"},
        {"duplicate conversation",
         [] { Conversation::m_jsonDataConversation = Doc(Table({Row({{"id", "CV1"}}), Row({{"id", "CV1"}})}));
              Conversation::m_jsonDataDialog = Doc("[]"); Conversation::m_jsonDataEC = Doc("[]"); },
         Conversation::InitAll, "ConversationInfo", 1, "id"},
        {"line of no conversation",
         [cvInfo] { Conversation::m_jsonDataConversation = Doc(cvInfo);
                    // The first line is good, so the expected row 1 shows that the builder got
                    // past it and points at the line of CV7.
                    Conversation::m_jsonDataDialog = Doc(Table({Line("CV1", "0", "0"), Line("CV7", "0", "0")}));
                    Conversation::m_jsonDataEC = Doc("[]"); },
         Conversation::InitAll, "Conversation", 1, "id"},
        {"speaker not an integer",
         [cvInfo] { Conversation::m_jsonDataConversation = Doc(cvInfo);
                    Conversation::m_jsonDataDialog = Doc(Table({Line("CV1", "NPC", "0")}));
                    Conversation::m_jsonDataEC = Doc("[]"); },
         Conversation::InitAll, "Conversation", 0, "speakerType"},
        {"dialog EC past the last line",
         [cvInfo] { Conversation::m_jsonDataConversation = Doc(cvInfo);
                    Conversation::m_jsonDataDialog = Doc(Table({Line("CV1", "0", "0"), Line("CV1", "0", "0")}));
                    // CV1 has two lines, so indexes 0 and 1 exist. The first row with index 1 is
                    // accepted and the second with index 2 is one past the end, hence row 1.
                    Conversation::m_jsonDataEC = Doc(Table({DialogECRow("CV1", "1"), DialogECRow("CV1", "2")})); },
         Conversation::InitAll, "DialogEC", 1, "index"},
        {"dialog EC of no conversation",
         [cvInfo] { Conversation::m_jsonDataConversation = Doc(cvInfo);
                    Conversation::m_jsonDataDialog = Doc(Table({Line("CV1", "0", "0")}));
                    Conversation::m_jsonDataEC = Doc(Table({DialogECRow("CV2", "0")})); },
         Conversation::InitAll, "DialogEC", 0, "convID"},
        {"option EC of no option",
         [] { DialogOption::m_jsonData = Doc(Table({Row({{"id", "DO1"}, {"name", "a"}, {"nameTc", "a"}, {"nameEn", "a"}, {"condition", ""}})}));
              // The only option is DO1, so this owner is found nowhere. The error belongs to the
              // EC table and its owner column, not to the option table.
              DialogOption::m_jsonDataEC = Doc(Table({EC("optionID", "DO2", "0", "0", "", "")})); },
         DialogOption::InitAll, "DialogOptionEC", 0, "optionID"},
        {"event real not a number",
         [] { GameEvent::m_jsonData = Doc(Table({EventRow("EV1", "0", "1,5")})); GameEvent::m_jsonDataCC = Doc("[]"); },
         GameEvent::InitAll, "GameEvent", 0, "valueFloat"},
        {"duplicate event",
         [] { GameEvent::m_jsonData = Doc(Table({EventRow("EV1", "0"), EventRow("EV2", "0"), EventRow("EV1", "0")})); GameEvent::m_jsonDataCC = Doc("[]"); },
         GameEvent::InitAll, "GameEvent", 2, "id"},
        {"conversation entry weight not an integer",
         [] { GameEvent::m_jsonData = Doc(Table({EventRow("EV1", "8")})); GameEvent::m_jsonDataCC = Doc(Table({CC("EV1", "x", "CV1")})); },
         GameEvent::InitAll, "GameEventCC", 0, "weight"},
        {"mission without killNum2",
         [] { std::string r = Mission("MS1", "2"); r.replace(r.find("\"killNum2\""), 10, "\"killNumX\"");
              // The column is renamed in the finished text: the quoted key is 10 characters long,
              // and its replacement has the same length, so the value after it is untouched and
              // the JSON stays valid.
              GameMission::m_jsonData = Doc(Table({r})); },
         GameMission::InitAll, "Mission", 0, "killNum2"},
        {"mission type out of range", [] { GameMission::m_jsonData = Doc(Table({Mission("MS1", "3")})); },
         GameMission::InitAll, "Mission", 0, "type"},
        {"duplicate mission", [] { GameMission::m_jsonData = Doc(Table({Mission("MS1", "1"), Mission("MS1", "2")})); },
         GameMission::InitAll, "Mission", 1, "id"},
        {"duplicate title", [] { GameTitle::m_jsonData = Doc(Table({Title("GT1001"), Title("GT1001")})); },
         GameTitle::InitAll, "GameTitle", 1, "id"},
        {"canyon wave without monsters",
         [] { GameCanyon::m_jsonData = Doc(Table({Row({{"monster", ""}, {"monsterNum1", "1"}, {"monsterNum2", "2"}, {"conversationID", ""}})})); },
         GameCanyon::InitAll, "GameCanyon", 0, "monster"},
        {"canyon count not an integer",
         [] { GameCanyon::m_jsonData = Doc(Table({Row({{"monster", "MON1"}, {"monsterNum1", "1.5"}, {"monsterNum2", "2"}, {"conversationID", ""}})})); },
         GameCanyon::InitAll, "GameCanyon", 0, "monsterNum1"},
        {"canyon range upside down",
         [] { GameCanyon::m_jsonData = Doc(Table({Row({{"monster", "MON1"}, {"monsterNum1", "6"}, {"monsterNum2", "5"}, {"conversationID", ""}})})); },
         GameCanyon::InitAll, "GameCanyon", 0, "monsterNum2"},
    };
    for (const auto& c : cases) {
        // Puts the case's name on every failure in this round, since all cases share the same
        // assertions.
        SCOPED_TRACE(c.name);
        c.setup();
        try {
            c.build();
            // Reached only when the build throws nothing. An exception of another type is not
            // caught here and fails the test as a whole.
            ADD_FAILURE() << "no error";
        } catch (const ContentError& e) {
            EXPECT_EQ(e.m_table, c.table);
            EXPECT_EQ(e.m_row, c.row);
            EXPECT_EQ(e.m_key, c.key);
            // The message is checked besides the fields, because it is what a person reading the
            // error sees.
            EXPECT_NE(std::string(e.what()).find(c.key), std::string::npos) << e.what();
        }
    }
}

// A level or career the game only compares is kept, with a warning naming the cell.
TEST(StoryTableWarnings, NameTheCell) {
    // The list is static and gathers warnings from every build, so it must start empty for the
    // exact count at the end to hold.
    GlobalCtrl::m_contentWarnings.clear();
    for (const char* id : {"NPC1", "NPC2"}) GlobalCtrl::m_dicNPC[id] = std::make_shared<NPC>();  // the clients
    // Level 6 is one above S, which is 5. It is an integer, so the row is kept, unlike a mission
    // type out of range, which stops the build.
    GameMission::m_jsonData = Doc(Table({Mission("MS1", "1", "6")}));
    GameMission::InitAll();
    EXPECT_TRUE(testutil::FindWarning("Mission", 0, "level"));
    // The cast compares the raw number, as 6 has no named level; the value is neither clamped nor
    // replaced.
    EXPECT_EQ((int)GlobalCtrl::m_dicMission.at("MS1")->m_level, 6);
    // 15 is not a known career, while 20 and 30 are used as valid ones above.
    GameTitle::m_jsonData = Doc(Table({Title("GT1001", "15")}));
    GameTitle::InitAll();
    EXPECT_TRUE(testutil::FindWarning("GameTitle", 0, "career"));
    EXPECT_TRUE(GlobalCtrl::m_dicTitle.count("GT1001"));
    // One warning for each odd cell and none for the others, so a new warning raised by these rows
    // would show up here.
    EXPECT_EQ(GlobalCtrl::m_contentWarnings.size(), 2u);
}
