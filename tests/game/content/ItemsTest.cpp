// The four item tables this folder owns: parsing rules, descriptions, prices and fees.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "game/content/Drug.h"
#include "game/content/EnhanceMaterial.h"
#include "game/content/Equipment.h"
#include "game/content/GameValue.h"
#include "game/content/ModManager.h"
#include "game/content/GoodsItem.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"
#include "game/screens/upgrade/UI_SynthesisStoneUI.h"

namespace {

using test::Cells;
using test::Row;
using test::Table;

// Defaults go in front and the test's cells behind them. The same key can then occur twice, and
// the tests count on the later cell winning, as when a material list replaces the empty default.
Cells With(Cells defaults, const Cells& cells) {
    defaults.insert(defaults.end(), cells.begin(), cells.end());
    return defaults;
}
// The empty material default gives a piece without a forging recipe unless the test names one.
std::string EquipRow(const Cells& cells) { return Row(test::EquipmentKeys(), With({{"material", ""}}, cells)); }
std::string DrugRow(const Cells& cells) { return Row(test::DrugKeys(), cells); }
// An empty baseID means the stone is not made from another one, which keeps plain rows out of the
// synthesis list.
std::string MatRow(const Cells& cells) { return Row(test::MaterialKeys(), With({{"baseID", ""}}, cells)); }
// Both list columns start empty, so a plain item has no ingredients and no condition.
std::string SIRow(const Cells& cells) {
    return Row(test::SpecialItemKeys(), With({{"ingredient", ""}, {"condition", ""}}, cells));
}

// Checks where the stored error points. Pass an empty id for tables whose rows have no id column,
// such as the EC tables. The ASSERT protects the dereference below it, but it leaves this helper
// alone: the calling test carries on after a failure.
void ExpectError(const char* table, const char* id, const char* key, const char* reasonPart) {
    ASSERT_TRUE(GlobalCtrl::m_contentError) << "no error, expected " << table << "." << key;
    const ContentError& e = *GlobalCtrl::m_contentError;
    EXPECT_EQ(e.m_table, table);
    EXPECT_EQ(e.m_id, id);
    EXPECT_EQ(e.m_key, key);
    EXPECT_NE(e.m_reason.find(reasonPart), std::string::npos) << e.m_reason;
}

// The language is static and shared by every test in the program. Restoring it in TearDown also
// covers tests that stop early at a failed ASSERT.
class Items : public ::testing::Test {
protected:
    void TearDown() override { GlobalCtrl::m_language = Language::English; }
    // Takes a plain int so that a test can also set a number with no language behind it, such as
    // 7, to reach the fallback texts.
    static void Lang(int l) { GlobalCtrl::m_language = static_cast<Language>(l); }
};

// ---- Equipment ---------------------------------------------------------------------------

TEST_F(Items, EquipmentSkillGroupIsOptional) {
    // EQ1 has none of the skill keys and EQ2 has all five; both must load.
    test::Build({{"Equipment", Table({EquipRow({{"id", "EQ1"}}),
                                      EquipRow({{"id", "EQ2"}, {"skillID", "SK1032"}, {"skillCD", "1.5"},
                                                {"skillValueA", "1.2"}, {"skillValueB", "1"},
                                                {"skillValueC", "0.5"}})})}});
    ASSERT_FALSE(GlobalCtrl::m_contentError) << GlobalCtrl::m_contentError->what();
    const Equipment& plain = *GlobalCtrl::m_dicEquipment.at("EQ1");
    EXPECT_EQ(plain.m_skillID, "");
    EXPECT_EQ(plain.m_skillCD, 0);
    // Without a skill the three values fall back to 1, while the id is empty and m_skillCD is 0.
    EXPECT_EQ(plain.m_skillValueA, 1);
    EXPECT_EQ(plain.m_skillValueB, 1);
    EXPECT_EQ(plain.m_skillValueC, 1);
    const Equipment& bound = *GlobalCtrl::m_dicEquipment.at("EQ2");
    EXPECT_EQ(bound.m_skillID, "SK1032");
    EXPECT_FLOAT_EQ(bound.m_skillCD, 1.5f);
    EXPECT_FLOAT_EQ(bound.m_skillValueC, 0.5f);

    // The group is optional only as a whole. Once skillID is there the other four keys are
    // required, so leaving out skillValueC fails the build.
    test::Build({{"Equipment", Table({EquipRow({{"id", "EQ3"}, {"skillID", "SK1"}, {"skillCD", "1"},
                                                {"skillValueA", "1"}, {"skillValueB", "1"}})})}});
    ExpectError("Equipment", "EQ3", "skillValueC", "missing key");
}

TEST_F(Items, EquipmentReadsEveryKeyByItsRule) {
    // One row covers the different reading rules: flags, enums, numbered keys and the material
    // list. Numbers in key names start at 1, so master3 is read into index 2 and immune5 into
    // index 4.
    test::Build({{"Equipment",
                  Table({EquipRow({{"id", "EQ1"}, {"forbidAds", "1"}, {"rare", "4"}, {"equipType", "3"},
                                   {"career", "50"}, {"specialEffect", "8"}, {"specialEffectVal", "0.5"},
                                   {"master3", "7"}, {"immune5", "9"}, {"enhanceAttackVal1", "2"},
                                   {"enhanceAttackVal2", "5"}, {"enhanceSummonHP2", "20"},
                                   {"enhanceMasterMin1", "0.5"}, {"enhanceImmuneMax5", "3"},
                                   {"material", "SI1031/5@EM1001/1"}}),
                         EquipRow({{"id", "EQ2"}, {"forbidAds", ""}}), EquipRow({{"id", "EQ3"}, {"forbidAds", "true"}})})}});
    ASSERT_FALSE(GlobalCtrl::m_contentError) << GlobalCtrl::m_contentError->what();
    const Equipment& e = *GlobalCtrl::m_dicEquipment.at("EQ1");
    EXPECT_TRUE(e.m_forbidAds);
    // Neither an empty cell nor the word "true" sets the flag, and neither is an error; of the
    // three spellings here, "1" alone does.
    EXPECT_FALSE(GlobalCtrl::m_dicEquipment.at("EQ2")->m_forbidAds);
    EXPECT_FALSE(GlobalCtrl::m_dicEquipment.at("EQ3")->m_forbidAds);
    EXPECT_EQ(e.m_rare, ItemRare::S);
    EXPECT_EQ(e.m_type, EquipType::Rings);
    EXPECT_EQ(e.m_career, EquipCareer::Assassin);
    EXPECT_EQ(e.m_specialEffect, EquipEffect::IntellectDamage);
    EXPECT_EQ(e.m_master[2], 7);
    EXPECT_EQ(e.m_immune[4], 9);
    EXPECT_EQ(e.m_enhanceAttackVal[0], 2);
    EXPECT_EQ(e.m_enhanceAttackVal[1], 5);
    EXPECT_EQ(e.m_enhanceSummonHP[1], 20);
    EXPECT_FLOAT_EQ(e.m_enhanceMasterMin[0], 0.5f);
    EXPECT_EQ(e.m_enhanceImmuneMax[4], 3);
    // The list is split at '@' only. Each entry keeps its "id/count" text, although the count has
    // already been checked during the build.
    EXPECT_EQ(e.m_listMaterial, (std::vector<std::string>{"SI1031/5", "EM1001/1"}));
    EXPECT_EQ(e.GetTypeInt(), 3);
}

TEST_F(Items, EquipmentRowErrorsNameTheCell) {
    // Each case spoils one cell of a row that is otherwise valid. An unusable number, a bad
    // material entry and a missing key must all be reported under the name of their own key.
    struct Case {
        Cells cells;
        const char* key;
        const char* reasonPart;
    } cases[] = {
        {{{"equipType", "-1"}}, "equipType", "outside 0..3"},  // picks the bag and the worn slot
        {{{"battleAttribute", "5"}}, "battleAttribute", "outside 0..4"},  // indexes the masteries
        {{{"price", "12.5"}}, "price", "is not an integer"},
        {{{"attackVal", "abc"}}, "attackVal", "is not a number"},
        {{{"material", "SI1031"}}, "material", "is not an item id, '/' and a count"},
        {{{"material", "SI1031/x"}}, "material", "is not an integer"},
        {{{"immune3", "<drop>"}}, "immune3", "missing key"},
    };
    for (const Case& c : cases) {
        // The cell "<drop>" takes the key out of the row altogether, which is how the missing key
        // case comes about.
        Cells cells{{"id", "EQ7"}};
        cells.insert(cells.end(), c.cells.begin(), c.cells.end());
        // A good row goes first, so the bad one has index 1. That shows the reported row is
        // counted from 0 and is not just a default value.
        test::Build({{"Equipment", Table({EquipRow({{"id", "EQ6"}}), EquipRow(cells)})}});
        ExpectError("Equipment", "EQ7", c.key, c.reasonPart);
        EXPECT_EQ(GlobalCtrl::m_contentError->m_row, 1);
    }
}

TEST_F(Items, EquipmentPickReactionsAttachInOrder) {
    // Builds one reaction row for the given owner. Its condition contains slashes but no '@', so
    // it must come back as a single entry.
    auto ec = [](const char* owner, const char* isElse, const char* random, const char* event) {
        return Row(test::ECKeys("equipID"),
                   {{"equipID", owner}, {"else", isElse}, {"refreshRandom", random}, {"condition", "1/玩家职业/=/战士"},
                    {"event", event}});
    };
    // The rows for EQ2 come before the one for EQ1, although the equipment table has them the
    // other way round. Reactions are matched by id, and those of one owner keep the order of their
    // rows.
    test::Build({{"Equipment", Table({EquipRow({{"id", "EQ1"}}), EquipRow({{"id", "EQ2"}})})},
                 {"EquipmentEC", Table({ec("EQ2", "0", "1", "EV1@EV2"), ec("EQ2", "1", "0", "EV3"), ec("EQ1", "0", "0", "")})}});
    ASSERT_FALSE(GlobalCtrl::m_contentError) << GlobalCtrl::m_contentError->what();
    const auto& list = GlobalCtrl::m_dicEquipment.at("EQ2")->m_listPickEC;
    // An ASSERT, because the lines below index both entries.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(list[0].m_refreshRandom);
    EXPECT_FALSE(list[0].m_else);
    EXPECT_EQ(list[0].m_listEvent, (std::vector<std::string>{"EV1", "EV2"}));
    EXPECT_EQ(list[0].m_listCondition, (std::vector<std::string>{"1/玩家职业/=/战士"}));
    // The row marked as the else branch stays second, behind the row it was written after.
    EXPECT_TRUE(list[1].m_else);
    // An empty event cell gives an empty list, not a list holding one empty string.
    EXPECT_TRUE(GlobalCtrl::m_dicEquipment.at("EQ1")->m_listPickEC[0].m_listEvent.empty());

    // A reaction for an unknown owner stops the build. The row has no id of its own, so the id
    // stays empty and the reason names EQ9.
    test::Build({{"Equipment", Table({EquipRow({{"id", "EQ1"}})})}, {"EquipmentEC", Table({ec("EQ9", "0", "0", "EV1")})}});
    ExpectError("EquipmentEC", "", "equipID", "EQ9");
}

TEST_F(Items, EquipmentDescriptionInEachLanguage) {
    // The numbers are picked for their formatting: 2.50 loses its trailing zero, 12.5 gets a plus
    // sign, -1 keeps its own sign, and a life steal of 3.7 is cut to 3. The critical rate of 0.05
    // does not show up in any of the texts.
    test::Build({{"Equipment",
                  Table({EquipRow({{"id", "EQ1"}, {"equipType", "0"}, {"battleAttribute", "2"}, {"attackDis", "2.50"},
                                   {"career", "20"}, {"attackVal", "12.5"}, {"hpRecovery", "-1"}, {"immune2", "5"},
                                   {"lifeSteal", "3.7"}, {"criticalRate", "0.05"}, {"description", "简"},
                                   {"descriptionTc", "繁"}, {"descriptionEn", "En"}, {"skillID", "SK1"}, {"skillCD", "0"},
                                   {"skillValueA", "1"}, {"skillValueB", "1"}, {"skillValueC", "1"}}),
                         EquipRow({{"id", "EQ2"}, {"equipType", "3"}, {"attackVal", "-5"}, {"defenceVal", "100"},
                                   {"dodge", "1.25"}, {"description", ""}, {"descriptionTc", ""}, {"descriptionEn", ""}})})}});
    ASSERT_FALSE(GlobalCtrl::m_contentError) << GlobalCtrl::m_contentError->what();
    const Equipment& bow = *GlobalCtrl::m_dicEquipment.at("EQ1");
    const Equipment& ring = *GlobalCtrl::m_dicEquipment.at("EQ2");
    // The same two pieces are expected in each language, but the texts are not plain translations.
    // The red line and the ring's negative attack appear in language 0 only, while the negative HP
    // recovery is listed in 0, 1 and 2. The unknown language 7 leaves the element name empty,
    // drops the stat lines and uses the plain description column.
    struct Case {
        int lang;
        const char* bow;
        const char* ring;
    } cases[] = {
        {0,
         "[火系]\n攻击距离  2.5米\n职业限制  弓箭手\n攻击力  +12.5\n生命恢复  -1\n水系抗性  +5%\n攻击吸血  +3\n"
         "<color=#ff0000>野外不可更换</color>\n简",
         "攻击力  -5\n防御力  +100\n闪避率  +1.25%\n"},
        {1, "[火系]\n攻擊距離  2.5米\n職業限製  弓箭手\n攻擊力  +12.5\n生命恢復  -1\n水系抗性  +5%\n攻擊吸血  +3\n繁",
         "防禦力  +100\n閃避率  +1.25%\n"},
        {2,
         "[Fire]\nAttack Distance : 2.5m\nCareer Restriction : Archer\nAttack  +12.5\nHP Recovery  -1\n"
         "Water Resist  +5%\nLife Steal  +3\nEn",
         "Defence  +100\nDodge  +1.25%\n"},
        {7, "[]\n简", ""},
    };
    // The pieces are built once. The description is put together on each call from the current
    // language, so switching it needs no new build.
    for (const Case& c : cases) {
        Lang(c.lang);
        EXPECT_EQ(bow.GetDescription(), c.bow) << c.lang;
        EXPECT_EQ(ring.GetDescription(), c.ring) << c.lang;
    }
    Lang(2);
    EXPECT_EQ(bow.GetCareerStr(), "Archer");
    // The ring names no career, so there is no restriction to print.
    EXPECT_EQ(ring.GetCareerStr(), "");
    // No rarity was given and one star is shown. Stars count one more than the rarity number: the
    // material with rarity 1 further down has two.
    EXPECT_EQ(bow.GetRareStr(), "★");
}

TEST_F(Items, EquipmentPriceFeeAndCareer) {
    // Forging EQ1 takes two SI1 at 100, one EQ2 at 1 and four of XX9, an id found in no table
    // here. The unknown id must neither fail the build nor disturb the fee.
    test::Build({{"Equipment", Table({EquipRow({{"id", "EQ1"}, {"price", "7"}, {"career", "30"},
                                                {"material", "SI1/2@EQ2/1@XX9/4"}}),
                                      EquipRow({{"id", "EQ2"}, {"price", "1"}}),
                                      EquipRow({{"id", "EQ3"}, {"price", "1000"}, {"material", "SI1/3@EQ2/1"}})})},
                 {"SpecialItem", Table({SIRow({{"id", "SI1"}, {"price", "100"}})})}});
    ASSERT_FALSE(GlobalCtrl::m_contentError) << GlobalCtrl::m_contentError->what();
    const Equipment& wand = *GlobalCtrl::m_dicEquipment.at("EQ1");
    EXPECT_EQ(wand.GetPrice(0.5f), 3);  // truncated toward zero
    EXPECT_EQ(wand.GetPrice(1), 7);
    // The known materials alone come to 2 * 100 + 1 = 201 against a price of 7. The fee stops at 0
    // and does not go negative.
    EXPECT_EQ(wand.GetForgeFee(), 0);  // materials cost more than the piece
    // Price minus materials: 1000 - 3 * 100 - 1 * 1 = 699.
    EXPECT_EQ(GlobalCtrl::m_dicEquipment.at("EQ3")->GetForgeFee(), 1000 - 300 - 1);
    // Career 30 on the piece matches the Mage. EQ2 has no career and can be used by any hero.
    Player::m_career = PlayerCareer::Mage;
    EXPECT_TRUE(wand.CanUse());
    EXPECT_TRUE(GlobalCtrl::m_dicEquipment.at("EQ2")->CanUse());
    Player::m_career = PlayerCareer::Warrior;
    EXPECT_FALSE(wand.CanUse());
    EXPECT_TRUE(wand.CanAbandon());
}

TEST_F(Items, EquipmentDefaultPictureBySlotAndCareer) {
    // Career matters for slot 0 alone, where 0 and 10 share the sword. The other slots have one
    // picture each, whatever the career says.
    struct Case {
        const char* type;
        const char* career;
        const char* path;
    } cases[] = {{"0", "0", "Image/Default/Sword"},  {"0", "10", "Image/Default/Sword"}, {"0", "20", "Image/Default/Arch"},
                 {"0", "30", "Image/Default/Wand"},  {"0", "40", "Image/Default/Glove"}, {"0", "50", "Image/Default/Dagger"},
                 {"0", "60", "Image/Default/Sickle"}, {"1", "10", "Image/Default/Armor"}, {"2", "0", "Image/Default/Shoes"},
                 {"3", "20", "Image/Default/Ring"}};
    for (const Case& c : cases) {
        // The icon name is one that no picture has, which sends the lookup to the default path.
        test::Build({{"Equipment", Table({EquipRow({{"id", "EQ1"}, {"icon", "NoSuchIcon"}, {"equipType", c.type},
                                                    {"career", c.career}})})}});
        ASSERT_FALSE(GlobalCtrl::m_contentError);
        EXPECT_EQ(GlobalCtrl::m_dicEquipment.at("EQ1")->GetSpritePath(), c.path) << c.type << "/" << c.career;
    }
}

// ---- Potions -----------------------------------------------------------------------------

TEST_F(Items, DrugDescriptionAndInterface) {
    // DR1 is marked for synthesis and gets the tag line in front of its text. DR2 is not, so its
    // description is the bare text.
    test::Build({{"Drug", Table({DrugRow({{"id", "DR1"}, {"canSynthesis", "1"}, {"price", "35"}, {"sortType", "4"},
                                          {"type", "1"}, {"description", "回复"}, {"descriptionTc", "回復"},
                                          {"descriptionEn", "Heals"}}),
                                 DrugRow({{"id", "DR2"}, {"description", "x"}, {"descriptionEn", "y"}})})}});
    ASSERT_FALSE(GlobalCtrl::m_contentError) << GlobalCtrl::m_contentError->what();
    const Drug& d = *GlobalCtrl::m_dicDrug.at("DR1");
    Lang(0);
    EXPECT_EQ(d.GetDescription(), "[合成材料]\n回复");
    Lang(1);
    EXPECT_EQ(d.GetDescription(), "[合成材料]\n回復");
    Lang(2);
    EXPECT_EQ(d.GetDescription(), "[Synthesis Material]\nHeals");
    // The language is still 2 here, so this is the English column.
    EXPECT_EQ(GlobalCtrl::m_dicDrug.at("DR2")->GetDescription(), "y");
    // 35 * 0.8 = 28, a whole number, so truncation plays no part.
    EXPECT_EQ(d.GetPrice(0.8f), 28);
    EXPECT_EQ(d.GetSortType(), 4);
    EXPECT_EQ(d.GetTypeInt(), 1);
    EXPECT_TRUE(d.CanUse());
    EXPECT_EQ(d.GetSpritePath(), "Image/Default/Potion");
}

TEST_F(Items, DrugReadsElementKeysByIndex) {
    // Both ends of the numbered keys are used, 1 and 5, to catch an index that is off by one in
    // the four arrays. The duration is there because the row also has a timed recovery.
    test::Build({{"Drug", Table({DrugRow({{"id", "DR1"}, {"master1", "1"}, {"masterLimit1", "10"}, {"immune5", "2"},
                                          {"immuneLimit5", "20"}, {"duration", "3"}, {"hpRecovery", "1"}})})}});
    ASSERT_FALSE(GlobalCtrl::m_contentError) << GlobalCtrl::m_contentError->what();
    const Drug& d = *GlobalCtrl::m_dicDrug.at("DR1");
    EXPECT_EQ(d.m_master[0], 1);
    EXPECT_EQ(d.m_masterLimit[0], 10);
    EXPECT_EQ(d.m_immune[4], 2);
    EXPECT_EQ(d.m_immuneLimit[4], 20);
    // A timed recovery with no duration would heal without bound.
    test::Build({{"Drug", Table({DrugRow({{"id", "DR1"}, {"duration", "0"}, {"hpRecovery", "50"}})})}});
    // The error names duration and not hpRecovery, since the duration is the cell that has to
    // change.
    ExpectError("Drug", "DR1", "duration", "above 0");
}

TEST_F(Items, DrugUseOnTheHero) {
    // Three potions for three paths: DR1 has timed effects, DR2 adds a share of the HP limit to a
    // flat amount, and DR3 with type 1 makes permanent changes that have caps.
    test::Build({{"Drug", Table({DrugRow({{"id", "DR1"}, {"duration", "10"}, {"hpRecovery", "1"}, {"mpRecovery", "40"},
                                          {"attackVal", "0.3"}}),
                                 DrugRow({{"id", "DR2"}, {"duration", "4"}, {"hpRecovery", "20"},
                                          {"hpRecoveryPercent", "0.5"}}),
                                 DrugRow({{"id", "DR3"}, {"type", "1"}, {"hpLimit", "50"}, {"hpLimitLimit", "500"},
                                          {"master2", "5"}, {"masterLimit2", "3"}, {"immune2", "5"},
                                          {"immuneLimit2", "12"}, {"exp", "7"}, {"expLevelLimit", "5"}})})}});
    ASSERT_FALSE(GlobalCtrl::m_contentError) << GlobalCtrl::m_contentError->what();
    const Drug& timed = *GlobalCtrl::m_dicDrug.at("DR1");
    const Drug& percent = *GlobalCtrl::m_dicDrug.at("DR2");
    const Drug& forever = *GlobalCtrl::m_dicDrug.at("DR3");
    // Effects and titles are static hero state. An effect still running or a title left by another
    // test would change the numbers below.
    Player::m_drugState.Clear();
    Player::m_listTitle.clear();

    timed.ExecuteUse();  // "hpRecovery" exactly 1 starts no HP effect
    EXPECT_FLOAT_EQ(Player::m_drugState.m_hpRecoveryLeftTime, 0);
    // The total is spread over the duration: 40 / 10 = 4. The attack bonus below is stored as
    // written and not divided.
    EXPECT_FLOAT_EQ(Player::m_drugState.m_mpRecovery, 4);
    EXPECT_FLOAT_EQ(Player::m_drugState.m_mpRecoveryLeftTime, 10);
    EXPECT_FLOAT_EQ(Player::m_drugState.m_attackVal, 0.3f);
    // DR1 has no defence value, so using it must not start that timer.
    EXPECT_FLOAT_EQ(Player::m_drugState.m_defenceLeftTime, 0);
    percent.ExecuteUse();
    // Flat part plus half the HP limit, divided by the duration of 4. With a limit of 100 this
    // would be (20 + 50) / 4 = 17.5. The limit is asked for here too, so the check holds for any
    // hero.
    EXPECT_FLOAT_EQ(Player::m_drugState.m_hpRecovery, (20 + Player::GetHPLimit(true) * 0.5f) / 4);
    EXPECT_FLOAT_EQ(Player::m_drugState.m_mpRecovery, 4);  // the running MP effect stays
    Player::m_listTitle = {"GT1011"};  // timed recovery works 1.5 times as strongly
    percent.ExecuteUse();
    // The same potion used again replaces the running HP effect and does not add to it; otherwise
    // the rate would be higher than 1.5 times the first one.
    EXPECT_FLOAT_EQ(Player::m_drugState.m_hpRecovery, (20 + Player::GetHPLimit(true) * 0.5f) / 4 * 1.5f);
    Player::m_listTitle.clear();
    Player::m_drugState.Clear();

    // Permanent gains stop at their caps; experience only below the level limit.
    NPCInfo savedInfo = Player::m_info;
    // The hero and the experience curve are shared with other tests, so everything changed below
    // is saved first. The checks up to the restore are EXPECTs, so a failing one does not skip it.
    float savedMaster = Player::m_master[1];
    int savedExp = Player::m_exp, savedCurve = GameValue::m_exp[3];
    // Entry 3 belongs to level 4, as the curve is indexed from 0.
    GameValue::m_exp[3] = 1000000;  // no level-up in the way
    Player::m_info.m_level = 4;
    // 490 + 50 would be 540, so the gain has to be cut at the cap of 500.
    Player::m_info.m_hpLimit = 490;
    Player::m_info.m_immune[1] = 12;
    // 1 + 5 would be 6, above the cap of 3.
    Player::m_master[1] = 1;
    Player::m_exp = 0;
    forever.ExecuteUse();
    EXPECT_DOUBLE_EQ(Player::m_info.m_hpLimit, 500);   // 10 below the cap with a gain of 50
    EXPECT_FLOAT_EQ(Player::m_master[1], 3);
    EXPECT_FLOAT_EQ(Player::m_info.m_immune[1], 12);   // already at the cap
    EXPECT_EQ(Player::m_exp, 7);
    // A second use at the caps: the HP limit stays, while experience has no cap of its own and
    // goes from 7 to 14.
    forever.ExecuteUse();
    EXPECT_DOUBLE_EQ(Player::m_info.m_hpLimit, 500);  // a value at its cap is left alone
    EXPECT_EQ(Player::m_exp, 14);
    // The limit in the row is 5, and it is exclusive: level 4 still gained experience, level 5
    // does not.
    Player::m_info.m_level = 5;
    forever.ExecuteUse();
    EXPECT_EQ(Player::m_exp, 14);  // level 5 has reached the limit
    // Put back by hand, since the fixture's TearDown restores the language alone.
    Player::m_info = savedInfo;
    Player::m_master[1] = savedMaster;
    Player::m_exp = savedExp;
    GameValue::m_exp[3] = savedCurve;
}

TEST_F(Items, DrugSynthesisPairsAndDraws) {
    // One recipe row: two potion ids, then the results with their weights.
    auto syn = [](const char* a, const char* b, const char* result) {
        return Row({"drugID1", "drugID2", "result"}, {{"drugID1", a}, {"drugID2", b}, {"result", result}});
    };
    std::string drugs = Table({DrugRow({{"id", "DRA"}}), DrugRow({{"id", "DRB"}}), DrugRow({{"id", "DRC"}}),
                               DrugRow({{"id", "DRD"}})});
    // Results are parted by ';' and each one is "id/weight". The rows also hold a pair in both
    // orders, a result that is not a potion, a weight of 0 and broken entries. All of these must
    // load, as they are dealt with at the draw.
    test::Build({{"Drug", drugs},
                 {"DrugSynthesis", Table({syn("DRA", "DRB", "DRC/60;DRD/40"), syn("DRC", "DRD", "DRA/1"),
                                          syn("DRD", "DRC", "DRB/1"), syn("DRA", "DRA", "EQ1/5"),
                                          syn("DRB", "DRB", "DRC/0"), syn("DRC", "DRC", "DRD;DRA/x;DRB/2")})}});
    ASSERT_FALSE(GlobalCtrl::m_contentError) << GlobalCtrl::m_contentError->what();
    // For weights 60 and 40, a value of 0.59 falls within the first 60 of 100 and gives DRC, while
    // 0.6 lands exactly on the border and already belongs to DRD. In the last case just DRB/2 is
    // usable, so it wins whatever the value.
    struct Case {
        const char* a;
        const char* b;
        float v;
        const char* result;
    } cases[] = {
        {"DRA", "DRB", 0.59f, "DRC"}, {"DRA", "DRB", 0.6f, "DRD"},
        {"DRB", "DRA", 0.1f, "DRC"},   // the reversed pair finds the same recipe
        {"DRC", "DRD", 0.5f, "DRA"},   // rows for both orders: the order asked wins
        {"DRD", "DRC", 0.5f, "DRB"},
        {"DRA", "DRD", 0.5f, "DRA"},   // no recipe: the first potion back
        {"DRA", "DRA", 0.5f, "DRA"},   // the draw is no potion
        {"DRB", "DRB", 0.5f, "DRB"},   // zero total weight
        {"DRC", "DRC", 0.5f, "DRB"},   // malformed entries are skipped
    };
    for (const Case& c : cases) {
        // Fixes the random value for this one draw, so the result can be foretold.
        Player::m_listRandomVal = {c.v};
        EXPECT_EQ(Drug::GetSynthesisResult(c.a, c.b), c.result) << c.a << "+" << c.b << " " << c.v;
    }
    // The same pair in the same order twice is an error, unlike the two opposite orders above,
    // because the second row would leave no way to tell which recipe applies.
    test::Build({{"Drug", drugs}, {"DrugSynthesis", Table({syn("DRA", "DRB", "DRC/1"), syn("DRA", "DRB", "DRD/1")})}});
    ExpectError("DrugSynthesis", "", "drugID2", "duplicate potion pair");
}

// ---- Enhancement materials ---------------------------------------------------------------

TEST_F(Items, MaterialDescriptionStonesAndFit) {
    // EM1 is a weapon stone with a rarity limit, EM2 and EM4 are made from other stones, and EM3
    // has no type or recipe of its own.
    test::Build({{"EnhanceMaterial",
                  Table({MatRow({{"id", "EM1"}, {"type", "1"}, {"successRate", "45"}, {"rare", "1"}, {"enhanceRare", "3"},
                                 {"description", "磨"}, {"descriptionTc", "磨"}, {"descriptionEn", "Sharp"}}),
                         MatRow({{"id", "EM2"}, {"baseID", "EM1"}, {"baseNum", "3"}, {"changeWeaponAttribute", "1"},
                                 {"battleAttribute", "3"}}),
                         MatRow({{"id", "EM3"}}), MatRow({{"id", "EM4"}, {"baseID", "EM3"}, {"baseNum", "2"}})})}});
    ASSERT_FALSE(GlobalCtrl::m_contentError) << GlobalCtrl::m_contentError->what();
    const EnhanceMaterial& m = *GlobalCtrl::m_dicEnhanceMaterial.at("EM1");
    Lang(0);
    EXPECT_EQ(m.GetDescription(), "[武器强化]\n成功率  45%\n磨");
    Lang(1);
    EXPECT_EQ(m.GetDescription(), "[武器強化]\n成功率  45%\n磨");
    Lang(2);
    EXPECT_EQ(m.GetDescription(), "[Weapon Enhance]\nSuccess Rate  45%\nSharp");
    EXPECT_EQ(m.GetRareStr(), "★★");
    // A stone cannot be used directly, unlike a potion; what it fits is asked through
    // FitsEquipment.
    EXPECT_FALSE(m.CanUse());
    EXPECT_EQ(m.GetSortType(), 1);
    // The build fills this list with the stones that have a base, in table order, so EM1 and EM3
    // are not in it.
    ASSERT_EQ(UI_SynthesisStoneUI::m_listStone.size(), 2u);
    EXPECT_EQ(UI_SynthesisStoneUI::m_listStone[0]->m_id, "EM2");
    EXPECT_EQ(UI_SynthesisStoneUI::m_listStone[1]->m_id, "EM4");
    EXPECT_TRUE(GlobalCtrl::m_dicEnhanceMaterial.at("EM2")->m_changeWeaponAttribute);
    EXPECT_EQ(GlobalCtrl::m_dicEnhanceMaterial.at("EM2")->m_battleAttribute, BattleAttribute::Thunder);
    // Weapons only, up to rarity A.
    EXPECT_TRUE(m.FitsEquipment(EquipType::Weapon, ItemRare::A));
    // enhanceRare 3 includes rarity A and ends before S.
    EXPECT_FALSE(m.FitsEquipment(EquipType::Weapon, ItemRare::S));
    // The slot is tested on its own here: D is well within the rarity limit, but armour is not a
    // weapon.
    EXPECT_FALSE(m.FitsEquipment(EquipType::Armor, ItemRare::D));
    // EM3 was given no type and accepts a ring, so it is not bound to one slot as EM1 is.
    EXPECT_TRUE(GlobalCtrl::m_dicEnhanceMaterial.at("EM3")->FitsEquipment(EquipType::Rings, ItemRare::D));
    // Indexed by material type first and by language second, matching the two loops below.
    const char* types[][3] = {{"通用强化", "通用強化", "Universal Enhance"}, {"武器强化", "武器強化", "Weapon Enhance"},
                              {"护甲强化", "護甲強化", "Armor Enhance"},     {"鞋强化", "鞋強化", "Shoes Enhance"},
                              {"饰品强化", "飾品強化", "Ornament Enhance"}};
    // Made directly and not built from a table, as the type text depends on m_type and the
    // language alone.
    EnhanceMaterial probe;
    for (int t = 0; t < 5; ++t)
        for (int l = 0; l < 3; ++l) {
            probe.m_type = static_cast<MaterialType>(t);
            Lang(l);
            EXPECT_EQ(probe.GetTypeStr(), types[t][l]);
        }
}

// Values the game can play with are kept, with a warning naming the cell: a mod written
// for them still loads.
TEST_F(Items, ValuesThatPlayAreWarningsNotErrors) {
    // Each row holds one value outside its range. Compare the errors tested for equipType and
    // battleAttribute, which stop the build because those values are used as indexes.
    struct Case {
        const char* table;
        std::string row;  // the second row of the table; the first is a plain one
        const char* key;
        const char* reasonPart;
    } cases[] = {
        {"Equipment", EquipRow({{"id", "X2"}, {"rare", "5"}}), "rare", "outside 0..4"},
        {"Equipment", EquipRow({{"id", "X2"}, {"career", "15"}}), "career", "is not one of"},
        {"Equipment", EquipRow({{"id", "X2"}, {"specialEffect", "9"}}), "specialEffect", "outside 0..8"},
        {"Drug", DrugRow({{"id", "X2"}, {"type", "2"}}), "type", "outside 0..1"},
        {"EnhanceMaterial", MatRow({{"id", "X2"}, {"type", "5"}}), "type", "outside 0..4"},
        {"EnhanceMaterial", MatRow({{"id", "X2"}, {"enhanceRare", "-1"}}), "enhanceRare", "outside 0..4"},
        {"EnhanceMaterial", MatRow({{"id", "X2"}, {"baseID", "X1"}, {"baseNum", "0"}}), "baseNum", "no base"},
        {"SpecialItem", SIRow({{"id", "X2"}, {"type", "10"}}), "type", "outside 0..9"},
    };
    for (const Case& c : cases) {
        // The first row has to be made with the key list of the table under test. Wrapping the
        // literal in std::string compares the text; two plain pointers would compare addresses.
        std::string first = c.table == std::string("Equipment") ? EquipRow({{"id", "X1"}})
                            : c.table == std::string("Drug")    ? DrugRow({{"id", "X1"}, {"duration", "1"}})
                            : c.table == std::string("EnhanceMaterial") ? MatRow({{"id", "X1"}})
                                                                        : SIRow({{"id", "X1"}});
        test::Build({{c.table, Table({first, c.row})}});
        ASSERT_FALSE(GlobalCtrl::m_contentError) << c.table << "." << c.key << ": " << GlobalCtrl::m_contentError->what();
        // Row 1 is the second row, counted from 0, so the plain row must not be the one that is
        // named.
        const ContentError* w = testutil::FindWarning(c.table, 1, c.key);
        ASSERT_TRUE(w) << "no warning for " << c.table << "." << c.key;
        EXPECT_EQ(w->m_id, "X2");
        EXPECT_NE(w->m_reason.find(c.reasonPart), std::string::npos) << w->m_reason;
        // Exactly one warning: the plain first row and the other cells of X2 add none.
        EXPECT_EQ(GlobalCtrl::m_contentWarnings.size(), 1u) << c.table << "." << c.key;
        EXPECT_TRUE(GlobalCtrl::GetCommonItem("X2")) << "the row was built: " << c.table;
    }
    // The row goes on with the value as written.
    test::Build({{"Drug", Table({DrugRow({{"id", "X1"}, {"type", "2"}})})}});
    // The enum has no name for 2, hence the cast. The value is kept as read and not moved into the
    // range 0..1.
    EXPECT_EQ((int)GlobalCtrl::m_dicDrug.at("X1")->m_type, 2);
}

// The synthesis screen pages its list, so any number of recipes is listed without a word.
TEST_F(Items, EveryStoneWithARecipeIsListed) {
    // EM0 is the base for all the others and has no recipe, so it adds a row to the table but no
    // entry to the list.
    std::vector<std::string> rows{MatRow({{"id", "EM0"}})};
    for (int i = 1; i <= 26; ++i) rows.push_back(MatRow({{"id", "EM" + std::to_string(i)}, {"baseID", "EM0"}, {"baseNum", "2"}}));
    test::Build({{"EnhanceMaterial", Table(rows)}});
    ASSERT_FALSE(GlobalCtrl::m_contentError) << GlobalCtrl::m_contentError->what();
    ASSERT_EQ(UI_SynthesisStoneUI::m_listStone.size(), 26u);
    // Index 25 is the last of the 26 and holds EM26, so nothing was cut off and the order is that
    // of the table.
    EXPECT_EQ(UI_SynthesisStoneUI::m_listStone[25]->m_id, "EM26");
    EXPECT_TRUE(GlobalCtrl::m_contentWarnings.empty());
}

// ---- Special items -----------------------------------------------------------------------

TEST_F(Items, SpecialItemDescriptionsAndRules) {
    // Covers the tag in front of the text: with canEat set, type 6 is marked as food and type 0 as
    // usable, while the fish without canEat gets no tag. SI4 uses value 4, the highest that type 7
    // accepts.
    test::Build({{"SpecialItem",
                  Table({SIRow({{"id", "SI1"}, {"type", "6"}, {"canEat", "1"}, {"description", "香"}, {"descriptionTc", "香"},
                                {"descriptionEn", "Tasty"}, {"ingredient", "SI2/2@SI3"}}),
                         SIRow({{"id", "SI2"}, {"type", "0"}, {"canEat", "1"}, {"description", "羽"}, {"descriptionTc", "羽"},
                                {"descriptionEn", "Feather"}}),
                         SIRow({{"id", "SI3"}, {"type", "2"}, {"value", "3"}, {"description", "鱼"}, {"descriptionTc", "魚"},
                                {"descriptionEn", "Fish"}, {"price", "45"}}),
                         SIRow({{"id", "SI4"}, {"type", "7"}, {"value", "4"}, {"value2", "2"}, {"canEat", "1"}})})},
                 {"SpecialItemEC", Table({Row(test::ECKeys("itemID"), {{"itemID", "SI2"}, {"event", "EV1026"}}),
                                          Row(test::ECKeys("itemID"), {{"itemID", "SI2"}, {"else", "1"}, {"event", "EV1405"}})})}});
    ASSERT_FALSE(GlobalCtrl::m_contentError) << GlobalCtrl::m_contentError->what();
    const SpecialItem& food = *GlobalCtrl::m_dicSpecialItem.at("SI1");
    const SpecialItem& feather = *GlobalCtrl::m_dicSpecialItem.at("SI2");
    const SpecialItem& fish = *GlobalCtrl::m_dicSpecialItem.at("SI3");
    struct Case {
        int lang;
        const char* food;
        const char* feather;
        const char* fish;
    } cases[] = {{0, "[可食用]\n香", "[可使用]\n羽", "鱼"}, {1, "[可食用]\n香", "[可使用]\n羽", "魚"},
                 {2, "[Eatable]\nTasty", "[Usable]\nFeather", "Fish"}};
    for (const Case& c : cases) {
        Lang(c.lang);
        EXPECT_EQ(food.GetDescription(), c.food);
        EXPECT_EQ(feather.GetDescription(), c.feather);
        EXPECT_EQ(fish.GetDescription(), c.fish);
    }
    // Entries stay as text. "SI3" without a count is accepted here, whereas a material entry of a
    // piece of equipment must have one.
    EXPECT_EQ(food.m_listIngredient, (std::vector<std::string>{"SI2/2", "SI3"}));
    // 45 * 0.8 = 36.
    EXPECT_EQ(fish.GetPrice(0.8f), 36);
    // Type and sort order give the same number, as the item tables have no sortType column for
    // special items.
    EXPECT_EQ(fish.GetTypeInt(), 2);
    EXPECT_EQ(fish.GetSortType(), 2);
    // Both reactions of SI2 are attached in row order, the else branch second.
    ASSERT_EQ(feather.m_listEC.size(), 2u);
    EXPECT_EQ(feather.m_listEC[0].m_listEvent, (std::vector<std::string>{"EV1026"}));
    EXPECT_TRUE(feather.m_listEC[1].m_else);
    EXPECT_TRUE(food.CanUse());
    EXPECT_EQ(GlobalCtrl::m_dicSpecialItem.at("SI4")->m_value, 4);

    // One above the highest value that SI4 used. For type 7 the value picks a worn slot, so the
    // build stops instead of warning.
    test::Build({{"SpecialItem", Table({SIRow({{"id", "SI5"}, {"type", "7"}, {"value", "5"}})})}});
    ExpectError("SpecialItem", "SI5", "value", "0 to 4");
    // The count may be left out, but if there is a '/', a whole number must follow it.
    test::Build({{"SpecialItem", Table({SIRow({{"id", "SI5"}, {"ingredient", "SI1/two"}})})}});
    ExpectError("SpecialItem", "SI5", "ingredient", "is not an integer");
    // The owner SI6 is not in the item table. As with EquipmentEC, the error has no id and names
    // the owner column.
    test::Build({{"SpecialItem", Table({SIRow({{"id", "SI5"}})})},
                 {"SpecialItemEC", Table({Row(test::ECKeys("itemID"), {{"itemID", "SI6"}})})}});
    ExpectError("SpecialItemEC", "", "itemID", "SI6");
}

TEST_F(Items, RepairKitNeedsAWornPieceOfItsRarity) {
    // Value 1 selects the worn slot, and value2 sets the highest rarity the kit works on.
    test::Build({{"SpecialItem", Table({SIRow({{"id", "SI1"}, {"type", "7"}, {"value", "1"}, {"value2", "2"}})})}});
    ASSERT_FALSE(GlobalCtrl::m_contentError) << GlobalCtrl::m_contentError->what();
    const SpecialItem& kit = *GlobalCtrl::m_dicSpecialItem.at("SI1");
    EquipmentObject armour;
    armour.m_equip = std::make_shared<Equipment>();
    // Starts with nothing worn, whatever earlier tests left in the slots.
    Player::m_wearingEquip = {};
    EXPECT_FALSE(kit.CanUse());  // no armour worn
    // The slot holds a plain pointer to a local object, so it has to be emptied before this test
    // ends.
    Player::m_wearingEquip[1] = &armour;
    struct Case {
        // With value2 at 2, B is the last rarity that passes and A the first that does not.
        ItemRare rare;
        bool usable;
    } cases[] = {{ItemRare::D, true}, {ItemRare::B, true}, {ItemRare::A, false}, {ItemRare::S, false}};
    for (const Case& c : cases) {
        // Changed in place, with no new build: CanUse reads the rarity of the worn piece when it
        // is called.
        armour.m_equip->m_rare = c.rare;
        EXPECT_EQ(kit.CanUse(), c.usable) << (int)c.rare;
    }
    // Without this the slot would point at a destroyed object in later tests.
    Player::m_wearingEquip = {};
}

}  // namespace
