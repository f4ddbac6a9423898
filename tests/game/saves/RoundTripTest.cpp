// A game saved and loaded again is the same game: the file written after loading equals
// the one loaded, byte for byte, over a model filled in every row.
#include <cmath>
#include <cstring>
#include <string>

#include "LateGame.h"
#include "SavesFixture.h"
#include "game/player/StorageBox.h"

namespace {

struct CareerRun {
    PlayerCareer career;
    GameDifficulty difficulty;
    bool isPlus;
};

const CareerRun kRuns[] = {
    {PlayerCareer::Warrior, GameDifficulty::Normal, false}, {PlayerCareer::Archer, GameDifficulty::Easy, true},
    {PlayerCareer::Mage, GameDifficulty::Hard, false},      {PlayerCareer::Summoner, GameDifficulty::VeryHard, true},
    {PlayerCareer::Assassin, GameDifficulty::VeryEasy, false}, {PlayerCareer::Poisoner, GameDifficulty::Normal, true},
};

// Another run over the model, so that a field the loader leaves alone shows.
void Scramble(PlayerCareer loaded) {
    PlayerCareer other = loaded == PlayerCareer::Warrior ? PlayerCareer::Poisoner : PlayerCareer::Warrior;
    Player::m_playerName = "另一个";
    Player::Init(other);
    Player::SetDifficulty(GameDifficulty::Easy, false);
    Player::m_curPlace = GlobalCtrl::m_dicPlace.at("GP1003");
    Player::SetMoney(1);
    Player::SetLife(1);
    Player::m_petInfo = PetInfo{};
    Player::m_quickTest = true;
    Player::m_dyingCount = 0;
    CameraCtrl::m_cameraDis = 9;
    UI_LogUI::m_state = !UI_LogUI::m_state;
}

}  // namespace

TEST_F(SavesTest, NewGameOfEveryCareerRoundTrips) {
    for (const CareerRun& run : kRuns) {
        SCOPED_TRACE((int)run.career);
        for (bool isCity : {true, false}) {
            NewGame(run.career, run.difficulty, run.isPlus);
            hero->transform().SetPosition({3, 0.5f, -7});
            SaveLoadManager::Save(isCity);
            ASSERT_EQ(TipCount(), 0u) << LastTip();
            std::string saved = FileBytes(run.career);
            std::string dump = Player::DumpJson();
            Scramble(run.career);
            ASSERT_TRUE(SaveLoadManager::Load(run.career)) << LastTip();
            EXPECT_EQ(Player::DumpJson(), dump);
            EXPECT_TRUE(SaveLoadManager::WriteCareerFile(isCity) == saved) << "isCity " << isCity;
        }
    }
}

TEST_F(SavesTest, LateGameOfEveryCareerRoundTrips) {
    int seed = 0;
    for (const CareerRun& run : kRuns) {
        SCOPED_TRACE((int)run.career);
        NewGame(run.career, run.difficulty, run.isPlus);
        lategame::Fill(++seed);
        Player::m_dicStorageBox["农场"] = std::make_shared<StorageBox>();
        lategame::FillBox(*Player::m_dicStorageBox["农场"], 99);
        hero->transform().SetPosition({12.5f, 1, -30.25f});
        hero->transform().SetEulerAngles({0, 30, 0});
        SaveLoadManager::Save(true);
        ASSERT_EQ(TipCount(), 0u) << LastTip();
        std::string saved = FileBytes(run.career);
        std::string dump = Player::DumpJson();
        engine::Vector3 facing = hero->transform().forward();

        Scramble(run.career);
        ASSERT_TRUE(SaveLoadManager::Load(run.career)) << LastTip();
        EXPECT_EQ(Player::DumpJson(), dump);
        EXPECT_TRUE(SaveLoadManager::WriteCareerFile(true) == saved);
        // What is not rewritten from the model: the counters and where the hero stood.
        EXPECT_EQ(Player::GetMoney(), 8000000 + seed);
        EXPECT_EQ(Player::GetLife(), 5 + seed);
        EXPECT_EQ(Player::GetStrength(), 150 + seed);
        EXPECT_EQ(Player::GetMagicStone(), 90000 + seed);
        EXPECT_EQ(Player::m_tmpPos, (engine::Vector3{12.5f, 1, -30.25f}));
        EXPECT_EQ(Player::m_tmpForward, facing);
        EXPECT_EQ(Player::m_curPlace->m_id, "GP1001");
        EXPECT_EQ(Player::m_listLog.size(), 100u);
        EXPECT_EQ(Player::m_dicStorageBox.size(), 9u);
        EXPECT_EQ(Player::m_quickTest, seed % 2 == 0);
    }
}

// Saved away from a city (the goddess after a death): the hero is home, indoors, facing
// as it stood.
TEST_F(SavesTest, SaveOutsideACityStoresTheHome) {
    NewGame(PlayerCareer::Archer, GameDifficulty::Normal, false, "GP1003");
    hero->transform().SetPosition({40, 2, 40});
    hero->transform().SetEulerAngles({0, 90, 0});
    engine::Vector3 facing = hero->transform().forward();
    SaveLoadManager::Save(false);
    ASSERT_EQ(TipCount(), 0u) << LastTip();
    Scramble(PlayerCareer::Archer);
    ASSERT_TRUE(SaveLoadManager::Load(PlayerCareer::Archer));
    EXPECT_EQ(Player::m_curPlace->m_id, "GP1001");
    EXPECT_TRUE(Player::m_isIndoor);
    EXPECT_EQ(Player::m_tmpPos, (engine::Vector3{284.6f, -50, -167.55f}));
    EXPECT_EQ(Player::m_tmpForward, facing);
}

TEST_F(SavesTest, CameraFacingAndDistanceComeBackAtOnce) {
    NewGame(PlayerCareer::Mage);
    focus->transform().SetEulerAngles({0, 135, 0});
    engine::Vector3 facing = focus->transform().forward();
    CameraCtrl::m_cameraDis = 10.5f;
    SaveLoadManager::Save(true);
    focus->transform().SetEulerAngles({0, 0, 0});
    CameraCtrl::m_cameraDis = 15;
    ASSERT_TRUE(SaveLoadManager::Load(PlayerCareer::Mage));
    engine::Vector3 back = focus->transform().forward();
    EXPECT_NEAR(back.x, facing.x, 1e-5);
    EXPECT_NEAR(back.y, facing.y, 1e-5);
    EXPECT_NEAR(back.z, facing.z, 1e-5);
    EXPECT_EQ(CameraCtrl::m_cameraDis, 10.5f);
}

// Boxes the file does not name keep their contents; NPCs it does not name are cleared.
TEST_F(SavesTest, LoadKeepsUnnamedBoxesAndClearsEveryNPC) {
    NewGame(PlayerCareer::Warrior);
    SaveLoadManager::Save(true);
    auto box = std::make_shared<StorageBox>();
    box->m_bagDrug[0] = "DR1003";
    Player::m_dicStorageBox["999"] = box;
    for (auto& [id, npc] : GlobalCtrl::m_dicNPC) npc->m_favor = 50;
    ASSERT_TRUE(SaveLoadManager::Load(PlayerCareer::Warrior));
    EXPECT_EQ(Player::m_dicStorageBox.at("999")->m_bagDrug[0], "DR1003");
    for (auto& [id, npc] : GlobalCtrl::m_dicNPC) EXPECT_EQ(npc->m_favor, 0) << id;
}

// The two reserved int32 after the first modified-data flag are written as 0.
TEST_F(SavesTest, ReservedRowsAreZero) {
    NewGame(PlayerCareer::Warrior);
    Player::m_playerName = "ab";
    Player::m_listLog.clear();
    engine::BinaryWriter w;
    Player::WriteToBinary(w, true);
    // name (3), 2 int32, 4 floats, 4 int32, float64, lives, diary count, flag: 60 bytes.
    const std::string& b = w.bytes();
    ASSERT_GT(b.size(), 80u);
    EXPECT_EQ(b.substr(60, 4), std::string(4, '\0'));
    EXPECT_EQ(b.substr(68, 4), std::string(4, '\0'));
    int32_t money;
    std::memcpy(&money, b.data() + 64, 4);
    EXPECT_EQ(money, Player::GetMoney());
}

// Counters kept as stored preferences are on disk before the career file is replaced, even
// when the end-of-frame hand-over has not yet passed them to the writer.
TEST_F(SavesTest, ACareerSaveWaitsForTheStoredPreferences) {
    NewGame(PlayerCareer::Archer);
    const std::string prefs = dir + "/prefs.json";
    engine::Prefs::Open(prefs);
    engine::Prefs::SetInt("SaveTestMoney", 1);
    engine::Prefs::FlushIfDirty();
    engine::Prefs::SetInt("SaveTestMoney", 2);
    engine::Prefs::FlushIfDirty();  // within the hand-over gap: still only in memory
    SaveLoadManager::Save(true);
    SaveLoadManager::WaitForSaves();  // both files are written off the main thread
    ASSERT_EQ(TipCount(), 0u) << LastTip();
    auto text = engine::ReadFile(prefs);
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find("\"SaveTestMoney\": [\"i\", \"2\"]"), std::string::npos) << *text;
    engine::Prefs::Close();
}
