// The whole content build: its failure rules, the worker and the demo content.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include <unistd.h>

#include "ContentFixture.h"
#include "engine/core/Files.h"
#include "engine/resources/Resources.h"
#include "game/content/Drug.h"
#include "game/content/EnhanceMaterial.h"
#include "game/content/Equipment.h"
#include "game/content/GamePlace.h"
#include "game/content/GameValue.h"
#include "game/content/ModManager.h"
#include "game/content/Monster.h"
#include "game/content/NPC.h"
#include "game/content/Skill.h"
#include "game/content/GoodsItem.h"
#include "game/content/Summon.h"
#include "game/story/Conversation.h"
#include "game/story/GameEvent.h"
#include "game/story/GameTitle.h"

namespace {

using test::Row;
using test::Table;

// The caller's cells go after the two defaults, so a test names just what it wants different, such
// as a price of "x". EquipmentKeys supplies the list of keys the row is made from.
std::string EquipRow(const std::string& id, test::Cells more = {}) {
    test::Cells cells{{"id", id}, {"material", ""}};
    cells.insert(cells.end(), more.begin(), more.end());
    return Row(test::EquipmentKeys(), cells);
}

std::string DrugRow(const std::string& id) { return Row(test::DrugKeys(), {{"id", id}}); }

// Works like EquipRow, with three preset cells and the key list of the SpecialItem table.
std::string SIRow(const std::string& id, test::Cells more = {}) {
    test::Cells cells{{"id", id}, {"ingredient", ""}, {"condition", ""}};
    cells.insert(cells.end(), more.begin(), more.end());
    return Row(test::SpecialItemKeys(), cells);
}

// The third of four rows repeats the first id. The build has to stop there, report the exact cell,
// and leave the Drug table after it untouched.
TEST(ContentBuild, DuplicateIdStopsTheBuildAndNamesTheCell) {
    // The state is static and outlives a test, so it is reset here; otherwise a 3 left by an
    // earlier failed build would satisfy the check below.
    ModManager::m_state = 0;
    test::Build({{"Equipment", Table({EquipRow("EQ1"), EquipRow("EQ2"), EquipRow("EQ1"), EquipRow("EQ3")})},
                 {"Drug", Table({DrugRow("DR1")})}});
    EXPECT_EQ(ModManager::m_state, 3);
    // The finish flag is raised after a failed build too. Code that waits on it must then look at
    // m_contentError to tell failure from success.
    EXPECT_TRUE(GlobalCtrl::m_finishInitJson.load(std::memory_order_acquire));
    ASSERT_TRUE(GlobalCtrl::m_contentError);
    const ContentError& e = *GlobalCtrl::m_contentError;
    EXPECT_EQ(e.m_table, "Equipment");
    // Rows count from zero: EQ1 is row 0, EQ2 row 1 and the repeated EQ1 row 2. The text of what()
    // uses the same number.
    EXPECT_EQ(e.m_row, 2);
    EXPECT_EQ(e.m_id, "EQ1");
    EXPECT_EQ(e.m_key, "id");
    EXPECT_EQ(e.m_reason, "duplicate id");
    EXPECT_NE(std::string(e.what()).find("row 2"), std::string::npos);
    // The failing table keeps the rows before the error; later tables were not built.
    EXPECT_EQ(GlobalCtrl::m_dicEquipment.size(), 2u);
    EXPECT_TRUE(GlobalCtrl::m_dicDrug.empty());
    // A good build leaves 10001 entries in this list, so an empty one shows that a failed build
    // does not reach a usable end state.
    EXPECT_TRUE(GlobalCtrl::m_listNumStr.empty());
}

TEST(ContentBuild, MissingKeyInALaterTable) {
    ModManager::m_state = 0;
    // The "<drop>" cell makes a row without that key, which is how SI2 comes to fail with "missing
    // key". SI1 before it is sound and stays in the dictionary, hence the size of 1 at the end.
    test::Build({{"Equipment", Table({EquipRow("EQ1")})},
                 {"Drug", Table({DrugRow("DR1")})},
                 {"SpecialItem", Table({SIRow("SI1"), SIRow("SI2", {{"value2", "<drop>"}})})}});
    EXPECT_EQ(ModManager::m_state, 3);
    EXPECT_TRUE(GlobalCtrl::m_finishInitJson.load(std::memory_order_acquire));
    ASSERT_TRUE(GlobalCtrl::m_contentError);
    EXPECT_EQ(GlobalCtrl::m_contentError->m_table, "SpecialItem");
    EXPECT_EQ(GlobalCtrl::m_contentError->m_row, 1);
    // The row's id is still reported although the fault lies in another key, so the author of the
    // table can find the row by name.
    EXPECT_EQ(GlobalCtrl::m_contentError->m_id, "SI2");
    EXPECT_EQ(GlobalCtrl::m_contentError->m_key, "value2");
    EXPECT_EQ(GlobalCtrl::m_contentError->m_reason, "missing key");
    EXPECT_EQ(GlobalCtrl::m_dicEquipment.size(), 1u);  // earlier tables are complete
    EXPECT_EQ(GlobalCtrl::m_dicDrug.size(), 1u);
    EXPECT_EQ(GlobalCtrl::m_dicSpecialItem.size(), 1u);
}

TEST(ContentBuild, OnlyTheFirstErrorIsKept) {
    test::Build({{"Equipment", Table({EquipRow("EQ1", {{"price", "x"}})})}});
    ASSERT_TRUE(GlobalCtrl::m_contentError);
    EXPECT_EQ(GlobalCtrl::m_contentError->m_key, "price");
    // A good rebuild clears it.
    test::Build({{"Equipment", Table({EquipRow("EQ1")})}});
    EXPECT_FALSE(GlobalCtrl::m_contentError);
    // The list runs from 0 to 10000 inclusive, which makes 10001 entries; the last one is what
    // GetNumStr(10000) returns in the worker test.
    EXPECT_EQ(GlobalCtrl::m_listNumStr.size(), 10001u);
}

TEST(ContentBuild, BrokenTableFilesAreLoadErrors) {
    struct Case {
        // No value stands for a table file that does not exist, as opposed to one with bad text.
        std::optional<std::string> text;
        const char* reasonPart;
    } cases[] = {{std::nullopt, "missing"}, {"[{\"id\":", "not valid JSON"}, {"{\"id\":\"EQ1\"}", "not an array"}};
    for (const Case& c : cases) {
        try {
            // ReadTables gets its text through this callback, so no files are needed. Tables other
            // than Pool read as an empty array, which is valid, so the error can come from Pool
            // alone.
            GlobalCtrl::ReadTables([&](const std::string& name) -> std::optional<std::string> {
                if (name == "Pool") return c.text;
                return std::string("[]");
            });
            // Reached only if ReadTables did not throw. FAIL also returns from the test, so the
            // cases after it are not tried.
            FAIL() << c.reasonPart;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.m_table, "Pool");
            // Only part of the reason is compared, which leaves the loader free to add detail
            // around it.
            EXPECT_NE(e.m_reason.find(c.reasonPart), std::string::npos) << e.m_reason;
        }
    }
}

TEST(ContentBuild, ALoaderNamesEveryTableOnce) {
    const auto& sources = GlobalCtrl::GetTableSources();
    // The count and the three positions below pin the order of the sources. Adding or moving a
    // table means updating them: index 29 is the thirtieth table, with three more after it.
    ASSERT_EQ(sources.size(), 33u);
    EXPECT_STREQ(sources.front().name, "Equipment");
    EXPECT_STREQ(sources[29].name, "GameValue");
    EXPECT_STREQ(sources.back().name, "GameEventCC");
    // Compares each pair once, 33 * 32 / 2 = 528 pairs. Names are compared as text and holders by
    // identity, since two sources with one holder would share a single table's data.
    for (size_t i = 0; i < sources.size(); ++i)
        for (size_t j = i + 1; j < sources.size(); ++j) {
            EXPECT_STRNE(sources[i].name, sources[j].name);
            EXPECT_NE(sources[i].holder, sources[j].holder);
        }
}

// Built-in tables in a folder of their own, for the loader's worker.
class BuiltInTables : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name and the process id keep the folders apart when tests run in parallel
        // processes.
        m_root = std::filesystem::temp_directory_path() /
                 ("zarn-build-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                  std::to_string(::getpid()));
        std::filesystem::create_directories(m_root / "Json");
        // Each source gets a valid empty table first, so a test has to write or remove only the
        // table it is about.
        for (const auto& s : GlobalCtrl::GetTableSources()) Write(s.name, "[]");
        // Must be read before SetRoot below, because TearDown puts this value back for the tests
        // that follow.
        m_oldRoot = engine::Resources::Root();
        // A flag left true by an earlier build would make WaitForFlag return at once, before this
        // test's worker is done.
        GlobalCtrl::m_finishInitJson.store(false);
        ModManager::m_state = 0;
        engine::Resources::SetRoot(m_root.string());
    }
    void TearDown() override {
        // Joined before the root changes and the folder goes, since a test that stopped at a
        // failed ASSERT can leave its worker running. Tests that have already joined come through
        // here again, so a second join must be harmless.
        GlobalCtrl::JoinInitThread();
        engine::Resources::SetRoot(m_oldRoot);
        std::filesystem::remove_all(m_root);
    }
    void Write(const std::string& table, const std::string& text) {
        engine::WriteFileAtomic((m_root / "Json" / (table + ".json")).string(), text);
    }
    static bool WaitForFlag() {
        // 12000 rounds of 5 ms give the worker at least 60 seconds. After that the result is false
        // and the test fails instead of hanging.
        for (int i = 0; i < 12000; ++i) {
            // The acquire load lets this thread see what was written before a release store of the
            // flag.
            if (GlobalCtrl::m_finishInitJson.load(std::memory_order_acquire)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    std::filesystem::path m_root;
    std::string m_oldRoot;
};

TEST_F(BuiltInTables, FirstStartBuildsOnTheWorker) {
    Write("Equipment", Table({EquipRow("EQ1"), EquipRow("EQ2")}));
    // With false the build runs on a worker thread, so the results may be read only after the flag
    // is up and the thread joined.
    GlobalCtrl::InitAllDictionary(false);
    ASSERT_TRUE(GlobalCtrl::m_threadInitJson);
    ASSERT_TRUE(WaitForFlag());
    GlobalCtrl::JoinInitThread();
    // Joining also clears the thread member, so a set member means there is a worker still to be
    // joined.
    EXPECT_FALSE(GlobalCtrl::m_threadInitJson);
    EXPECT_FALSE(GlobalCtrl::m_contentError);
    EXPECT_EQ(ModManager::m_state, 0);
    EXPECT_EQ(GlobalCtrl::m_dicEquipment.size(), 2u);
    EXPECT_EQ(GlobalCtrl::GetNumStr(10000), "10000");
}

TEST_F(BuiltInTables, WorkerErrorStillSetsTheFlag) {
    Write("Equipment", Table({EquipRow("EQ1"), EquipRow("EQ1")}));
    // The capture has to exist before the build starts, or the worker could log the error unseen.
    test::LogCapture log;
    GlobalCtrl::InitAllDictionary(false);
    ASSERT_TRUE(WaitForFlag());
    GlobalCtrl::JoinInitThread();
    EXPECT_EQ(ModManager::m_state, 3);
    ASSERT_TRUE(GlobalCtrl::m_contentError);
    EXPECT_EQ(GlobalCtrl::m_contentError->m_id, "EQ1");
    EXPECT_TRUE(log.Contains("duplicate id"));  // the broken cell is logged for the mod author
}

TEST_F(BuiltInTables, MissingBuiltInTableEndsTheBuildWithoutAWorker) {
    std::filesystem::remove(m_root / "Json" / "GameTips.json");
    // Although false asks for a worker, the missing file is found before one is started. The flag
    // and the error are therefore already set when the call returns, and the test need not wait.
    GlobalCtrl::InitAllDictionary(false);
    EXPECT_FALSE(GlobalCtrl::m_threadInitJson);
    EXPECT_TRUE(GlobalCtrl::m_finishInitJson.load(std::memory_order_acquire));
    EXPECT_EQ(ModManager::m_state, 3);
    ASSERT_TRUE(GlobalCtrl::m_contentError);
    EXPECT_EQ(GlobalCtrl::m_contentError->m_table, "GameTips");
}

TEST_F(BuiltInTables, RemovingAModRebuildsOnTheMainThread) {
    Write("Drug", Table({DrugRow("DR1")}));
    // With true the whole build runs inside this call, so the checks follow without a wait or a
    // join.
    GlobalCtrl::InitAllDictionary(true);
    EXPECT_FALSE(GlobalCtrl::m_threadInitJson);
    EXPECT_TRUE(GlobalCtrl::m_finishInitJson.load(std::memory_order_acquire));
    EXPECT_EQ(GlobalCtrl::m_dicDrug.size(), 1u);
    // A second rebuild replaces every definition.
    auto before = GlobalCtrl::m_dicDrug.at("DR1");
    GlobalCtrl::InitAllDictionary(true);
    // The same id now leads to a different object. A definition looked up before a rebuild is not
    // the one in the dictionary afterwards, so code must look it up again.
    EXPECT_NE(GlobalCtrl::m_dicDrug.at("DR1"), before);
}

// ---- The demo content ----------------------------------------------------------------------

class DemoContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() {}
    void SetUp() override {
        ModManager::m_state = 0;
        // Builds on the calling thread before each test, so the dictionaries are ready at once. It
        // reads from the current resource root, which is why BuiltInTables must restore the one it
        // replaced.
        GlobalCtrl::InitAllDictionary(true);
    }
};

TEST_F(DemoContent, BuildsWithNoError) {
    // The message after << is evaluated only when the assertion fails, so what() is not called on
    // an absent error.
    ASSERT_FALSE(GlobalCtrl::m_contentError) << GlobalCtrl::m_contentError->what();
    EXPECT_EQ(ModManager::m_state, 0);
    for (const auto& s : GlobalCtrl::GetTableSources())
        EXPECT_TRUE(s.holder->Root().IsArray()) << s.name;
}

// Both ends are included: "SI", 1001, 1010 gives ten ids. Numbers are not padded, and a start
// above the end gives an empty list.
std::vector<std::string> Range(const char* prefix, int from, int to) {
    std::vector<std::string> ids;
    for (int i = from; i <= to; ++i) ids.push_back(prefix + std::to_string(i));
    return ids;
}

// Every id the game's code names (the design's content list), in the table of its kind.
TEST_F(DemoContent, EveryNamedIdExists) {
    ASSERT_FALSE(GlobalCtrl::m_contentError) << GlobalCtrl::m_contentError->what();
    for (const char* id : {"EQ1001", "EQ1010", "EQ1018", "EQ1028", "EQ1043", "EQ1054", "EQ1082", "EQ1088", "EQ1108",
                           "EQ1132", "EQ1133"})
        EXPECT_TRUE(GlobalCtrl::m_dicEquipment.contains(id)) << id;
    EXPECT_TRUE(GlobalCtrl::m_dicDrug.contains("DR1032"));
    for (const char* id : {"EM1012", "EM1013", "EM1014", "EM1015", "EM1020"})
        EXPECT_TRUE(GlobalCtrl::m_dicEnhanceMaterial.contains(id)) << id;
    std::vector<std::string> special = Range("SI", 1001, 1010);
    for (const char* id : {"SI1054", "SI1084", "SI1085"}) special.push_back(id);
    for (const auto& id : Range("SI", 1087, 1092)) special.push_back(id);
    for (const auto& id : special) EXPECT_TRUE(GlobalCtrl::m_dicSpecialItem.contains(id)) << id;
    for (const auto& id : Range("SK", 1001, 1054)) EXPECT_TRUE(GlobalCtrl::m_dicSkill.contains(id)) << id;
    for (const auto& id : Range("SUM", 1001, 1005)) EXPECT_TRUE(GlobalCtrl::m_dicSummon.contains(id)) << id;
    for (const char* id : {"MON1001", "MON1034", "MON1044", "MON1120", "MON1121", "MON1122", "MON1160", "MON1161"})
        EXPECT_TRUE(GlobalCtrl::m_dicMonster.contains(id)) << id;
    for (const char* id : {"NPC1028", "NPC1062"}) EXPECT_TRUE(GlobalCtrl::m_dicNPC.contains(id)) << id;
    for (const char* id : {"GP1001", "GP1023"}) EXPECT_TRUE(GlobalCtrl::m_dicPlace.contains(id)) << id;
    for (const auto& id : Range("GT", 1001, 1024)) EXPECT_TRUE(GlobalCtrl::m_dicTitle.contains(id)) << id;
    // An ASSERT, because at() on the next line would throw if the place were absent.
    ASSERT_TRUE(GlobalCtrl::m_dicPlace.contains("GP1001"));
    EXPECT_EQ(GlobalCtrl::m_dicPlace.at("GP1001")->m_type, PlaceType::City);
}

TEST_F(DemoContent, StartingGearFitsItsSlots) {
    ASSERT_FALSE(GlobalCtrl::m_contentError) << GlobalCtrl::m_contentError->what();
    struct Case {
        const char* id;
        EquipType type;
        EquipCareer career;
    } cases[] = {
        {"EQ1001", EquipType::Weapon, EquipCareer::Warrior},  {"EQ1010", EquipType::Weapon, EquipCareer::Archer},
        {"EQ1018", EquipType::Weapon, EquipCareer::Mage},     {"EQ1088", EquipType::Weapon, EquipCareer::Summoner},
        {"EQ1132", EquipType::Weapon, EquipCareer::Assassin}, {"EQ1133", EquipType::Weapon, EquipCareer::Poisoner},
        {"EQ1028", EquipType::Armor, EquipCareer::None},      {"EQ1043", EquipType::Armor, EquipCareer::None},
        {"EQ1054", EquipType::Shoes, EquipCareer::None},      {"EQ1082", EquipType::Rings, EquipCareer::None},
        {"EQ1108", EquipType::Rings, EquipCareer::None},
    };
    for (const Case& c : cases) {
        // Stops the test at a missing id, since at() below would throw for it.
        ASSERT_TRUE(GlobalCtrl::m_dicEquipment.contains(c.id)) << c.id;
        const Equipment& e = *GlobalCtrl::m_dicEquipment.at(c.id);
        EXPECT_EQ(e.m_type, c.type) << c.id;
        EXPECT_EQ(e.m_career, c.career) << c.id;
    }
    // The developer start fills the bags with top-rarity armour, shoes and rings.
    for (EquipType t : {EquipType::Armor, EquipType::Shoes, EquipType::Rings}) {
        bool found = false;
        for (const auto& [id, e] : GlobalCtrl::m_dicEquipment) found |= e->m_type == t && e->m_rare == ItemRare::S;
        EXPECT_TRUE(found) << (int)t;
    }
    // Every career has a weapon of every rarity.
    for (int career : {10, 20, 30, 40, 50, 60})
        for (int rare = 0; rare <= 4; ++rare) {
            // Six careers times five rarities make 30 combinations, each needing at least one
            // weapon. The casts compare the enums' numeric values, so a new career or rarity must
            // be added to the loops by hand.
            bool found = false;
            for (const auto& [id, e] : GlobalCtrl::m_dicEquipment)
                found |= e->m_type == EquipType::Weapon && (int)e->m_career == career && (int)e->m_rare == rare;
            EXPECT_TRUE(found) << career << " " << rare;
        }
}

TEST_F(DemoContent, ItemRolesAndReferencesHold) {
    ASSERT_FALSE(GlobalCtrl::m_contentError) << GlobalCtrl::m_contentError->what();
    // An item reference may lead into any of these four tables; a skill id does not count as an
    // item.
    auto isItem = [](const std::string& id) {
        return GlobalCtrl::m_dicEquipment.contains(id) || GlobalCtrl::m_dicDrug.contains(id) ||
               GlobalCtrl::m_dicEnhanceMaterial.contains(id) || GlobalCtrl::m_dicSpecialItem.contains(id);
    };
    // Seeds and farm types run in step: i = 3 reads SI1004 and expects farm type 3. Renumbering
    // either side breaks the pairing.
    for (int i = 0; i < 5; ++i) {
        const SpecialItem& seed = *GlobalCtrl::m_dicSpecialItem.at("SI" + std::to_string(1001 + i));
        EXPECT_EQ(seed.m_type, SpecialItemType::Seed);
        EXPECT_EQ((int)seed.m_farmType, i);
        EXPECT_GT(seed.m_value, 0);
    }
    EXPECT_EQ(GlobalCtrl::m_dicSpecialItem.at("SI1085")->m_type, SpecialItemType::ReviveStone);
    EXPECT_EQ(GlobalCtrl::m_dicSpecialItem.at("SI1084")->m_type, SpecialItemType::EnchantedStone);
    EXPECT_EQ(GlobalCtrl::m_dicSpecialItem.at("SI1054")->m_type, SpecialItemType::Bait);
    // The stones run in step with the attributes but start at 1: EM1012 gives attribute 1 and
    // EM1015 gives 4.
    for (int i = 0; i < 4; ++i) {
        const EnhanceMaterial& stone = *GlobalCtrl::m_dicEnhanceMaterial.at("EM" + std::to_string(1012 + i));
        EXPECT_TRUE(stone.m_changeWeaponAttribute);
        EXPECT_EQ((int)stone.m_battleAttribute, i + 1);
    }
    // Forging materials, recipes, bindings and synthesis all name things that exist.
    for (const auto& [id, e] : GlobalCtrl::m_dicEquipment) {
        // An entry's id ends at the first slash, so "EM1012/3" is looked up as "EM1012". Without a
        // slash, find returns npos and substr keeps the whole text. What follows the slash is not
        // checked.
        for (const auto& m : e->m_listMaterial) EXPECT_TRUE(isItem(m.substr(0, m.find('/')))) << id << " " << m;
        if (!e->m_skillID.empty()) {
            EXPECT_TRUE(GlobalCtrl::m_dicSkill.contains(e->m_skillID)) << id;
        }
        for (const auto& ec : e->m_listPickEC)
            for (const auto& ev : ec.m_listEvent) EXPECT_TRUE(GlobalCtrl::m_dicEvent.contains(ev)) << id << " " << ev;
    }
    for (const auto& [id, s] : GlobalCtrl::m_dicSpecialItem) {
        for (const auto& m : s->m_listIngredient) EXPECT_TRUE(isItem(m.substr(0, m.find('/')))) << id << " " << m;
        for (const auto& ec : s->m_listEC)
            for (const auto& ev : ec.m_listEvent) EXPECT_TRUE(GlobalCtrl::m_dicEvent.contains(ev)) << id << " " << ev;
        // Repair items are exempt: they may be edible with no event list of their own.
        if (s->m_canEat && s->m_type != SpecialItemType::Repair) {
            EXPECT_FALSE(s->m_listEC.empty()) << id;  // eating it does something
        }
    }
    for (const auto& [id, m] : GlobalCtrl::m_dicEnhanceMaterial)
        if (!m->m_baseID.empty()) {
            EXPECT_TRUE(GlobalCtrl::m_dicEnhanceMaterial.contains(m->m_baseID)) << id;
        }
    bool zarnElixirMade = false;
    for (const auto& [pair, results] : Drug::m_dicDrugSynthesis)
        for (const auto& r : results) {
            std::string id = r.substr(0, r.find('/'));
            EXPECT_TRUE(GlobalCtrl::m_dicDrug.contains(id)) << pair << " " << r;
            // Collects over all recipes, so one that yields DR1032 is enough.
            zarnElixirMade |= id == "DR1032";
        }
    EXPECT_TRUE(zarnElixirMade);
    for (const auto& wave : GameValue::m_listBoss) {
        // Checked on its own because the loop below would pass an empty wave without a word.
        EXPECT_FALSE(wave.empty());
        for (const auto& id : wave) EXPECT_TRUE(GlobalCtrl::m_dicMonster.contains(id)) << id;
    }
    for (const std::string* id :
         {&GameValue::m_godTrailConvID, &GameValue::m_canyonSuccessConvID, &GameValue::m_canyonFailConvID})
        EXPECT_TRUE(GlobalCtrl::m_dicConversation.contains(*id)) << *id;
    // Each step must be strictly greater than the one before, so equal neighbours fail too. The
    // last pair compared is 98 against 97.
    for (int i = 1; i < 99; ++i) EXPECT_GT(GameValue::m_exp[i], GameValue::m_exp[i - 1]) << i;
    for (int i = 1; i < 5; ++i) EXPECT_GT(GameValue::m_adventureScore[i], GameValue::m_adventureScore[i - 1]);
    EXPECT_FLOAT_EQ(GameValue::m_difficultyFactor[(int)GameDifficulty::Normal][0], 1);
}

TEST_F(DemoContent, ItemIdsAreUniqueAcrossTheItemTables) {
    // A dictionary holds an id once, so a count of 2 means that two tables share it. Skills are
    // counted along with the four item tables.
    std::map<std::string, int> seen;
    for (const auto& [id, e] : GlobalCtrl::m_dicEquipment) ++seen[id];
    for (const auto& [id, e] : GlobalCtrl::m_dicDrug) ++seen[id];
    for (const auto& [id, e] : GlobalCtrl::m_dicEnhanceMaterial) ++seen[id];
    for (const auto& [id, e] : GlobalCtrl::m_dicSpecialItem) ++seen[id];
    for (const auto& [id, e] : GlobalCtrl::m_dicSkill) ++seen[id];
    for (const auto& [id, n] : seen) EXPECT_EQ(n, 1) << id;
}

TEST_F(DemoContent, EveryTextHasThreeLanguages) {
    auto check = [](const std::string& id, const TextInfo& t) {
        EXPECT_FALSE(t.m_str.empty()) << id;
        EXPECT_FALSE(t.m_strTc.empty()) << id;
        EXPECT_FALSE(t.m_strEn.empty()) << id;
    };
    // The comma joins both calls into one statement, so the loop runs name and description for
    // each entry without braces.
    for (const auto& [id, e] : GlobalCtrl::m_dicEquipment) check(id, e->m_name), check(id, e->m_description);
    for (const auto& [id, e] : GlobalCtrl::m_dicDrug) check(id, e->m_name), check(id, e->m_description);
    for (const auto& [id, e] : GlobalCtrl::m_dicEnhanceMaterial) check(id, e->m_name), check(id, e->m_description);
    for (const auto& [id, e] : GlobalCtrl::m_dicSpecialItem) check(id, e->m_name), check(id, e->m_description);
}

}  // namespace
