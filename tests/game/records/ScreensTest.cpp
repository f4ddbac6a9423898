// The record screens on the headless game: list heights, the texts each row shows, the
// attribute card's row formats for every kind of subject, records the tables no longer
// hold, and the card's hold on monsters that go away.
#include "game/story/StoryFixture.h"

#include "engine/core/Object.h"
#include "game/content/Monster.h"
#include "game/content/NPC.h"
#include "game/content/Summon.h"
#include "game/allies/SummonCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/GameLog.h"
#include "game/screens/menus/UI_AttributeUI.h"
#include "game/screens/menus/UI_LogUI.h"
#include "game/screens/records/UI_FishingRecordUI.h"
#include "game/screens/records/UI_MissionUI.h"
#include "game/screens/records/UI_MonsterRecordUI.h"
#include "game/screens/records/UI_StatisticUI.h"
#include "game/screens/records/UI_TitleUI.h"
#include "game/story/GameTitle.h"

namespace {

// Each test starts from the story fixture with empty title tables and an empty log. The helpers
// write straight into the static tables and Player records that the screens read, so a test fills
// those first and then opens a screen or calls its static text functions.
class RecordScreensTest : public StoryGameTest {
protected:
    void SetUp() override {
        StoryGameTest::SetUp();
        GlobalCtrl::m_dicTitle.clear();
        GlobalCtrl::m_listTitle.clear();
        // The entries are recycled before the list is cleared, because the list holds the pointers
        // that Recycle is called through.
        for (auto& l : Player::m_listLog) l->Recycle();
        Player::m_listLog.clear();
    }
    // The item returned is the same shared object the table holds, so a later change to it, such
    // as setting m_rare, is what the screen sees. The names follow from the id: SI3001 becomes
    // 物SI3001 or "Item SI3001".
    static std::shared_ptr<SpecialItem> AddGoods(const std::string& id, SpecialItemType type) {
        fx::AddSpecial(id);
        auto item = GlobalCtrl::m_dicSpecialItem[id];
        item->m_type = type;
        item->m_name.m_str = "物" + id;
        item->m_name.m_strEn = "Item " + id;
        return item;
    }
    // A kill needs two records: the count under the monster's id, and the id in the list of its
    // page. m_isDemon picks that list, so it must be set before this call. A second call for the
    // same monster would replace the count but list the id twice.
    static void Kill(const std::shared_ptr<Monster>& m, int n) {
        Player::m_dicKillNum[m->m_id] = n;
        (m->m_isDemon ? Player::m_listDemonArmy : Player::m_listMonster).push_back(m->m_id);
    }
    // Entries are appended, so the order of the calls is the order of the log, oldest first. The
    // day matters for the row's colour, which depends on whether it is the current Player::m_day.
    static void Log(const std::string& text, int day) {
        GameLog* l = GameLog::GetOne();
        l->m_day = day;
        l->m_date = "D" + std::to_string(day);
        l->m_description = text;
        Player::m_listLog.push_back(l);
    }
    // Gives the card's texts as plain data without opening the screen. It is a snapshot: after
    // changing a level, a type or the language, a test must read it again.
    static UI_AttributeUI::Card Card() { return UI_AttributeUI::ReadCard(); }
};

// Short lists keep a minimum height, and longer ones grow by the row. The figures fit 110 a row
// for missions (8 × 110 = 880), 70 for the log (11 × 70 = 770) and 170 for titles (5 × 170 = 850,
// while 4 × 170 = 680 stays at the minimum of 760).
TEST_F(RecordScreensTest, ListHeights) {
    struct Case {
        const char* list;
        float (*height)(int);
        int items;
        float expected;
    } cases[] = {
        {"missions", UI_MissionUI::ContentHeight, 6, 770},   {"missions", UI_MissionUI::ContentHeight, 7, 770},
        {"missions", UI_MissionUI::ContentHeight, 8, 880},   {"monsters", UI_MonsterRecordUI::ContentHeight, 0, 780},
        {"monsters", UI_MonsterRecordUI::ContentHeight, 23, 780}, {"monsters", UI_MonsterRecordUI::ContentHeight, 56, 1030},
        {"log", UI_LogUI::ContentHeight, 0, 760},            {"log", UI_LogUI::ContentHeight, 11, 770},
        {"titles", UI_TitleUI::ContentHeight, 4, 760},       {"titles", UI_TitleUI::ContentHeight, 5, 850},
    };
    for (const auto& c : cases) EXPECT_EQ(c.height(c.items), c.expected) << c.list << " of " << c.items;
}

TEST_F(RecordScreensTest, LogRowsAndLines) {
    UI_LogUI::OpenUI();
    ASSERT_NE(UI_LogUI::m_UI, nullptr);
    // This reference is used again after the screen has been closed and reopened, so the test
    // relies on the log screen keeping one object for both openings.
    UI_LogUI& ui = *UI_LogUI::m_UI;
    Frames();
    EXPECT_EQ(ui.m_textTips->text(), "无记录");
    EXPECT_EQ(ui.m_parentTransform->size().y, 760);
    ui.ButtonClosePress();
    // Closing gets thirty frames to finish before the screen is opened again.
    Frames(30);

    Player::m_day = 3;
    // Entries 0 to 3 fall on day 2 and entries 4 to 10 on day 3, the current day. Rows 3 and 4 are
    // therefore the two sides of the boundary between grey and white checked below.
    for (int i = 0; i < 11; ++i) Log("entry " + std::to_string(i), i < 4 ? 2 : 3);
    GlobalCtrl::m_language = Language::English;
    Player::SetLife(9);
    UI_LogUI::OpenUI();
    Frames();
    EXPECT_EQ(ui.m_textTips->text(), "");
    EXPECT_EQ(ui.m_parentTransform->size().y, 770);
    ASSERT_GE(ui.m_listRow.size(), 11u);
    EXPECT_EQ(ui.m_listRow[0]->m_textLog->text(), "entry 0") << "oldest at the top";
    EXPECT_EQ(ui.m_listRow[3]->m_textDate->color, records::kGrey);
    EXPECT_EQ(ui.m_listRow[4]->m_textLog->color, records::kWhite);
    EXPECT_EQ(ui.m_textLife->text(), "[正常] 9 chances of resurrection") << "the Chinese difficulty name in English";
    // Finding the prefix at position 0 means the text starts with it; the figure behind it is left
    // open.
    EXPECT_EQ(ui.m_textTeamLevel->text().rfind("Team Level Capacity : ", 0), 0u);
    // LifeStr reads the language at the moment of the call, so the open screen need not be
    // refreshed for this check.
    GlobalCtrl::m_language = Language::ChineseTc;
    EXPECT_EQ(UI_LogUI::LifeStr(), "[正常] 剩余9次復活機會");

    // A record screen hides the log and gives it back on closing.
    ui.ButtonTitlePress();
    Frames(30);
    EXPECT_EQ(GlobalCtrl::GetCurUI(), UI_TitleUI::m_UI);
    UI_TitleUI::m_UI->ButtonClosePress();
    Frames(30);
    EXPECT_EQ(GlobalCtrl::GetCurUI(), &ui);
}

TEST_F(RecordScreensTest, StatisticsShowTheArcherPercentages) {
    Player::m_career = PlayerCareer::Archer;
    // With 1000 shots, 705 hits are 70.5 per cent and must show as 70, so the half is not rounded
    // up; 333 hits are 33.3 and show as 33. Zero hits still get their bracket as long as there
    // were shots.
    Player::m_manualShootNum = 1000;
    Player::m_manualHitNum[0] = 705;
    Player::m_manualHitNum[1] = 0;
    Player::m_manualHitNum[2] = 333;
    auto v = UI_StatisticUI::Values();
    EXPECT_EQ(v[0], "1000");
    EXPECT_EQ(v[1], "705 (70%)");
    EXPECT_EQ(v[2], "0 (0%)");
    EXPECT_EQ(v[3], "333 (33%)");
    // The 705 hits are still recorded here, so the plain "0" comes from the missing shots and not
    // from the hit count. It also shows that no division by zero reaches the text.
    Player::m_manualShootNum = 0;
    EXPECT_EQ(UI_StatisticUI::Values()[1], "0") << "no shots yet";

    UI_StatisticUI::OpenUI();
    Frames();
    ASSERT_NE(UI_StatisticUI::m_UI, nullptr);
    EXPECT_TRUE(UI_StatisticUI::m_UI->m_partArcher->activeSelf());
    UI_StatisticUI::m_UI->ButtonClosePress();
    Frames(30);
    // The career changes while the screen is closed; the archer part has to be switched again on
    // each opening, not just when the screen is first made.
    Player::m_career = PlayerCareer::Mage;
    UI_StatisticUI::OpenUI();
    Frames();
    EXPECT_FALSE(UI_StatisticUI::m_UI->m_partArcher->activeSelf()) << "only Archers see the aiming rows";
}

TEST_F(RecordScreensTest, TitleListShowsTheCareersTitlesAndWhichAreHeld) {
    // One title for every career and one for each single career. A Warrior should see three of the
    // five: the two open to all and GT1017.
    const std::pair<const char*, EquipCareer> rows[] = {{"GT1001", EquipCareer::None},
                                                        {"GT1008", EquipCareer::Mage},
                                                        {"GT1017", EquipCareer::Warrior},
                                                        {"GT1012", EquipCareer::Archer},
                                                        {"GT1023", EquipCareer::None}};
    for (auto [id, career] : rows) {
        auto t = std::make_shared<GameTitle>();
        t->m_id = id;
        t->m_name.m_str = t->m_name.m_strEn = id;
        t->m_career = career;
        GlobalCtrl::m_listTitle.push_back(t);
    }
    Player::m_career = PlayerCareer::Warrior;
    // Titles are held by id. GT1023 is the third title shown, so row 2 must read as held while row
    // 0 does not.
    Player::m_listTitle = {"GT1023"};
    UI_TitleUI::OpenUI();
    Frames();
    ASSERT_NE(UI_TitleUI::m_UI, nullptr);
    UI_TitleUI& ui = *UI_TitleUI::m_UI;
    // Joining the ids into one string lets a single comparison check the filter, the order and the
    // number of titles.
    std::string shown;
    for (const auto& t : ui.m_listTitle) shown += t->m_id + " ";
    EXPECT_EQ(shown, "GT1001 GT1017 GT1023 ") << "career 0 and the Warrior's, in table order";
    EXPECT_EQ(ui.m_listRow[0]->m_textState->text(), "未获得");
    EXPECT_EQ(ui.m_listRow[0]->m_textState->color, records::kGrey);
    EXPECT_EQ(ui.m_listRow[2]->m_textState->text(), "已获得");
    EXPECT_EQ(ui.m_listRow[2]->m_textState->color, records::kGreen);
}

TEST_F(RecordScreensTest, MonsterRecordPagesAndTheirBoxes) {
    std::vector<std::shared_ptr<Monster>> monsters;
    // Monsters 0 to 55 are ordinary and 56 and 57 belong to the demon army. The values follow from
    // the index, so row 1 can be checked exactly: the boss, level 10 + 1 = 11, killed 1 + 1 = 2
    // times.
    for (int i = 0; i < 58; ++i) {
        auto m = AddMonster("MON" + std::to_string(2000 + i));
        m->m_isDemon = i >= 56;
        m->m_isBoss = i == 1;
        m->m_info.m_level = 10 + i;
        monsters.push_back(m);
    }
    AddMonster("MON2999");  // never killed
    for (int i = 0; i < 56; ++i) Kill(monsters[i], i + 1);
    UI_MonsterRecordUI::OpenUI();
    Frames();
    ASSERT_NE(UI_MonsterRecordUI::m_UI, nullptr);
    UI_MonsterRecordUI& ui = *UI_MonsterRecordUI::m_UI;
    EXPECT_EQ(ui.m_curPage, 0);
    EXPECT_EQ(ui.m_parentTransform->size().y, 1030);
    // The total counts the ordinary monsters in the table, killed or not: 56 from the loop and
    // MON2999. The two of the demon army count only on the other page, which therefore shows 0/2.
    EXPECT_EQ(ui.m_textProgress->text(), "56/57");
    EXPECT_EQ(ui.m_listRow[1]->m_textNum->text(), "x2");
    EXPECT_EQ(ui.m_listRow[1]->m_textLevel->text(), "11");
    EXPECT_TRUE(ui.m_listRow[1]->m_imageFrame->object()->activeSelf()) << "a boss";
    EXPECT_FALSE(ui.m_listRow[0]->m_imageFrame->object()->activeSelf());
    EXPECT_FALSE(ui.m_textTips->object()->activeSelf());

    ui.ButtonPagePress(1);
    EXPECT_EQ(ui.m_textProgress->text(), "0/2");
    EXPECT_TRUE(ui.m_textTips->object()->activeSelf()) << "nothing of the demon army killed";
    // The rows and the height of the first page must not linger: the height drops from 1030 to the
    // minimum and the first row is hidden.
    EXPECT_EQ(ui.m_parentTransform->size().y, 780);
    EXPECT_FALSE(ui.m_listRow[0]->object()->activeSelf());
    ui.ButtonPagePress(1);  // the page shown: nothing changes
    EXPECT_EQ(ui.m_curPage, 1);

    // A box opens its monster's card without a live monster.
    ui.ButtonPagePress(0);
    ui.ButtonBoxPress(1);
    Frames(30);
    EXPECT_EQ(GlobalCtrl::GetCurUI(), UI_AttributeUI::m_UI);
    EXPECT_EQ(UI_AttributeUI::m_monster, monsters[1]);
    EXPECT_EQ(UI_AttributeUI::m_monsterCtrl.Get(), nullptr);
}

TEST_F(RecordScreensTest, IdsTheTablesNoLongerHoldAreSkippedWithOneLine) {
    auto kept = AddMonster("MON2001");
    Kill(kept, 3);
    Player::m_listMonster.insert(Player::m_listMonster.begin(), "MON9001");  // its mod was removed
    Player::m_dicKillNum["MON9001"] = 1;
    Player::m_listMonster.push_back("MON2002");  // in no kill record either
    AddGoods("SI3001", SpecialItemType::Fish);
    Player::m_listFishID = {"SI9001", "SI3001"};
    AddPlot("GP9001")->m_name.m_str = "剧情";
    Player::m_listExecutingPlot = {"GP9002", "GP9001"};
    // Cleared right before the three list calls, so the count below holds their lines alone and
    // not those of the set-up.
    logs.clear();

    // This call comes first because logs[0] is checked for its ids. It skips two ids, one at each
    // end of the list, and still writes a single line naming both.
    EXPECT_EQ(UI_MonsterRecordUI::ListPage(0), std::vector<std::string>{"MON2001"});
    EXPECT_EQ(UI_FishingRecordUI::ListRecord(0), std::vector<std::string>{"SI3001"});
    EXPECT_EQ(UI_MissionUI::ListPlots(), std::vector<std::string>{"GP9001"});
    ASSERT_EQ(logs.size(), 3u) << "one line per list";
    EXPECT_NE(logs[0].find("MON9001, MON2002"), std::string::npos) << logs[0];

    // The screens open and show what is left.
    UI_MonsterRecordUI::OpenUI();
    Frames();
    // MON9001 stands first in the player's list, yet row 0 shows MON2001 with its three kills:
    // rows are numbered by the filtered list, not by the stored one.
    EXPECT_EQ(UI_MonsterRecordUI::m_UI->m_listRow[0]->m_textNum->text(), "x3");
    UI_MonsterRecordUI::m_UI->ButtonClosePress();
    UI_MissionUI::OpenUI();
    Frames();
    ASSERT_NE(UI_MissionUI::m_UI, nullptr);
    // Row 0 is taken by the main goal, so the first plot that is left stands in row 1.
    EXPECT_EQ(UI_MissionUI::m_UI->m_listRow[1]->m_textName->text(), "剧情");
}

TEST_F(RecordScreensTest, MissionListLeadsWithTheMainGoal) {
    AddPlot("GP9001")->m_description.m_str = "找到钥匙";
    AddPlot("GP9002");
    Player::m_listExecutingPlot = {"GP9001", "GP9002"};
    UI_MissionUI::OpenUI();
    Frames();
    UI_MissionUI& ui = *UI_MissionUI::m_UI;
    EXPECT_EQ(ui.m_textTitle->text(), "任务");
    EXPECT_EQ(ui.m_listRow[0]->m_textName->text(), "打败魔王");
    EXPECT_TRUE(ui.m_listRow[0]->m_imageSelTag->object()->activeSelf());
    EXPECT_EQ(ui.m_textDescription->text().rfind("在魔王的统领下", 0), 0u);
    // Two plots and the main goal make three rows, which fit well within the minimum height.
    EXPECT_EQ(ui.m_parentTransform->size().y, 770);
    // Rows count the main goal as 0, so row 1 is the first plot, GP9001.
    ui.MissionRowPress(1);
    EXPECT_EQ(ui.m_textDescription->text(), "找到钥匙");
    EXPECT_FALSE(ui.m_listRow[0]->m_imageSelTag->object()->activeSelf());
    ui.MissionRowPress(9);  // past the list: only the marks move
    EXPECT_EQ(ui.m_textDescription->text(), "找到钥匙");

    // State 1 is the time after the Demon King's defeat, when the main goal's name and description
    // change. Both Chinese settings share the same name here.
    Player::m_gameState = 1;
    for (Language l : {Language::Chinese, Language::ChineseTc}) {
        GlobalCtrl::m_language = l;
        EXPECT_EQ(UI_MissionUI::BaseMissionName(), "自由生活");
    }
    GlobalCtrl::m_language = Language::English;
    EXPECT_EQ(UI_MissionUI::BaseMissionName(), "Live as you like");
    EXPECT_EQ(UI_MissionUI::BaseMissionDescription(), "You have defeated the Demon King. Please live as you like.");
}

TEST_F(RecordScreensTest, FoodRecordAfterTheFishRecordDropsTheSelection) {
    AddGoods("SI3001", SpecialItemType::Fish)->m_rare = ItemRare::B;
    AddGoods("SI3002", SpecialItemType::Fish);
    AddGoods("SI3003", SpecialItemType::Food);
    // The order differs from the order in the table: box 1 must show SI3001, the second id
    // recorded, so boxes follow the player's list.
    Player::m_listFishID = {"SI3002", "SI3001"};
    Player::m_listFoodID = {"SI3003"};
    UI_FishingRecordUI::OpenUI(0);
    Frames();
    UI_FishingRecordUI& ui = *UI_FishingRecordUI::m_UI;
    // The total counts items of the page's own type, so the Food item is left out here and is the
    // single one counted as 1/1 on the food record.
    EXPECT_EQ(ui.m_textProgress->text(), "2/2");
    EXPECT_FALSE(ui.m_imageSelTag->object()->activeSelf());
    ui.ButtonBoxPress(1);
    EXPECT_EQ(ui.m_textName->text(), "物SI3001");
    EXPECT_EQ(ui.m_textRare->text(), GlobalCtrl::GetRareStr(ItemRare::B));
    EXPECT_TRUE(ui.m_imageSelTag->object()->activeSelf());
    ui.ButtonClosePress();
    Frames(30);

    UI_FishingRecordUI::OpenUI(1);
    Frames();
    // Box 1 was selected on the fish record, but the food record has just one entry. A selection
    // carried over would point past the list, so index, mark and name must all be reset when the
    // other record opens.
    EXPECT_EQ(ui.m_listRecordID, std::vector<std::string>{"SI3003"});
    EXPECT_EQ(ui.m_curSelIndex, -1);
    EXPECT_FALSE(ui.m_imageSelTag->object()->activeSelf());
    EXPECT_EQ(ui.m_textName->text(), "");
    EXPECT_EQ(ui.m_textTitle->text(), "美食记录");
    EXPECT_EQ(ui.m_textProgress->text(), "1/1");
    EXPECT_TRUE(ui.m_listBox[0]->object()->activeSelf());
    EXPECT_FALSE(ui.m_listBox[1]->object()->activeSelf());
}

TEST_F(RecordScreensTest, HeroCardFormats) {
    GlobalCtrl::m_language = Language::English;
    Player::m_info.m_level = 100;
    Player::m_careerLevel = CareerLevel::S;
    Player::m_adventureScore = 1234;
    UI_AttributeUI::m_openType = UI_AttributeUI::kPlayer;
    auto c = Card();
    EXPECT_EQ(c.title, "Attribute");
    EXPECT_EQ(c.labels[1], "Exp");
    // At level 100 a dash replaces the experience figure, unlike the "42/300" read at level 3
    // below.
    EXPECT_EQ(c.values[1], "-") << "level 100";
    EXPECT_EQ(c.values[27], "1234") << "no next rank after S";
    EXPECT_EQ(c.labels[27], "Adventure Score");
    EXPECT_EQ(c.values[28], "") << "no spouse";

    Player::m_info.m_level = 3;
    Player::m_exp = 42;
    Player::m_careerLevel = CareerLevel::B;
    Player::m_adventureScore = 7;
    Player::m_info.m_hpLimit = 200;
    Player::m_info.m_immune[1] = 12;
    c = Card();
    EXPECT_EQ(c.values[1], "42/300");
    EXPECT_EQ(c.values[27], "7/40");
    // The first figure includes bonuses and the one in brackets is the hero's own base value, set
    // to 200 above, with two spaces between them.
    EXPECT_EQ(c.values[2], std::to_string((long long)Player::GetHPLimit(true)) + "  [200]");
    // Immunity i is shown in row 13 + 2 × i in these tests: index 0 in row 13 on the NPC card,
    // index 1 in row 15 here and index 2 in row 17 on the summon card.
    EXPECT_NE(c.values[15].find("%  [12%]"), std::string::npos) << c.values[15];
    EXPECT_EQ(c.info[2], Player::GetCareerStr(Player::m_career, false) + " B-level");
}

TEST_F(RecordScreensTest, NPCCardFormats) {
    auto npc = AddNPC("NPC9001");
    npc->m_info.m_level = 12;
    npc->m_info.m_immune[0] = 25;
    GlobalCtrl::m_language = Language::English;
    UI_AttributeUI::m_openType = UI_AttributeUI::kNPC;
    UI_AttributeUI::m_npc = npc;
    auto c = Card();
    EXPECT_EQ(c.name, "NPC NPC9001");
    EXPECT_EQ(c.labels[1], "");
    EXPECT_EQ(c.labels[27], "Relationship");
    EXPECT_EQ(c.labels[28], "Weapon");
    EXPECT_EQ(c.labels[29], "");
    EXPECT_EQ(c.values[28], "-") << "no weapon";
    EXPECT_EQ(c.values[13], "25%");
    EXPECT_EQ(c.values[4], "-");
    // The bracket's position must equal the length of the attack number, so the number starts the
    // text and two spaces and the bracket follow at once.
    EXPECT_EQ(c.values[6].find("  ["), std::to_string((long long)npc->GetAttackVal()).size());
    npc->m_weapon = EquipmentObject::GetOneID("EQ1001");
    c = Card();
    EXPECT_EQ(c.values[28], npc->m_weapon->GetName() + " [" +
                                std::to_string((long long)npc->m_weapon->GetAttackVal()) + "]")
        << "one space before the bracket";
    // The weapon goes back to its pool, so the NPC's pointer is cleared with it; otherwise the NPC
    // would keep pointing at an object that may be handed out again.
    npc->m_weapon->Recycle();
    npc->m_weapon = nullptr;
}

TEST_F(RecordScreensTest, MonsterCardInfoLines) {
    GlobalCtrl::m_language = Language::English;
    auto m = AddMonster("MON2001");
    m->m_isDemon = true;
    auto* ctrl = engine::Object::Create("Monster")->AddComponent<CommonMonsterCtrl>();
    ctrl->m_monster = m;
    ctrl->m_isMutant = true;
    ctrl->m_hpLimit = 4321;
    // Info lines close up instead of leaving gaps: with an unknown type "Demon Army" moves to the
    // first line. "Mutant" belongs to the live monster, not to the definition, so it vanishes when
    // there is no controller.
    struct Case {
        MonsterType type;
        bool withCtrl;
        std::array<std::string, 3> lines;
    } cases[] = {
        {MonsterType::Unknow, true, {"Demon Army", "Mutant", ""}},
        {MonsterType::Dragon, true, {"Dragon", "Demon Army", "Mutant"}},
        {MonsterType::Dragon, false, {"Dragon", "Demon Army", ""}},
    };
    for (const auto& k : cases) {
        m->m_type = k.type;
        UI_AttributeUI::m_openType = UI_AttributeUI::kMonster;
        UI_AttributeUI::m_monster = m;
        UI_AttributeUI::m_monsterCtrl.Reset(k.withCtrl ? ctrl : nullptr);
        auto c = Card();
        EXPECT_EQ(c.info, k.lines) << (int)k.type << " " << k.withCtrl;
        // HP comes from the live monster when there is one, here 4321, and otherwise from the
        // definition.
        EXPECT_EQ(c.values[2], k.withCtrl ? "4321" : std::to_string((long long)m->GetHPLimit()));
        // The joined text is empty only if each of the four parts is, so one check covers all the
        // rows a monster does not use.
        EXPECT_EQ(c.values[27] + c.values[28] + c.values[29] + c.labels[27], "");
    }
}

TEST_F(RecordScreensTest, TheCardKeepsNoHoldOnAMonsterThatWentAway) {
    auto wolf = AddMonster("MON2001");
    auto bat = AddMonster("MON2002");
    engine::Object* body = engine::Object::Create("Monster");
    auto* ctrl = body->AddComponent<CommonMonsterCtrl>();
    ctrl->m_monster = wolf;
    ctrl->m_isMutant = true;
    ctrl->m_hpLimit = 999;
    UI_AttributeUI::OpenMonster(wolf, ctrl);
    Frames();
    ASSERT_NE(UI_AttributeUI::m_UI, nullptr);
    EXPECT_EQ(UI_AttributeUI::m_UI->m_textInfoDynamic[2]->text(), "999");
    // This monster has neither a type nor the demon mark, so the mutant line moves up to the first
    // place.
    EXPECT_EQ(UI_AttributeUI::m_UI->m_textInfo[0]->text(), "变异体");

    // Recycled and reused for another monster while the card is kept: the card reads the
    // definition it was opened for, never the other monster's figures.
    ctrl->m_monster = bat;
    // The handle still points at a living object here; it is refused because that object's monster
    // no longer matches the one the card was opened for.
    EXPECT_EQ(UI_AttributeUI::LiveMonsterCtrl(), nullptr);
    UI_AttributeUI::OpenUI();
    Frames();
    EXPECT_EQ(UI_AttributeUI::m_UI->m_textInfoDynamic[2]->text(), std::to_string((long long)wolf->GetHPLimit()));
    EXPECT_EQ(UI_AttributeUI::m_UI->m_textInfo[0]->text(), "");

    // Destroyed in a room: the handle reads empty.
    ctrl->m_monster = wolf;
    // The controller was given its wolf back first, so the empty handle below can come only from
    // the destruction, not from a monster that does not match.
    engine::Object::Destroy(body);
    Frames();
    EXPECT_EQ(UI_AttributeUI::m_monsterCtrl.Get(), nullptr);
    UI_AttributeUI::OpenUI();
    Frames();
    EXPECT_EQ(UI_AttributeUI::m_UI->m_textName->text(), "");  // the fixture's monsters have no name
    EXPECT_EQ(UI_AttributeUI::m_UI->m_textInfoDynamic[2]->text(), std::to_string((long long)wolf->GetHPLimit()));
}

TEST_F(RecordScreensTest, SummonCardHeadersByKind) {
    GlobalCtrl::m_language = Language::English;
    auto def = std::make_shared<Summon>();
    def->m_id = "SUM9001";
    def->m_name.m_strEn = "Earth Spirit";
    GlobalCtrl::m_dicSummon["SUM9001"] = def;
    engine::Object* body = engine::Object::Create("Summon");
    auto* summon = body->AddComponent<SummonCtrl>();
    summon->m_info.m_hpLimit = 2500;
    summon->m_info.m_immune[2] = 30;
    // The kind decides where the name comes from: type 2 takes it from the summon table by id,
    // while types 1 and 0 show fixed names, even though NPC9001 exists with a name of its own.
    struct Case {
        int type;
        const char* id;
        const char* name;
    } cases[] = {{2, "SUM9001", "Earth Spirit"}, {1, "NPC9001", "Monkey King Avatar"}, {0, "", "Avatar"}};
    AddNPC("NPC9001");
    for (const auto& k : cases) {
        summon->m_type = k.type;
        summon->m_summonID = k.id;
        UI_AttributeUI::m_openType = UI_AttributeUI::kSummon;
        UI_AttributeUI::m_summonCtrl.Reset(summon);
        auto c = Card();
        EXPECT_EQ(c.name, k.name);
        EXPECT_EQ(c.info, (std::array<std::string, 3>{})) << "no info lines";
        EXPECT_EQ(c.description, "");
        EXPECT_EQ(c.values[0], "-");
        EXPECT_EQ(c.values[2], "2500");
        EXPECT_EQ(c.values[17], "30%");
        EXPECT_EQ(c.values[27] + c.labels[27] + c.values[1], "");
    }
    // The loop ends with type 0, so the summon is still a clone at this point. Reordering the
    // cases would change what this line checks.
    EXPECT_EQ(Card().sprite, Player::GetSpritePath(Player::m_career)) << "a clone wears the hero's picture";

    // A fellow opens its NPC's card; a summon gone by the opening opens nothing.
    summon->m_type = 3;
    summon->m_summonID = "NPC9001";
    UI_AttributeUI::OpenSummon(summon);
    EXPECT_EQ(UI_AttributeUI::m_openType, UI_AttributeUI::kNPC);
    Frames(30);
    // The card must be closed before the last part, which checks that it is not the current
    // screen; left open, it would fail that check whatever OpenUI does.
    UI_AttributeUI::m_UI->ButtonClosePress();
    Frames(30);
    // Type and handle are set by hand while the summon still lives, and it is destroyed before
    // OpenUI. This reproduces a summon that disappears between the request and the opening.
    UI_AttributeUI::m_openType = UI_AttributeUI::kSummon;
    UI_AttributeUI::m_summonCtrl.Reset(summon);
    engine::Object::Destroy(body);
    Frames();
    UI_AttributeUI::OpenUI();
    Frames();
    EXPECT_NE(GlobalCtrl::GetCurUI(), UI_AttributeUI::m_UI);
}

TEST_F(RecordScreensTest, CommonEventZeroOpensTheCurrentNPCsCard) {
    auto npc = AddNPC("NPC9001");
    // The event carries no NPC id of its own in this set-up, so the card's subject comes from
    // m_curNPC, which has to be set before the event runs.
    Player::m_curNPC = "NPC9001";
    AddEvent("GE9001", 3, 0);
    GameEvent::AddToQueue(GlobalCtrl::m_dicEvent["GE9001"]);
    Frames(3);
    // The event is over while the card is still open: it does not wait for the player to close the
    // screen.
    EXPECT_FALSE(GameEvent::m_isExecuting);
    EXPECT_EQ(GlobalCtrl::GetCurUI(), UI_AttributeUI::m_UI);
    EXPECT_EQ(UI_AttributeUI::m_openType, UI_AttributeUI::kNPC);
    EXPECT_EQ(UI_AttributeUI::m_npc, npc);
    EXPECT_EQ(UI_AttributeUI::m_UI->m_textName->text(), "人NPC9001");
}

}  // namespace
