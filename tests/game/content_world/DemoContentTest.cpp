// The world tables of the demo content: they build, the ids the code names exist with
// their roles, and every reference between tables resolves.
#include <gtest/gtest.h>

#include <set>

#include "WorldFixture.h"
#include "engine/resources/Resources.h"
#include "game/content/GamePlace.h"
#include "game/content/GamePool.h"
#include "game/content/GameTips.h"
#include "game/content/Monster.h"
#include "game/content/NPC.h"
#include "game/content/NPCOption.h"
#include "game/content/Skill.h"
#include "game/content/GoodsItem.h"
#include "game/content/Summon.h"
#include "game/content/ModManager.h"
#include "game/story/GameEvent.h"

namespace {
using namespace world;

// Loads the shipped JSON tables into the static dictionaries and checks that ids, roles and
// references agree. BuildWorld parses the world tables and runs their InitAll methods, and the
// DemoWorld fixture does this before each of its tests. The last test instead goes through
// ReadTables and InitAllDictionaryThread, because drops, fish and events point into tables outside
// that group. Load records a failure for a missing table but returns an empty list, so the caller
// can go on. Many ids and counts are written out here, so a change to the data may need a matching
// change in these tests.
engine::JsonDocument Load(const std::string& name) {
    std::optional<std::string> text = engine::Resources::LoadText("Json/" + name);
    EXPECT_TRUE(text) << name;
    return Doc(text.value_or("[]"));
}

// Builds the world tables alone, in the loader's order.
void BuildWorld() {
    // All documents are assigned before the first InitAll runs, since the InitAll methods build
    // from these static members.
    GamePlace::m_jsonData = Load("GamePlace");
    NPC::m_jsonData = Load("NPC");
    NPC::m_jsonDataEC = Load("NPCEC");
    Monster::m_jsonData = Load("Monster");
    Monster::m_jsonDataEC = Load("MonsterEC");
    Summon::m_jsonData = Load("Summon");
    Skill::m_jsonData = Load("Skill");
    NPCOption::m_jsonData = Load("NPCOption");
    NPCOption::m_jsonDataEC = Load("NPCOptionEC");
    GameTips::m_jsonData = Load("GameTips");
    GamePool::m_jsonData = Load("Pool");
    // Any of these calls may throw a ContentError. The tables after the failing one are then not
    // built.
    GamePlace::InitAll();
    NPC::InitAll();
    Monster::InitAll();
    Summon::InitAll();
    Skill::InitAll();
    NPCOption::InitAll();
    GameTips::InitAll();
    GamePool::InitAll();
}

class DemoWorld : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on a
    // half-built world. The error text is passed on as the message.
    void SetUp() override {
        try {
            BuildWorld();
        } catch (const ContentError& e) {
            FAIL() << e.what();
        }
    }
};

std::vector<std::string> Split(const std::string& s, char c) { return GlobalCtrl::TranStringToList(s, c); }

// Reads the raw JSON again instead of the built objects, so each empty cell can be reported with
// its table, row and key.
TEST_F(DemoWorld, EveryTextIsFilledInAllThreeLanguages) {
    for (const char* table : {"Skill", "Summon", "Monster", "NPC", "NPCOption", "GamePlace", "GameTips"}) {
        engine::JsonDocument d = Load(table);
        for (size_t i = 0; i < d.Root().Size(); ++i)
            for (const auto& [key, value] : d.Root()[i].Members()) {
                std::string k(key);
                // These three keys hold the simplified text. The other two languages are
                // recognised by their endings below, so nameTc and nameEn count without being
                // listed.
                bool text = k == "name" || k == "description" || k == "unlockCondition";
                // The length check keeps a key that consists of the suffix alone from counting as
                // a translated text.
                for (const char* suffix : {"Tc", "En"})
                    if (k.size() > 2 && k.substr(k.size() - 2) == suffix) text = true;
                if (text) {
                    EXPECT_FALSE(value.Text().empty()) << table << " row " << i << " " << k;
                }
            }
    }
}

TEST_F(DemoWorld, NamedIdsHaveTheirRoles) {
    // Skills: all 54, the goddess's three are common, the avatar is single-player only.
    ASSERT_EQ(GlobalCtrl::m_dicSkill.size(), 54u);
    for (int i = 1001; i <= 1054; ++i) EXPECT_TRUE(GlobalCtrl::m_dicSkill.count("SK" + std::to_string(i))) << i;
    // These 12 common skills and the 42 career skills listed below account for all 54 ids, so a
    // new skill has to be added to one of the lists.
    for (const char* id : {"SK1001", "SK1002", "SK1003", "SK1004", "SK1013", "SK1018", "SK1021", "SK1024", "SK1025",
                           "SK1052", "SK1053", "SK1054"})
        EXPECT_TRUE(GlobalCtrl::m_dicSkill.at(id)->m_isCommon) << id;
    EXPECT_TRUE(GlobalCtrl::m_dicSkill.at("SK1013")->m_multiplayerForbid);
    struct Career {
        PlayerCareer career;
        std::vector<const char*> ids;
    } careers[] = {
        {PlayerCareer::Warrior, {"SK1005", "SK1006", "SK1010", "SK1014", "SK1016", "SK1027"}},
        {PlayerCareer::Archer, {"SK1007", "SK1008", "SK1009", "SK1012", "SK1022", "SK1023", "SK1029", "SK1030", "SK1032"}},
        {PlayerCareer::Mage, {"SK1011", "SK1015", "SK1017", "SK1019", "SK1020", "SK1026", "SK1028", "SK1031"}},
        {PlayerCareer::Summoner, {"SK1033", "SK1034", "SK1035", "SK1036", "SK1039", "SK1040", "SK1042"}},
        {PlayerCareer::Assassin, {"SK1037", "SK1044", "SK1045", "SK1046", "SK1047", "SK1048"}},
        {PlayerCareer::Poisoner, {"SK1038", "SK1041", "SK1043", "SK1049", "SK1050", "SK1051"}},
    };
    for (const auto& c : careers)
        for (const char* id : c.ids) {
            // at() throws for an unknown id, so a missing skill fails the test and is not added as
            // an empty entry.
            const Skill& s = *GlobalCtrl::m_dicSkill.at(id);
            EXPECT_FALSE(s.m_isCommon) << id;
            EXPECT_EQ(s.m_career, c.career) << id;
        }

    // Summons and their templates.
    const std::pair<const char*, const char*> summons[] = {
        {"SUM1001", "Death"}, {"SUM1002", "EarthSpirit1"}, {"SUM1003", "EarthSpirit2"}, {"SUM1004", "FireSpirit"},
        {"SUM1005", "IceSpirit"}};
    // The icon is compared as well as the id, so exchanging two rows of the table is noticed.
    for (const auto& [id, icon] : summons) EXPECT_EQ(GlobalCtrl::m_dicSummon.at(id)->m_iconID, icon);

    // Bosses named by titles, and the sons two monster kinds call.
    for (const char* id : {"MON1001", "MON1034", "MON1044", "MON1161"}) EXPECT_TRUE(GlobalCtrl::m_dicMonster.at(id)->m_isBoss) << id;
    EXPECT_EQ(GlobalCtrl::m_dicMonster.at("MON1001")->m_iconID, "Balrog");
    EXPECT_EQ(GlobalCtrl::m_dicMonster.at("MON1044")->m_iconID, "DeathAngel");
    EXPECT_EQ(GlobalCtrl::m_dicMonster.at("MON1161")->m_iconID, "PitLord");
    // For these monsters the test asks only that they exist and are not bosses.
    for (const char* id : {"MON1120", "MON1121", "MON1122", "MON1160"}) {
        const Monster& son = *GlobalCtrl::m_dicMonster.at(id);
        EXPECT_FALSE(son.m_isBoss) << id;
    }
    // These two kinds are searched for by icon because no id is fixed for them. One monster of
    // each is enough.
    bool turtle = false, predictor = false;
    for (const auto& [id, m] : GlobalCtrl::m_dicMonster) {
        turtle |= m->m_iconID == "MillenniumTurtle";
        predictor |= m->m_iconID == "DeathPredictor";
    }
    EXPECT_TRUE(turtle && predictor);
    // Counts dragons strictly above level 30. One at exactly 30 does not satisfy the check.
    int dragonsAbove30 = 0;
    for (const auto& [id, m] : GlobalCtrl::m_dicMonster)
        if (m->m_type == MonsterType::Dragon && m->m_info.m_level > 30) ++dragonsAbove30;
    EXPECT_GT(dragonsAbove30, 0);

    // NPCs: the goddess and the avatar live nowhere; the avatar's body is the Monkey King.
    EXPECT_TRUE(GlobalCtrl::m_dicNPC.at("NPC1028")->m_placeID.empty());
    EXPECT_EQ(GlobalCtrl::m_dicNPC.at("NPC1062")->m_iconID, "MonkeyKing");
    // Collects the careers found in GP1001. Several residents may share one, and the loop below
    // needs at least one for each of its twelve careers.
    std::set<NPCCareer> cityCareers;
    for (const auto& n : GlobalCtrl::m_dicPlace.at("GP1001")->m_listNPC) cityCareers.insert(n->m_career);
    for (NPCCareer c : {NPCCareer::Trader, NPCCareer::Cook, NPCCareer::Craftsman, NPCCareer::Chemist, NPCCareer::Doctor,
                        NPCCareer::AdventureManager, NPCCareer::Warrior, NPCCareer::Archer, NPCCareer::Mage,
                        NPCCareer::Summoner, NPCCareer::Assassin, NPCCareer::Poisoner})
        EXPECT_TRUE(cityCareers.count(c)) << (int)c;

    // Places.
    for (int i : {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1023})
        EXPECT_TRUE(GlobalCtrl::m_dicPlace.count("GP" + std::to_string(i))) << i;
    EXPECT_EQ(GlobalCtrl::m_dicPlace.at("GP1001")->m_type, PlaceType::City);
    EXPECT_EQ(GlobalCtrl::m_dicPlace.at("GP1002")->m_type, PlaceType::City);
    EXPECT_EQ(GlobalCtrl::m_dicPlace.at("GP1023")->m_type, PlaceType::Stronghold);
    EXPECT_FALSE(GlobalCtrl::m_listTips.empty());
}

// Follows the ids held by places to monsters, and checks the position names of NPCs. Along the way
// it gathers every monster that some place uses, which the later check on monsters outside the
// demon army relies on.
TEST_F(DemoWorld, ReferencesWithinTheWorldTablesResolve) {
    std::set<std::string> placed;
    for (const auto& [id, p] : GlobalCtrl::m_dicPlace) {
        EXPECT_EQ(p->m_sceneName, id);
        // Created anew for each place, so the same monster may appear in several places and in
        // different tiers of one place.
        std::set<std::string> tiers[4];
        for (const auto& entry : p->m_listMonster) {
            // The first part of an entry is the monster id and the third its tier, a number from 0
            // to 3.
            auto parts = Split(entry, '/');
            EXPECT_TRUE(GlobalCtrl::m_dicMonster.count(parts[0])) << id << " " << entry;
            int tier = std::stoi(parts[2]);
            // Has to stop the test on failure, because the tier is used as an index into the array
            // of four sets on the next line.
            ASSERT_TRUE(tier >= 0 && tier <= 3) << entry;
            // insert reports false in second when the id is already there, which marks a repeat
            // within one tier.
            EXPECT_TRUE(tiers[tier].insert(parts[0]).second) << id << ": " << parts[0] << " twice in one tier";
            placed.insert(parts[0]);
        }
        for (const auto& entry : p->m_listBoss) {
            auto parts = Split(entry, '/');
            EXPECT_TRUE(GlobalCtrl::m_dicMonster.count(parts[0])) << id << " " << entry;
            // In a boss entry the second part must start with the letter B, and there is no tier
            // to check.
            EXPECT_EQ(parts[1][0], 'B') << entry;
            placed.insert(parts[0]);
        }
        // NPCs stand only in cities, each on named points of the scene.
        if (p->m_type != PlaceType::City) {
            EXPECT_TRUE(p->m_listNPC.empty()) << id;
        }
        for (const auto& n : p->m_listNPC) {
            EXPECT_FALSE(n->m_listPosID.empty()) << n->m_id;
            for (const auto& pos : n->m_listPosID) {
                // The letter is checked before the rest is turned into a number: N12 becomes 12.
                ASSERT_EQ(pos[0], 'N') << n->m_id;
                int k = std::stoi(pos.substr(1));
                // GP1001 has points 1 to 20 and every other place 1 to 10, so N12 is accepted in
                // GP1001 alone.
                EXPECT_TRUE(k >= 1 && k <= (id == "GP1001" ? 20 : 10)) << n->m_id << " " << pos;
            }
        }
    }
    // Every monster outside the demon army can be met somewhere (the adventure title counts them).
    for (const auto& [id, m] : GlobalCtrl::m_dicMonster)
        if (!m->m_isDemon) {
            // Bosses count as well as ordinary monsters, since both loops above add to the same
            // set.
            EXPECT_TRUE(placed.count(id)) << id << " appears in no place";
        }

    // Every fellow kind has its NPC, so every summon kind is reachable.
    std::set<std::string> icons;
    for (const auto& [id, n] : GlobalCtrl::m_dicNPC) {
        // No two NPCs may use the same icon. The set is used again below to look for the required
        // kinds.
        EXPECT_TRUE(icons.insert(n->m_iconID).second) << "two NPCs share the body " << n->m_iconID;
    }
    for (const char* kind : {"Cruse", "Elizabeth", "Federico", "Gimli", "Joyce", "Json", "Kabuto", "Kerr", "Lambert",
                             "Lance", "Margo", "Orla", "Oswald", "Polly", "RoseMarie", "Salman", "Sasuke", "Saxon",
                             "Ulysses", "York"})
        EXPECT_TRUE(icons.count(kind)) << kind;
}

// Uses no fixture, because it builds all tables through the loading path of GlobalCtrl and not the
// world tables alone.
TEST(DemoContent, CrossTableReferencesResolveInTheFullBuild) {
    // The state and the stored error are static, so both are reset to make the checks after the
    // build speak for this build only.
    ModManager::m_state = 0;
    GlobalCtrl::m_contentError.reset();
    try {
        // ReadTables asks for each table by name through this function, which returns an empty
        // optional when the text cannot be loaded. Errors in this step arrive as exceptions.
        GlobalCtrl::ReadTables([](const std::string& name) { return engine::Resources::LoadText("Json/" + name); });
    } catch (const ContentError& e) {
        FAIL() << e.what();
    }
    GlobalCtrl::InitAllDictionaryThread();
    // The second step leaves its error in m_contentError, so the test has to look there after the
    // call.
    ASSERT_FALSE(GlobalCtrl::m_contentError) << GlobalCtrl::m_contentError->what();
    ASSERT_EQ(ModManager::m_state, 0);

    for (const auto& [id, m] : GlobalCtrl::m_dicMonster)
        for (const auto& [item, weight] : m->GetDicDrop({}))
            if (!item.empty()) {
                // An empty key in the drop table names no item, so it is skipped above and only
                // real ids are looked up.
                EXPECT_TRUE(GlobalCtrl::GetCommonItem(item)) << id << " drops unknown " << item;
            }
    for (const auto& [id, p] : GlobalCtrl::m_dicPool)
        for (GameSeason s : {GameSeason::Spring, GameSeason::Summer, GameSeason::Autumn, GameSeason::Winter}) {
            // Each pool needs fish in all four seasons. An empty list would also let the loop
            // below pass without checking anything.
            EXPECT_FALSE(p->GetListFish(s).empty()) << id;
            for (const auto& entry : p->GetListFish(s)) {
                auto fish = GlobalCtrl::m_dicSpecialItem.find(Split(entry, '/')[0]);
                // Stops the test before the iterator is dereferenced. Finding the id is not
                // enough, as the item must also be of the fish type.
                ASSERT_NE(fish, GlobalCtrl::m_dicSpecialItem.end()) << id << " " << entry;
                EXPECT_EQ(fish->second->m_type, SpecialItemType::Fish) << entry;
            }
        }
    // Shared by the three tables whose rows hold event conditions. The owner's id is used only in
    // the failure message.
    auto checkEvents = [](const std::string& owner, const std::vector<EventCondition>& list) {
        for (const auto& ec : list)
            for (const auto& ev : ec.m_listEvent) EXPECT_TRUE(GlobalCtrl::m_dicEvent.count(ev)) << owner << " names " << ev;
    };
    for (const auto& [id, m] : GlobalCtrl::m_dicMonster) checkEvents(id, m->m_listDeathEC);
    for (const auto& [id, n] : GlobalCtrl::m_dicNPC) checkEvents(id, n->m_listInteractEC);
    for (const auto& [id, o] : GlobalCtrl::m_dicNPCOption) checkEvents(id, o->m_listEC);
    // Places list their event ids directly, without conditions around them, so they are checked
    // here and not through the helper.
    for (const auto& [id, p] : GlobalCtrl::m_dicPlace)
        for (const auto& ev : p->m_listEvent) EXPECT_TRUE(GlobalCtrl::m_dicEvent.count(ev)) << id << " names " << ev;
}

}  // namespace
