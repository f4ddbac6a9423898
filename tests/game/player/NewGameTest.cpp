/*
 * Checks what a new game contains: gear and skill, drawn statistics, extras unlocked by the hero's
 * name, and the removal of what an earlier run left. Player's data is static, so several tests
 * first dirty it and then look at it after StartNewGame or Player::Init. Random statistics are
 * checked against ranges, or by using one seed twice. UnlockNames supplies the special names and
 * can take them from a file. The last tests cover Player::Clear, which keeps the run, and the text
 * labels.
 */
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "PlayerFixture.h"
#include "engine/resources/Json.h"
#include "game/player/SMAddition.h"

namespace {
const PlayerCareer kCareers[] = {PlayerCareer::Warrior,  PlayerCareer::Archer,   PlayerCareer::Mage,
                                 PlayerCareer::Summoner, PlayerCareer::Assassin, PlayerCareer::Poisoner};
const GameDifficulty kDifficulties[] = {GameDifficulty::VeryEasy, GameDifficulty::Easy, GameDifficulty::Normal,
                                        GameDifficulty::Hard, GameDifficulty::VeryHard};

// True for a whole number in the half-open range, so In(v, 10, 20) takes 10 to 19. The cast to int
// and back rejects a fraction such as 12.5.
bool In(float v, int lo, int hiExclusive) { return v >= lo && v < hiExclusive && v == (float)(int)v; }
}  // namespace

using NewGame = PlayerTest;

// Only the weapon, the armor and the skill in slot 1 depend on the career. The pieces in slots 2
// to 4 are the same for all six.
TEST_F(NewGame, StartingGearByCareer) {
    struct Case {
        PlayerCareer career;
        const char* weapon;
        const char* armor;
        const char* skill;
    };
    const Case cases[] = {
        {PlayerCareer::Warrior, "EQ1001", "EQ1028", ""},       {PlayerCareer::Archer, "EQ1010", "EQ1028", "SK1032"},
        {PlayerCareer::Mage, "EQ1018", "EQ1043", ""},          {PlayerCareer::Summoner, "EQ1088", "EQ1043", "SK1033"},
        {PlayerCareer::Assassin, "EQ1132", "EQ1028", "SK1037"}, {PlayerCareer::Poisoner, "EQ1133", "EQ1028", "SK1038"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((int)c.career);
        // Leave something behind from a previous run: the new game must clear it.
        Player::AddItemToBag("EQ2001", true);
        Player::AddItemToBag("SI1054", false);
        Player::m_listTitle = {"GT1011"};
        StartNewGame(c.career, GameDifficulty::Normal);
        EXPECT_EQ(fx::PieceID(Player::m_wearingEquip[0]), c.weapon);
        EXPECT_EQ(fx::PieceID(Player::m_wearingEquip[1]), c.armor);
        EXPECT_EQ(fx::PieceID(Player::m_wearingEquip[2]), "EQ1054");
        EXPECT_EQ(fx::PieceID(Player::m_wearingEquip[3]), "EQ1082");
        EXPECT_EQ(fx::PieceID(Player::m_wearingEquip[4]), "EQ1108");
        EXPECT_EQ(Player::m_wearingSkill[0], "");
        EXPECT_EQ(Player::m_wearingSkill[1], c.skill);
        for (int i = 0; i < 25; ++i) {
            EXPECT_EQ(Player::m_bagWeapon[i], nullptr);
            EXPECT_EQ(Player::m_bagSpecialItem[i], nullptr);
        }
        EXPECT_TRUE(Player::m_listTitle.empty());
        EXPECT_EQ(Player::m_day, -1);
        EXPECT_EQ(Player::m_careerLevel, CareerLevel::E);
        EXPECT_EQ(Player::GetStrength(), 100);
        EXPECT_EQ(Player::m_strengthLimit, 100);
        EXPECT_EQ(Player::GetMagicStone(), 0);
        // An assert, because begin() of an empty map must not be read.
        ASSERT_EQ(Player::m_dicStorageBox.size(), 3u);
        EXPECT_EQ(Player::m_dicStorageBox.begin()->first, "101");
    }
}

// Every career on every difficulty: money, lives and the drawn statistics, checked through
// the model's JSON dump where the dump carries them.
TEST_F(NewGame, StatsByCareerAndDifficulty) {
    for (GameDifficulty d : kDifficulties)
        for (PlayerCareer c : kCareers)
            for (bool plus : {false, true}) {
                SCOPED_TRACE(std::to_string((int)d) + "/" + std::to_string((int)c) + (plus ? " Plus" : ""));
                StartNewGame(c, d, plus);
                engine::JsonDocument doc = engine::JsonDocument::Parse(Player::DumpJson());
                ASSERT_TRUE(doc.IsValid());
                engine::JsonValue root = doc.Root();
                bool easy = d == GameDifficulty::VeryEasy;
                int money = easy ? 50000 : d == GameDifficulty::VeryHard ? 2000 : 1000;
                // The dump gives numbers as strings, so the expected amount is turned into text
                // too.
                EXPECT_EQ(root.Get("money").Str(), std::to_string(money));
                EXPECT_EQ(root.Get("life").Str(), plus ? "20" : "9");
                EXPECT_EQ(root.Get("level").Str(), "1");
                EXPECT_EQ(root.Get("hp").Str(), root.Get("hpLimit").Str());
                EXPECT_EQ(root.Get("mp").Str(), root.Get("mpLimit").Str());
                EXPECT_EQ(root.Get("wearingEquip")[2].Str(), "EQ1054");

                const NPCInfo& info = Player::m_info;
                EXPECT_EQ(info.m_hpLimit, easy ? 10000 : 200);
                EXPECT_EQ(info.m_mpLimit, easy ? 6000 : 100);
                EXPECT_EQ(info.m_hpRecovery, easy ? 5 : 1);
                EXPECT_EQ(info.m_mpRecovery, easy ? 4 : 1);
                EXPECT_TRUE(easy ? In(info.m_attackVal, 500, 600) : In(info.m_attackVal, 10, 20)) << info.m_attackVal;
                EXPECT_EQ(info.m_defenceVal, easy ? 40 : c == PlayerCareer::Warrior ? 8 : 4);
                // Very Easy gives each career 40 to 59. Elsewhere a career's strong stat lies in
                // 10 to 14 and the others in 5 to 9. These ranges do not overlap, so a mixed-up
                // career would show.
                auto primary = [&](float v, bool strong) {
                    return easy ? In(v, 40, 60) : strong ? In(v, 10, 15) : In(v, 5, 10);
                };
                EXPECT_TRUE(primary(Player::m_will, c == PlayerCareer::Warrior || c == PlayerCareer::Poisoner));
                EXPECT_TRUE(primary(Player::m_agility, c == PlayerCareer::Archer || c == PlayerCareer::Assassin));
                EXPECT_TRUE(primary(Player::m_intellect, c == PlayerCareer::Mage || c == PlayerCareer::Summoner));
                for (int i = 0; i < 5; ++i) {
                    EXPECT_TRUE(easy ? In(Player::m_master[i], 40, 60) : In(Player::m_master[i], 8, 12));
                    EXPECT_TRUE(easy ? In(info.m_immune[i], 40, 60) : In(info.m_immune[i], 8, 12));
                }
                // The Poisoner has a fixed 80 in place of the draw, on Very Easy as well.
                if (c == PlayerCareer::Poisoner) EXPECT_EQ(info.m_poisonResist, 80);
                else EXPECT_TRUE(easy ? In(info.m_poisonResist, 40, 60) : In(info.m_poisonResist, 5, 10));
                EXPECT_EQ(info.m_criticalRate, easy ? 3 : 1);
                EXPECT_EQ(info.m_criticalVal, easy ? 4 : 2);
                EXPECT_EQ(info.m_dodge, easy ? 5 : 2);
                // The difficulty's number picks the row of the table. Entry 1 of the attack
                // factors comes from column 3 of that row.
                EXPECT_EQ(Player::m_difficultFactor[0], GameValue::m_difficultyFactor[(int)d][0]);
                EXPECT_EQ(Player::m_difficultAttackFactor[1], GameValue::m_difficultyFactor[(int)d][3]);
            }
}

// The rich name must match as a whole: with two characters in front it gives only the usual 1000.
// The test name works with more text after it, and that text picks the extras: 3 changes nothing,
// 2 leaves out the skills, and the last two rows add gear.
TEST_F(NewGame, NamedExtrasFollowTheSetting) {
    struct Case {
        const char* name;
        GameDifficulty difficulty;
        int money;
        CareerLevel level;
        bool skills;     // career and common skills in the skill bag
        bool gear;       // the developer gear in the bags
        bool quickTest;
    };
    const Case cases[] = {
        {"晴川照影", GameDifficulty::Normal, 1000000, CareerLevel::E, false, false, false},
        {"我是晴川照影", GameDifficulty::Normal, 1000, CareerLevel::E, false, false, false},
        {"青竹问月夜", GameDifficulty::Normal, 10000, CareerLevel::A, true, false, false},
        {"青竹问月夜3", GameDifficulty::Normal, 10000, CareerLevel::A, true, false, false},
        {"青竹问月夜2", GameDifficulty::Normal, 10000, CareerLevel::A, false, false, false},
        {"青竹问月夜披甲", GameDifficulty::Hard, 10000, CareerLevel::S, true, true, false},
        {"青竹问月夜疾行", GameDifficulty::Hard, 10000, CareerLevel::S, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartNewGame(PlayerCareer::Warrior, c.difficulty, false, c.name);
        EXPECT_EQ(Player::GetMoney(), c.money);
        EXPECT_EQ(Player::m_careerLevel, c.level);
        EXPECT_EQ(Player::m_quickTest, c.quickTest);
        EXPECT_FALSE(Player::m_isCheat);
        // Warrior skills and the common one, in table order, each with 200 experience.
        EXPECT_EQ(Player::m_bagSkill[0], c.skills ? "SK1001" : "");
        EXPECT_EQ(Player::m_bagSkill[1], c.skills ? "SK1010" : "");
        EXPECT_EQ(Player::m_bagSkill[2], "");
        EXPECT_EQ(Player::m_dicSkillExp.count("SK1001"), c.skills ? 1u : 0u);
        if (c.gear) {
            // Weapons of any rarity, other kinds only at S, only the hero's career or none.
            EXPECT_EQ(fx::PieceID(Player::m_bagWeapon[0]), "EQ1001");
            EXPECT_EQ(fx::PieceID(Player::m_bagWeapon[1]), "EQ2001");
            // The bags fill from the front, so an empty slot after the last expected piece shows
            // that nothing else got through the filter.
            EXPECT_EQ(Player::m_bagWeapon[2], nullptr);
            EXPECT_EQ(Player::m_bagWeapon[0]->m_useNum, 150);
            EXPECT_EQ(fx::PieceID(Player::m_bagArmor[0]), "EQ2002");
            EXPECT_EQ(Player::m_bagArmor[1], nullptr);
            EXPECT_EQ(Player::m_bagShoes[0], nullptr);  // the S shoes are the Mage's
            EXPECT_EQ(Player::m_bagEnhanceMaterial[9], "EM1020");
            EXPECT_EQ(Player::m_bagEnhanceMaterial[12], "EM1015");
            EXPECT_EQ(Player::m_bagEnhanceMaterial[14], "EM1014");
            EXPECT_EQ(Player::m_bagEnhanceMaterial[19], "EM1013");
            EXPECT_EQ(Player::m_bagEnhanceMaterial[24], "EM1012");
            EXPECT_EQ(Player::m_bagDrug[2], "DR1032");
            ASSERT_NE(Player::m_bagSpecialItem[2], nullptr);
            EXPECT_EQ(Player::m_bagSpecialItem[2]->m_id, "SI1054");
            EXPECT_EQ(Player::m_bagSpecialItem[2]->GetNum(), 200);
            EXPECT_EQ(Player::m_bagSpecialItem[8]->m_id, "SI1092");
            EXPECT_EQ(Player::m_strengthLimit, c.quickTest ? 800 : 150);
            // Strength is filled up to the raised limit and not left at the usual 100.
            EXPECT_EQ(Player::GetStrength(), c.quickTest ? 800 : 150);
        } else {
            EXPECT_EQ(Player::m_bagWeapon[0], nullptr);
            EXPECT_EQ(Player::m_bagEnhanceMaterial[0], "");
        }
    }
    // The quick test's base limits and the fixed attack.
    EXPECT_EQ(Player::m_info.m_hpLimit, 10000);
    bool critical;
    EXPECT_EQ(Player::GetAttackVal(true, critical, false, false, true), 800000);
}

// The same seed before both starts gives both heroes the same draw, so the name is the only
// difference. On Very Easy it multiplies attack by 4, and on Normal it does nothing.
TEST_F(NewGame, StrongNameOnlyOnTheEasiestDifficulty) {
    for (GameDifficulty d : {GameDifficulty::VeryEasy, GameDifficulty::Normal}) {
        engine::Random::Seed(5);
        StartNewGame(PlayerCareer::Mage, d, false, "someone");
        float plain = Player::m_info.m_attackVal;
        engine::Random::Seed(5);
        StartNewGame(PlayerCareer::Mage, d, false, "石榴君");
        EXPECT_EQ(Player::m_info.m_attackVal, d == GameDifficulty::VeryEasy ? plain * 4 : plain);
    }
}

TEST_F(NewGame, UnlockNamesComeFromTheDataFolder) {
    namespace fs = std::filesystem;
    // The process id keeps test runs that overlap out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("zarn-unlocks-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The stream is a temporary, so the file is closed by the end of the statement and complete
    // when Load reads it. Each call replaces the old content.
    auto write = [&](const std::string& text) { std::ofstream(dir / UnlockNames::kFileName) << text; };

    // No file: the built-in list.
    EXPECT_EQ(UnlockNames::Load(dir.string()).richName, "晴川照影");

    write(R"({"richName": "rich", "testName": "", "strongName": ["x"], "extra": "x"})");
    UnlockNames names = UnlockNames::Load(dir.string());
    EXPECT_EQ(names.richName, "rich");
    EXPECT_EQ(names.testName, "");
    EXPECT_EQ(names.strongName, "石榴君");  // a list is not a name: the default stays
    // The count takes in the first Load too, so a missing file logs nothing.
    EXPECT_EQ(logs.size(), 2u);            // the bad value and the unknown key

    // A new game compares against the names given to Set, so this comes before StartNewGame. From
    // here on the built-in rich name is an ordinary one and gives 1000.
    UnlockNames::Set(names);
    StartNewGame(PlayerCareer::Warrior, GameDifficulty::Normal, false, "rich");
    EXPECT_EQ(Player::GetMoney(), 1000000);
    StartNewGame(PlayerCareer::Warrior, GameDifficulty::Normal, false, "晴川照影");
    EXPECT_EQ(Player::GetMoney(), 1000);
    // An empty test name unlocks nothing, not every name.
    StartNewGame(PlayerCareer::Warrior, GameDifficulty::Normal, false, "青竹问月夜");
    EXPECT_EQ(Player::m_careerLevel, CareerLevel::E);

    write("not json");
    // Text that is not JSON falls back to the built-in names, as a missing file does.
    EXPECT_EQ(UnlockNames::Load(dir.string()).testName, "青竹问月夜");
    fs::remove_all(dir);
}

// With stats and gear cleared only the two trail values are left, 10 + 10 = 20. The full path adds
// the title's 1000 and then raises the result to at least 100. So 20 becomes 100, but with the
// title it is 1020 and not 1100.
TEST_F(NewGame, HPLimitFloorOnlyOnTheFullPath) {
    StartNewGame(PlayerCareer::Warrior, GameDifficulty::Normal);
    Player::m_info.m_hpLimit = 0;
    Player::m_will = 0;
    Player::m_godTrailHP = Player::m_spouseTrailHP = 10;
    for (auto& eo : Player::m_wearingEquip) eo = nullptr;
    EXPECT_EQ(Player::GetHPLimit(false), 20);
    EXPECT_EQ(Player::GetHPLimit(true), 100);
    Player::m_listTitle = {"GT1011"};
    EXPECT_EQ(Player::GetHPLimit(true), 1020);
    EXPECT_EQ(Player::GetHPLimit(false), 20);
}

TEST_F(NewGame, SecondNewGameReusesTheBoxes) {
    StartNewGame(PlayerCareer::Warrior, GameDifficulty::Normal);
    std::vector<StorageBox*> boxes;
    for (auto& [key, box] : Player::m_dicStorageBox) boxes.push_back(box.get());
    // This reference is used again after the second start, which works only because the box object
    // survives it.
    StorageBox& box = *Player::m_dicStorageBox["102"];
    EquipmentObject* stored = EquipmentObject::GetOneID("EQ2001");
    box.m_bagWeapon[3] = stored;
    box.m_bagDrug[0] = "DR1001";
    box.m_bagSpecialItem[1] = BagItem::GetOne("SI1054", 4);

    StartNewGame(PlayerCareer::Archer, GameDifficulty::Hard);
    std::vector<StorageBox*> again;
    for (auto& [key, b] : Player::m_dicStorageBox) again.push_back(b.get());
    EXPECT_EQ(again, boxes);
    EXPECT_EQ(box.m_bagWeapon[3], nullptr);
    EXPECT_EQ(box.m_bagDrug[0], "");
    EXPECT_EQ(box.m_bagSpecialItem[1], nullptr);
    // Clearing the box hands the piece back to the pool and does not just drop the pointer.
    EXPECT_TRUE(stored->IsInPool());
}

// Init has to reset the run by itself, without the difficulty step. Some values do not return to
// zero: m_godTrailHP goes back to 10 and lives to 9.
TEST_F(NewGame, ClearsRunStateAndRuntimeData) {
    StartNewGame(PlayerCareer::Warrior, GameDifficulty::Normal);
    Player::m_isDying = true;
    Player::m_quickTest = true;
    Player::m_adsRewardNum = 3;
    Player::m_listRandomVal = {0.5f};
    Player::m_dicKillNum["MON1001"] = 4;
    Player::m_godTrailHP = 99;
    SMAddition::m_fireHP = 800;
    // The test and the dictionary share this NPC, so its reset can be read through npc.
    auto npc = std::make_shared<NPC>();
    npc->m_id = "NPC1028";
    npc->m_favor = 50;
    npc->m_weapon = EquipmentObject::GetOneID("EQ1001");
    GlobalCtrl::m_dicNPC["NPC1028"] = npc;
    // Kept apart because Init sets m_weapon to null, and the piece is still needed to see that it
    // went to the pool.
    EquipmentObject* given = npc->m_weapon;

    Player::Init(PlayerCareer::Mage);
    EXPECT_FALSE(Player::m_isDying);
    EXPECT_FALSE(Player::m_quickTest);
    EXPECT_EQ(Player::m_adsRewardNum, 0);
    EXPECT_TRUE(Player::m_listRandomVal.empty());
    EXPECT_TRUE(Player::m_dicKillNum.empty());
    EXPECT_EQ(Player::m_godTrailHP, 10);
    EXPECT_EQ(SMAddition::m_fireHP, 0);
    EXPECT_EQ(npc->m_favor, 0);
    EXPECT_EQ(npc->m_weapon, nullptr);
    EXPECT_TRUE(given->IsInPool());
    EXPECT_EQ(Player::GetLife(), 9);
}

// Clear drops skill effects, the place triggers, the enchant count and the critical flag. The drug
// time and m_listTriggerOnce must come through unchanged.
TEST_F(NewGame, PerPlaceClearKeepsTheRun) {
    StartNewGame(PlayerCareer::Warrior, GameDifficulty::Normal);
    Player::m_skillState.m_attackEnhanceTime = 5;
    Player::m_skillState.m_berserkerFactor = 3;
    Player::m_drugState.m_attackLeftTime = 5;
    Player::m_listTriggerPlaceOnce = {"TR1"};
    Player::m_listTriggerOnce = {"TR2"};
    Player::m_enchantAttackNum = 4;
    Player::m_hasCritical = true;
    Player::Clear();
    EXPECT_EQ(Player::m_skillState.m_attackEnhanceTime, 0);
    // Factors go back to 1, because 0 would wipe out whatever they multiply.
    EXPECT_EQ(Player::m_skillState.m_berserkerFactor, 1);
    EXPECT_EQ(Player::m_skillState.m_magicMasterSkillFactor, 1);
    EXPECT_EQ(Player::m_drugState.m_attackLeftTime, 5);
    EXPECT_TRUE(Player::m_listTriggerPlaceOnce.empty());
    EXPECT_EQ(Player::m_listTriggerOnce.size(), 1u);
    EXPECT_EQ(Player::m_enchantAttackNum, 0);
    EXPECT_FALSE(Player::m_hasCritical);
}

// In GetDifficultyStr a true second argument hides the Plus mark even when the third is true.
// Difficulty names stay Chinese under English, while career names follow the language unless their
// second argument is true. A number outside the enum gives "error" for a difficulty and an empty
// text for a career.
TEST_F(NewGame, Labels) {
    EXPECT_EQ(Player::GetDifficultyStr(GameDifficulty::VeryHard, true, true), "地狱");
    EXPECT_EQ(Player::GetDifficultyStr(GameDifficulty::VeryHard, false, true), "地狱Plus");
    EXPECT_EQ(Player::GetDifficultyStr(GameDifficulty::VeryEasy, false, false), "龙傲天");
    EXPECT_EQ(Player::GetDifficultyStr((GameDifficulty)9, false, false), "error");
    GlobalCtrl::m_language = Language::English;
    EXPECT_EQ(Player::GetDifficultyStr(GameDifficulty::Easy, false, false), "简单");
    EXPECT_EQ(Player::GetCareerStr(PlayerCareer::Summoner, false), "Summoner");
    EXPECT_EQ(Player::GetCareerStr(PlayerCareer::Summoner, true), "召唤师");
    EXPECT_EQ(Player::GetCareerStr((PlayerCareer)70, false), "");
    Player::m_career = PlayerCareer::Mage;
    // The Auto and Manual texts take the career from m_career, so it is set first. They differ in
    // the rate, 30% of the MP limit against 40%.
    EXPECT_EQ(Player::GetCareerDescriptionAuto(),
              "Automatically aim at the nearest enemy. Convert 30% MP limitation to attack.");
    GlobalCtrl::m_language = Language::ChineseTc;
    EXPECT_EQ(Player::GetCareerStr(PlayerCareer::Mage, false), "魔法師");
    EXPECT_EQ(Player::GetCareerDescriptionManual(), "手動瞄準敵人，將魔力上限的40%轉為攻擊力。");
    // A language number without texts gives an empty string and does not fall back to another
    // language.
    GlobalCtrl::m_language = (Language)5;
    EXPECT_EQ(Player::GetCareerDescription(PlayerCareer::Mage), "");
    EXPECT_EQ(Player::GetSpritePath(PlayerCareer::Assassin), "Image/PlayerCG/Assassin");
    EXPECT_EQ(Player::GetSpritePath((PlayerCareer)0), "Image/PlayerCG/");
}
