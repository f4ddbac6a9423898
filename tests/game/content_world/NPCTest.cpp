// NPC definitions and options: places, runtime data, labels, favour and grown stats.
#include <gtest/gtest.h>

#include "WorldFixture.h"
#include "game/content/GamePlace.h"
#include "game/content/NPC.h"
#include "game/content/NPCOption.h"
#include "game/content/Equipment.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"

namespace {
using namespace world;

// Checks how NPC rows load and join their places, reactions and options, and how a loaded NPC then
// behaves: daily counters, labels, favour, grown stats and weapons. PlaceRow, NPCRow and OptionRow
// supply valid rows with cells to override. BuildPlacesAndNPCs loads places before NPCs, and the
// option tests call NPCOption::InitAll after that, because the options named by loaded NPCs are
// checked there. Fails runs a build that must throw and returns the ContentError. The arithmetic
// is tried on a bare NPC without tables, in one test with Player's static values set and put back.
std::string PlaceRow(const std::string& id, Cells more = {}) {
    Cells cells{{"id", id}, {"sceneName", id}, {"condition", ""}, {"monster", ""}, {"boss", ""}};
    return Row(PlaceKeys(), cells + more);
}

// The default home is GP1, one of the two places BuildPlacesAndNPCs supplies. The default hpLimit
// and attackVal lie below the bases at which growth starts. pos is a list joined with @, so N1@N2
// gives two positions.
std::string NPCRow(const std::string& id, Cells more = {}) {
    Cells cells{{"id", id}, {"placeID", "GP1"}, {"pos", "N1@N2"}, {"showPossibility", "80"}, {"option", ""},
                {"hpLimit", "150"}, {"attackVal", "9"}};
    return Row(NPCKeys(), cells + more);
}

std::string OptionRow(const std::string& id, Cells more = {}) {
    return Row(OptionKeys(), Cells{{"id", id}, {"condition", ""}} + more);
}

// Places have to come first: NPC::InitAll looks placeID up among them and lists the NPC in that
// place's m_listNPC. Both NPC tables are replaced on each call, so the default "[]" also removes
// reactions set by an earlier test.
void BuildPlacesAndNPCs(const std::vector<std::string>& npcRows, const std::string& ec = "[]") {
    GamePlace::m_jsonData = Doc(Table({PlaceRow("GP1"), PlaceRow("GP2")}));
    GamePlace::InitAll();
    NPC::m_jsonData = Doc(Table(npcRows));
    NPC::m_jsonDataEC = Doc(ec);
    NPC::InitAll();
}

// Takes a callable, so one helper serves both NPC and NPCOption loads, and the lambda may include
// the set-up. The error is returned by value because the caught object does not outlive its
// handler.
template <typename F>
ContentError Fails(F&& build) {
    try {
        build();
    } catch (const ContentError& e) {
        return e;
    }
    ADD_FAILURE() << "the table was accepted";
    return ContentError("", -1, "", "", "");
}

TEST(NPC, JoinsItsPlaceInTableOrder) {
    // The table starts with NPC3, which a dictionary sorted by id would move behind NPC1. The
    // empty placeID of NPC9 is accepted and puts it in no list, while a placeID that names no
    // place is an error.
    BuildPlacesAndNPCs({NPCRow("NPC3", {{"placeID", "GP2"}}), NPCRow("NPC1"), NPCRow("NPC9", {{"placeID", ""}}),
                        NPCRow("NPC2")});
    const auto& town = GlobalCtrl::m_dicPlace.at("GP1")->m_listNPC;
    ASSERT_EQ(town.size(), 2u);
    EXPECT_EQ(town[0]->m_id, "NPC1");
    EXPECT_EQ(town[1]->m_id, "NPC2");
    ASSERT_EQ(GlobalCtrl::m_dicPlace.at("GP2")->m_listNPC.size(), 1u);
    // The place and the dictionary hold the same object, so a runtime change made through one is
    // seen through the other.
    EXPECT_EQ(GlobalCtrl::m_dicPlace.at("GP2")->m_listNPC[0].get(), GlobalCtrl::m_dicNPC.at("NPC3").get());
    EXPECT_EQ(GlobalCtrl::m_dicNPC.size(), 4u);  // NPC9 lives nowhere
    EXPECT_EQ(GlobalCtrl::m_dicNPC.begin()->first, "NPC3");  // the dictionary keeps table order

    // Building the NPCs again does not list anyone twice.
    NPC::InitAll();
    // The places were not rebuilt here, so NPC::InitAll itself has to drop the old entries; only
    // appending would make this 4.
    EXPECT_EQ(GlobalCtrl::m_dicPlace.at("GP1")->m_listNPC.size(), 2u);
}

TEST(NPC, MissingPlaceNamesTheCell) {
    // NPC1 is valid, so the error has to point at index 1. The message must also contain the id
    // that was looked up, since table and column alone do not tell which place is missing.
    ContentError e = Fails([] { BuildPlacesAndNPCs({NPCRow("NPC1"), NPCRow("NPC2", {{"placeID", "GP404"}})}); });
    EXPECT_EQ(e.m_table, "NPC");
    EXPECT_EQ(e.m_row, 1);
    EXPECT_EQ(e.m_id, "NPC2");
    EXPECT_EQ(e.m_key, "placeID");
    EXPECT_NE(std::string(e.what()).find("GP404"), std::string::npos);
}

TEST(NPC, RowErrorsNameTheCell) {
    // The cells go into the second row, after a good one. The last case repeats the id of the
    // first row, and the error is put on the later of the two.
    struct Case {
        Cells cells;
        const char* key;
    } cases[] = {
        {{{"battleAttribute", "5"}}, "battleAttribute"},
        {{{"showPossibility", "x"}}, "showPossibility"}, {{{"immune4", "<drop>"}}, "immune4"},
        {{{"id", "NPC1"}}, "id"},
    };
    for (const auto& c : cases) {
        ContentError e = Fails([&] { BuildPlacesAndNPCs({NPCRow("NPC1"), NPCRow("NPC2", c.cells)}); });
        EXPECT_EQ(e.m_row, 1) << c.key;
        EXPECT_EQ(e.m_key, c.key);
    }
}

// Labels the game only shows or compares: an unknown value is shown as no label.
TEST(NPC, UnknownLabelsAreWarnings) {
    // One column at a time holds the unknown 77, and the size check shows that it causes no second
    // warning. gender has to stay last in the list: the check after the loop reads NPC2 as the
    // final pass built it.
    for (const char* key : {"career", "race", "careerLevel", "gender"}) {
        GlobalCtrl::m_contentWarnings.clear();
        BuildPlacesAndNPCs({NPCRow("NPC1"), NPCRow("NPC2", {{key, "77"}})});
        const ContentError* w = testutil::FindWarning("NPC", 1, key);
        // ASSERT and not EXPECT, because the pointer is dereferenced next.
        ASSERT_TRUE(w) << key;
        EXPECT_EQ(w->m_id, "NPC2");
        EXPECT_EQ(GlobalCtrl::m_contentWarnings.size(), 1u) << key;
        EXPECT_TRUE(GlobalCtrl::m_dicNPC.count("NPC2")) << key;
    }
    EXPECT_EQ(GlobalCtrl::GetGenderStr(GlobalCtrl::m_dicNPC.at("NPC2")->m_gender, false), "");  // gender 77
}

TEST(NPC, InteractionReactionsAttach) {
    std::string ec = Table({Row(ECKeys("npcID"), {{"npcID", "NPC2"}, {"condition", "2/NPC累计已交互次数/=/0/0"}, {"event", "EV1"}}),
                            Row(ECKeys("npcID"), {{"npcID", "NPC2"}, {"else", "1"}, {"condition", ""}, {"event", "EV2"}})});
    BuildPlacesAndNPCs({NPCRow("NPC1"), NPCRow("NPC2")}, ec);
    // Both rows name NPC2 and stay in row order, which puts the else row after the one with a
    // condition. A condition is kept as one string with its slashes; only @ separates several of
    // them.
    const auto& list = GlobalCtrl::m_dicNPC.at("NPC2")->m_listInteractEC;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].m_listCondition, (std::vector<std::string>{"2/NPC累计已交互次数/=/0/0"}));
    EXPECT_TRUE(list[1].m_else);

    // A reaction for an NPC that does not exist stops the load and is reported against NPCEC, not
    // against the NPC table.
    ContentError e = Fails([] {
        BuildPlacesAndNPCs({NPCRow("NPC1")},
                           Table({Row(ECKeys("npcID"), {{"npcID", "NPC5"}, {"condition", ""}, {"event", ""}})}));
    });
    EXPECT_EQ(e.m_table, "NPCEC");
    EXPECT_EQ(e.m_key, "npcID");
}

TEST(NPC, RuntimeDataClearing) {
    BuildPlacesAndNPCs({NPCRow("NPC1", {{"showPossibility", "70"}})});
    NPC& n = *GlobalCtrl::m_dicNPC.at("NPC1");
    // Loading does not copy the 70 of the table into the runtime value. It starts at 100 and takes
    // the table's number only in ClearRuntimeData.
    EXPECT_EQ(n.m_showPossibilityRuntime, 100);  // before the first clear
    EXPECT_EQ(n.m_listPosID, (std::vector<std::string>{"N1", "N2"}));

    n.m_showPossibilityRuntime = 5;
    n.m_isShow = false;
    n.m_posID = "N2";
    n.m_favor = 60;
    n.m_disfavor = 7;
    n.m_talkNum = n.m_sendGiftNum = n.m_specialInteractNum = n.m_askForSkillNum = 2;
    n.m_askForSkillTotalNum = 9;
    n.m_interactNum = 14;
    n.m_dicSelNum["DR1001"] = 3;

    // The day's counters and the counts per id in m_dicSelNum go, while favour, totals, position
    // and visibility stay. The two skill counters part here: m_askForSkillNum falls to 0 and
    // m_askForSkillTotalNum keeps its 9.
    n.ClearOneDayData();
    EXPECT_EQ(n.m_talkNum + n.m_sendGiftNum + n.m_specialInteractNum + n.m_askForSkillNum, 0);
    EXPECT_TRUE(n.m_dicSelNum.empty());
    EXPECT_EQ(n.m_favor, 60);  // the lasting state stays
    EXPECT_EQ(n.m_disfavor, 7);
    EXPECT_EQ(n.m_askForSkillTotalNum, 9);
    EXPECT_EQ(n.m_interactNum, 14);
    EXPECT_EQ(n.m_posID, "N2");
    EXPECT_FALSE(n.m_isShow);

    // Filled again because the daily clear has just emptied them; otherwise the checks below would
    // pass even if ClearRuntimeData left them alone.
    n.m_talkNum = 1;
    n.m_dicSelNum["DR1001"] = 1;
    n.ClearRuntimeData();
    EXPECT_EQ(n.m_showPossibilityRuntime, 70);
    EXPECT_TRUE(n.m_isShow);
    EXPECT_EQ(n.m_posID, "");
    EXPECT_EQ(n.m_favor + n.m_disfavor + n.m_talkNum + n.m_askForSkillTotalNum + n.m_interactNum, 0);
    EXPECT_TRUE(n.m_dicSelNum.empty());
    EXPECT_EQ(n.m_weapon, nullptr);
}

TEST(NPC, CareerLabels) {
    // Careers 1 and 5 show no grade whatever careerLevel says. Careers 10, 40 and 60 get one after
    // two spaces, with 0 shown as E, 3 as B and 5 as S. The grade is part of m_careerStr but not
    // of GetCareerStr. Career 0 leaves m_careerStr empty, yet GetCareerStr answers None in
    // English.
    struct Case {
        const char* career;
        const char* level;
        const char* zh;
        const char* tc;
        const char* en;
        const char* plainEn;
    } cases[] = {
        {"0", "3", "", "", "", "None"},
        {"1", "3", "公会管理员", "公會管理員", "Guild Manager", "Guild Manager"},
        {"5", "0", "药剂师", "藥劑師", "Chemist", "Chemist"},
        {"10", "5", "战士  [S级]", "戰士  [S級]", "Warrior  [S-level]", "Warrior"},
        {"40", "0", "召唤师  [E级]", "召喚師  [E級]", "Summoner  [E-level]", "Summoner"},
        {"60", "3", "毒师  [B级]", "毒師  [B級]", "Poisoner  [B-level]", "Poisoner"},
    };
    for (const auto& c : cases) {
        BuildPlacesAndNPCs({NPCRow("NPC1", {{"career", c.career}, {"careerLevel", c.level}})});
        const NPC& n = *GlobalCtrl::m_dicNPC.at("NPC1");
        EXPECT_EQ(n.m_careerStr.m_str, c.zh);
        EXPECT_EQ(n.m_careerStr.m_strTc, c.tc);
        EXPECT_EQ(n.m_careerStr.m_strEn, c.en);
        LanguageScope en(Language::English);
        EXPECT_EQ(n.GetCareerStr(false), c.plainEn);
    }
    BuildPlacesAndNPCs({NPCRow("NPC1", {{"career", "6"}, {"gender", "1"}})});
    const NPC& doctor = *GlobalCtrl::m_dicNPC.at("NPC1");
    LanguageScope tc(Language::ChineseTc);
    EXPECT_EQ(doctor.GetCareerStr(false), "醫生");
    EXPECT_EQ(doctor.GetCareerStr(true), "医生");  // conditions compare Simplified names
    EXPECT_EQ(doctor.GetTA(), "她");
    // Only the language changes, with no rebuild, so GetTA has to choose its word at the call.
    GlobalCtrl::m_language = Language::English;
    EXPECT_EQ(doctor.GetTA(), "her");
}

TEST(NPC, FavourAndDisfavour) {
    NPC n;
    // Without direct, a gain shrinks as favour rises, in whole numbers: at 40 a 5 counts in full,
    // at 41 it becomes 5 / 2 = 2, and at 90 a 10 becomes 10 / 3 = 3. A festival doubles it, 5 to
    // 10 at favour 30. At 100 favour stays put and a gain that is not scaled down to 0 lowers
    // disfavour instead: 3 / 3 = 1 takes 4 to 3, while 1 / 3 = 0 changes nothing.
    struct Case {
        int favor, disfavor, val;
        bool direct, festival;
        int returned, favorAfter, disfavorAfter;
    } favour[] = {
        {90, 0, 10, false, false, 3, 93, 0},   {90, 0, 10, true, false, 10, 100, 0},
        {41, 0, 5, false, false, 2, 43, 0},    {40, 0, 5, false, false, 5, 45, 0},
        {30, 0, 5, false, true, 10, 40, 0},    {100, 4, 3, false, false, 1, 100, 3},
        {100, 4, 1, false, false, 0, 100, 4},  {2, 0, -7, false, false, -7, 0, 0},
        {50, 0, 0, false, true, 0, 50, 0},
    };
    for (const auto& c : favour) {
        n.m_favor = c.favor;
        n.m_disfavor = c.disfavor;
        // The returned number is the scaled amount, not the change that fitted. Favour 2 with -7
        // stops at 0, having lost 2, and still returns -7.
        EXPECT_EQ(n.AddFavorOn(c.val, c.direct, c.festival), c.returned) << c.favor << " + " << c.val;
        EXPECT_EQ(n.m_favor, c.favorAfter);
        EXPECT_EQ(n.m_disfavor, c.disfavorAfter);
    }
    // Disfavour works the other way and speeds up: above 50 an amount doubles unless direct is
    // set, so 51 + 10 becomes 71 but 50 + 10 only 60. At the cap of 100 the doubled 4 is returned,
    // disfavour stays, and favour loses 1, not 4.
    struct DCase {
        int favor, disfavor, val;
        bool direct;
        int returned, disfavorAfter, favorAfter;
    } disfavour[] = {
        {0, 51, 10, false, 20, 71, 0}, {0, 50, 10, false, 10, 60, 0}, {0, 51, 10, true, 10, 61, 0},
        {5, 100, 2, false, 4, 100, 4}, {0, 3, -9, false, -9, 0, 0},
    };
    for (const auto& c : disfavour) {
        n.m_favor = c.favor;
        n.m_disfavor = c.disfavor;
        EXPECT_EQ(n.AddDisfavor(c.val, c.direct), c.returned) << c.disfavor << " + " << c.val;
        EXPECT_EQ(n.m_disfavor, c.disfavorAfter);
        EXPECT_EQ(n.m_favor, c.favorAfter);
    }
    n.m_favor = 70;
    n.m_disfavor = 20;
    // The relationship is favour minus disfavour, 70 - 20.
    EXPECT_EQ(n.GetRelationship(), 50);
}

TEST(NPC, GrownStatsStartAtTheThresholds) {
    NPC n;
    // Growth counts whole 30-day periods: day 65 gives 2 and so 0.2. Day 3000 gives 100 periods,
    // which would be 10 without the limit of 0.3.
    n.m_growthFactor = 0.1f;
    n.m_growthLimit = 0.3f;
    n.m_info.m_hpLimit = 150;
    EXPECT_DOUBLE_EQ(n.GetHPLimitFor(300, 2.0f), 150);  // below 200: no growth, no factor
    n.m_info.m_hpLimit = 200;
    EXPECT_DOUBLE_EQ(n.GetHPLimitFor(0, 1.0f), 200.1);
    EXPECT_NEAR(n.GetHPLimitFor(65, 1.5f), 200 * 1.2 * 1.5 + 0.1, 1e-4);  // two periods
    EXPECT_NEAR(n.GetHPLimitFor(3000, 1.0f), 200 * 1.3 + 0.1, 1e-4);     // held at the limit
    n.m_info.m_attackVal = 9;
    EXPECT_FLOAT_EQ(n.GetAttackValFor(300, 2.0f, 50), 9);  // a weapon adds nothing below 10
    n.m_info.m_attackVal = 10;
    // Growth and factor scale the base alone and the weapon is added afterwards: 10 x 1.1 x 2 + 5
    // = 27.
    EXPECT_FLOAT_EQ(n.GetAttackValFor(30, 2.0f, 5), 10 * 1.1f * 2 + 5);
}

TEST(NPC, HeroSideStatsFavourAndWeapons) {
    NPC n;
    n.m_career = NPCCareer::Archer;
    n.m_battleAttribute = BattleAttribute::Fire;
    n.m_growthFactor = 0.1f;
    n.m_growthLimit = 0.3f;
    n.m_info.m_hpLimit = 200;
    n.m_info.m_attackVal = 10;
    Player::m_day = 65;  // two periods
    // Index 1 is the factor for NPCs and serves both hit points and attack; monsters take their
    // hit point factor from index 0. Attack here is 1.2 x 10 x 1.5 = 18.
    Player::m_difficultFactor[1] = 1.5f;
    EXPECT_NEAR(n.GetHPLimit(), 200 * 1.2 * 1.5 + 0.1, 1e-4);
    EXPECT_FLOAT_EQ(n.GetAttackVal(), 1.2f * 10 * 1.5f);

    // The festival doubles favour: find its day in the first year.
    int festival = 0;
    // Each day that is not the festival stores the next one, so festival equals Player::m_day when
    // the loop stops, also when that is day 0. The limit of 400 ends the search if no day matches,
    // and the assertion then reports it.
    for (Player::m_day = 0; Player::m_day < 400 && !Player::IsFriendshipDay(); ++Player::m_day) festival = Player::m_day + 1;
    ASSERT_TRUE(Player::IsFriendshipDay());
    n.m_favor = 30;
    EXPECT_EQ(n.AddFavor(5, false), 10) << "day " << festival;
    Player::m_day = festival + 1;
    // The first gift took favour from 30 to 40, the highest value at which a gain still counts in
    // full. One point more and this would return 2.
    EXPECT_EQ(n.AddFavor(5, false), 5);

    // Makes a piece for the acceptance checks. Career is read from the shared Equipment, while
    // attribute and attack belong to the piece itself. Pieces come from a pool, so one the NPC
    // does not take has to be recycled by the test.
    auto weapon = [](EquipCareer career, BattleAttribute attribute, float attack) {
        auto e = std::make_shared<Equipment>();
        e->m_career = career;
        EquipmentObject* piece = EquipmentObject::GetOne(nullptr);
        piece->m_equip = e;
        piece->m_battleAttribute = attribute;
        piece->m_attackVal = attack;
        piece->m_useNum = 0;
        return piece;
    };
    EquipmentObject* wrongElement = weapon(EquipCareer::Archer, BattleAttribute::Water, 50);
    EquipmentObject* wrongCareer = weapon(EquipCareer::Mage, BattleAttribute::Fire, 50);
    EquipmentObject* bow = weapon(EquipCareer::Archer, BattleAttribute::Fire, 40);
    EquipmentObject* weaker = weapon(EquipCareer::Archer, BattleAttribute::Fire, 30);
    EquipmentObject* equal = weapon(EquipCareer::Archer, BattleAttribute::Fire, 40);
    // A weapon needs the NPC's career and attribute, and an attack not below that of the piece
    // already held. The first two have attack 50 and are refused even though no weapon is held
    // yet.
    EXPECT_FALSE(n.CheckAcceptWeapon(wrongElement));
    EXPECT_FALSE(n.CheckAcceptWeapon(wrongCareer));
    EXPECT_TRUE(n.CheckAcceptWeapon(bow));
    EXPECT_FALSE(n.CheckAcceptWeapon(weaker));
    EXPECT_TRUE(n.CheckAcceptWeapon(equal));  // an equal attack replaces the held one
    EXPECT_EQ(n.m_weapon, equal);
    // The replaced bow went back to the pool inside CheckAcceptWeapon, so the test must not
    // recycle it again.
    EXPECT_TRUE(bow->IsInPool());
    Player::m_day = 65;
    // The weapon's attack is added after growth and factor. It is asked from the piece, so the
    // check does not depend on how GetAttackVal arrives at it.
    EXPECT_FLOAT_EQ(n.GetAttackVal(), 1.2f * 10 * 1.5f + equal->GetAttackVal());
    n.m_info.m_attackVal = 9;
    EXPECT_FLOAT_EQ(n.GetAttackVal(), 9);  // a small base ignores the weapon
    n.ClearRuntimeData();
    // Only the three refused pieces are still the test's to return: bow is in the pool already,
    // and equal belonged to the NPC until ClearRuntimeData.
    for (EquipmentObject* p : {wrongElement, wrongCareer, weaker}) p->Recycle();
    Player::m_day = 0;
    Player::m_difficultFactor[1] = 1;
}

TEST(NPCOption, CommonOptionsAndReactions) {
    // The NPCs must be loaded first, as NPCOption::InitAll fills NPC::m_listCommonOptionID and
    // checks the options NPC1 names.
    BuildPlacesAndNPCs({NPCRow("NPC1", {{"option", "OP3@OP1"}})});
    NPCOption::m_jsonData = Doc(Table({OptionRow("OP1", {{"type", "0"}}), OptionRow("OP2", {{"type", "1"}}),
                                       OptionRow("OP3", {{"type", "2"}, {"condition", "2/NPC好感度/≥/50/0@1/玩家未拜师/=/是"}}),
                                       OptionRow("OP4", {{"type", "1"}})}));
    NPCOption::m_jsonDataEC = Doc(Table({Row(ECKeys("optionID"), {{"optionID", "OP4"}, {"condition", ""}, {"event", "EV9"}}),
                                         Row(ECKeys("optionID"), {{"optionID", "OP4"}, {"else", "1"}, {"condition", ""}, {"event", "EV8@EV7"}})}));
    NPCOption::InitAll();
    // Type 1 makes an option common to NPCs, so OP2 and OP4 are listed in table order although
    // NPC1 names neither. OP1 with type 0 and OP3 with type 2 stay out.
    EXPECT_EQ(NPC::m_listCommonOptionID, (std::vector<std::string>{"OP2", "OP4"}));
    const NPCOption& o3 = *GlobalCtrl::m_dicNPCOption.at("OP3");
    EXPECT_EQ(o3.m_listCondition.size(), 2u);
    const auto& ec = GlobalCtrl::m_dicNPCOption.at("OP4")->m_listEC;
    ASSERT_EQ(ec.size(), 2u);
    // Events keep the order of the cell, EV8 before EV7, and are not sorted.
    EXPECT_EQ(ec[1].m_listEvent, (std::vector<std::string>{"EV8", "EV7"}));
}

TEST(NPCOption, UnknownReferencesNameTheCell) {
    // OP1 exists and OP9 does not, so one bad id among good ones is enough to fail. The wrong cell
    // lies in the NPC table, and the error names that table although NPCOption::InitAll raises it.
    BuildPlacesAndNPCs({NPCRow("NPC1"), NPCRow("NPC2", {{"option", "OP1@OP9"}})});
    NPCOption::m_jsonData = Doc(Table({OptionRow("OP1")}));
    NPCOption::m_jsonDataEC = Doc("[]");
    ContentError e = Fails([] { NPCOption::InitAll(); });
    EXPECT_EQ(e.m_table, "NPC");
    EXPECT_EQ(e.m_row, 1);
    EXPECT_EQ(e.m_id, "NPC2");
    EXPECT_EQ(e.m_key, "option");
    EXPECT_NE(std::string(e.what()).find("OP9"), std::string::npos);

    // NPC2 still names the missing OP9, yet the error is now about OP5. Reactions are therefore
    // matched to options before the NPCs' option lists are checked.
    NPCOption::m_jsonDataEC = Doc(Table({Row(ECKeys("optionID"), {{"optionID", "OP5"}, {"condition", ""}, {"event", ""}})}));
    e = Fails([] { NPCOption::InitAll(); });
    EXPECT_EQ(e.m_table, "NPCOptionEC");
    EXPECT_EQ(e.m_key, "optionID");
}

}  // namespace
