// Saves and loads that are refused, each with the tip the player sees (or none), and
// the preview slots.
#include <string>

#include "HandBuilt.h"
#include "engine/core/App.h"
#include "SavesFixture.h"
#include "game/player/StorageBox.h"

namespace {

// A file of one career with `version` in front and nothing else readable.
std::string VersionOnly(int version) {
    engine::BinaryWriter w;
    w.WriteInt32(version);
    return w.Take();
}

// Works in `dir` while alive and returns to the folder it came from when it goes, also
// when an assertion ends the test early.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::filesystem::path& dir) : m_old(std::filesystem::current_path()) {
        std::filesystem::current_path(dir);
    }
    ~WorkingFolder() {
        std::error_code ec;
        std::filesystem::current_path(m_old, ec);
    }
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    std::filesystem::path m_old;
};

}  // namespace

TEST_F(SavesTest, NewerVersionIsRefusedAndLeavesThePreferences) {
    handbuilt::Options o;
    o.version = SaveLoadManager::m_versionNo + 1;
    WriteBytes(PlayerCareer::Mage, handbuilt::Write(o).bytes);
    engine::Prefs::SetInt("money", 55);
    EXPECT_FALSE(SaveLoadManager::Load(PlayerCareer::Mage));
    EXPECT_EQ(LastTip(), "存档文件版本号为202402201，当前程序支持的最高版本号为202402200，无法加载存档");
    EXPECT_EQ(Player::GetMoney(), 55);
}

TEST_F(SavesTest, MissingFileTip) {
    EXPECT_FALSE(SaveLoadManager::Load(PlayerCareer::Summoner));
    EXPECT_EQ(LastTip(), "错误：文件路径" + PathOf(PlayerCareer::Summoner) + "不存在，无法加载存档");
}

TEST_F(SavesTest, PreviewSlots) {
    // Warrior: one version too old; Archer: the oldest accepted; Mage: empty file;
    // Summoner: one too new; Assassin: none; Poisoner: a current save.
    WriteBytes(PlayerCareer::Warrior, VersionOnly(202203239));
    handbuilt::Options oldest;
    oldest.version = 202203240;
    WriteBytes(PlayerCareer::Archer, handbuilt::Write(oldest).bytes);
    WriteBytes(PlayerCareer::Mage, "");
    WriteBytes(PlayerCareer::Summoner, VersionOnly(202402201));
    handbuilt::Options modded;
    modded.modState = 1;
    modded.modName = "星辰";
    WriteBytes(PlayerCareer::Poisoner, handbuilt::Write(modded).bytes);
    for (auto& slot : SaveLoadManager::m_saveInfo) slot.m_isEmpty = false;

    SaveLoadManager::RefreshAllSaveInfo();
    const auto& s = SaveLoadManager::m_saveInfo;
    EXPECT_TRUE(s[0].m_isEmpty);
    EXPECT_FALSE(s[1].m_isEmpty);
    EXPECT_EQ(s[1].m_name, "旧档");
    EXPECT_EQ(s[1].m_day, 12);
    EXPECT_EQ(s[1].m_modState, 0);
    EXPECT_FALSE(s[1].m_isPlus);
    EXPECT_TRUE(s[2].m_isEmpty);
    EXPECT_TRUE(s[3].m_isEmpty);
    EXPECT_TRUE(s[4].m_isEmpty);
    EXPECT_FALSE(s[5].m_isEmpty);
    EXPECT_EQ(s[5].m_difficulty, GameDifficulty::Hard);
    EXPECT_EQ(s[5].m_careerLevel, CareerLevel::C);
    EXPECT_TRUE(s[5].m_isPlus);
    EXPECT_EQ(s[5].m_modState, 1);
    EXPECT_EQ(s[5].m_modName, "星辰");

    auto& tips = GlobalCtrl::m_listCenterTipsWaiting;
    ASSERT_EQ(tips.size(), 3u);
    EXPECT_EQ(tips[0], "Warrior.dat存档文件版本号为202203239，与当前程序不兼容，无法加载存档");
    EXPECT_EQ(tips[1].rfind("SaveInfoError<Mage.dat>", 0), 0u) << tips[1];
    EXPECT_EQ(tips[2], "Summoner.dat存档文件版本号为202402201，与当前程序不兼容，无法加载存档");
}

TEST_F(SavesTest, CitySaveOutsideACityOnlyTips) {
    for (const char* place : {"GP1003", "GP1007"}) {  // a field, a stronghold
        SCOPED_TRACE(place);
        NewGame(PlayerCareer::Warrior, GameDifficulty::Normal, false, place);
        SaveLoadManager::Save(true);
        EXPECT_EQ(LastTip(), "错误：不能在副本里保存");
        EXPECT_FALSE(engine::FileExists(PathOf(PlayerCareer::Warrior)));
    }
    // An existing file stays as it was.
    NewGame(PlayerCareer::Warrior);
    SaveLoadManager::Save(true);
    std::string before = FileBytes(PlayerCareer::Warrior);
    EnterPlace("GP1003");
    Player::m_day += 10;
    SaveLoadManager::Save(true);
    EXPECT_EQ(FileBytes(PlayerCareer::Warrior), before);
}

TEST_F(SavesTest, NoSaveWhileDyingOrWithoutHero) {
    NewGame(PlayerCareer::Assassin);
    Player::m_dyingCount = 3;
    SaveLoadManager::Save(true);
    SaveLoadManager::Save(false);
    Player::m_dyingCount = 0;
    Player::m_playerCtrl.Reset(nullptr);
    SaveLoadManager::Save(false);
    EXPECT_FALSE(engine::FileExists(PathOf(PlayerCareer::Assassin)));
    EXPECT_EQ(TipCount(), 0u);
}

TEST_F(SavesTest, SaveFailureTips) {
    SaveLoadManager::SetFolder("/dev/null/saves");
    NewGame(PlayerCareer::Warrior);
    SaveLoadManager::Save(true);
    SaveLoadManager::WaitForSaves();  // written off the main thread; the failure tips then
    EXPECT_EQ(LastTip().rfind("Save failed<Warrior.dat>", 0), 0u) << LastTip();
    // No app, no data folder: nothing lands in the working folder.
    ASSERT_TRUE(engine::App::persistentDataPath().empty());
    WorkingFolder here(dir);  // back to the old one however the test ends
    SaveLoadManager::SetFolder("");
    SaveLoadManager::Save(true);
    EXPECT_EQ(LastTip(), "Save failed<Warrior.dat>no data folder");
    EXPECT_FALSE(engine::FileExists("Warrior.dat"));
}

TEST_F(SavesTest, CareerFileCopiedToAnotherSlot) {
    NewGame(PlayerCareer::Mage);
    Player::m_playerName = "法师";
    SaveLoadManager::Save(true);
    WriteBytes(PlayerCareer::Archer, FileBytes(PlayerCareer::Mage));
    SaveLoadManager::RefreshAllSaveInfo();
    EXPECT_EQ(SaveLoadManager::m_saveInfo[1].m_name, "法师");
    EXPECT_FALSE(SaveLoadManager::m_saveInfo[1].m_isEmpty);

    engine::Prefs::SetInt("money", 3);
    GlobalCtrl::m_listCenterTipsWaiting.clear();
    EXPECT_FALSE(SaveLoadManager::Load(PlayerCareer::Archer));
    EXPECT_EQ(TipCount(), 0u) << LastTip();
    EXPECT_EQ(Player::GetMoney(), 3);
    EXPECT_TRUE(SaveLoadManager::Load(PlayerCareer::Mage));
}

TEST_F(SavesTest, UnknownItemIdIsRefused) {
    struct Case {
        const char* what;
        void (*put)();
        const char* tip;
    };
    const Case cases[] = {
        {"potion in the bag", [] { Player::m_bagDrug[7] = "DR9999"; }, "存档数据不兼容，存在当前没有的ID<DR9999>"},
        {"potion in a box", [] { Player::m_dicStorageBox.at("103")->m_bagDrug[0] = "DR9998"; },
         "存档数据不兼容，存在当前没有的ID<DR9998>"},
        {"material", [] { Player::m_bagEnhanceMaterial[0] = "EM<9>"; },
         "存档数据不兼容，存在当前没有的ID<EM\xEF\xBC\x9C" "9\xEF\xBC\x9E>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewGame(PlayerCareer::Poisoner);
        c.put();
        SaveLoadManager::Save(true);
        engine::Prefs::SetInt("money", 7);
        EXPECT_FALSE(SaveLoadManager::Load(PlayerCareer::Poisoner));
        EXPECT_EQ(LastTip(), c.tip);
        EXPECT_EQ(Player::GetMoney(), 7);
    }
}

TEST_F(SavesTest, ModOfTheSaveMustMatch) {
    struct Case {
        int saveState;
        const char* saveMod;
        int gameState;
        const char* gameMod;
        bool loads;
        const char* tip;
    };
    const Case cases[] = {
        {1, "A", 1, "A", true, ""},
        {1, "A", 1, "B", false, "当前存档使用了Mod<A>，和当前游戏使用的Mod不同"},
        {1, "A", 0, "", false, "当前存档使用了Mod<A>，需要使用了相同Mod的游戏才能运行"},
        {1, "A", 3, "A", false, "当前存档使用了Mod<A>，需要使用了相同Mod的游戏才能运行"},
        {0, "", 1, "A", false, "当前存档为原版数据，无法用Mod运行"},
        {0, "", 0, "", true, ""},
        {3, "X", 2, "", true, ""},
        // A damaged name is quoted as valid text: each broken byte becomes U+FFFD.
        {1, "A\xFF\xC3", 0, "", false, "当前存档使用了Mod<A\xEF\xBF\xBD\xEF\xBF\xBD>，需要使用了相同Mod的游戏才能运行"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.saveState) + c.saveMod + "/" + std::to_string(c.gameState) + c.gameMod);
        handbuilt::Options o;
        o.modState = c.saveState;
        o.modName = c.saveMod;
        WriteBytes(PlayerCareer::Mage, handbuilt::Write(o).bytes);
        ModManager::m_state = c.gameState;
        ModManager::m_modName = c.gameMod;
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        EXPECT_EQ(SaveLoadManager::Load(PlayerCareer::Mage), c.loads);
        EXPECT_EQ(LastTip(), c.tip);
        EXPECT_EQ(ModManager::CheckSaveDataValid(c.saveState, c.saveMod), c.loads);
        EXPECT_EQ(SaveLoadManager::m_tmpInfo.m_modName, c.saveMod);
    }
}

// Damage the Part names: ids the tables lack, a repeated key, bytes after the end.
TEST_F(SavesTest, FormatErrorsEndInTheFormatTip) {
    struct Case {
        const char* what;
        handbuilt::Options o;
    };
    handbuilt::Options npc, place, trailing;
    npc.npcID = "NPC9999";
    place.placeID = "GP9999";
    trailing.withTrailingByte = true;
    const Case cases[] = {{"unknown NPC", npc}, {"unknown place", place}, {"trailing byte", trailing}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(PlayerCareer::Mage, handbuilt::Write(c.o).bytes);
        engine::Prefs::SetInt("life", 2);
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        EXPECT_FALSE(SaveLoadManager::Load(PlayerCareer::Mage));
        EXPECT_EQ(LastTip(), "存档格式不兼容");
        EXPECT_EQ(Player::GetLife(), 2);
    }
    // A duplicate map key.
    NewGame(PlayerCareer::Mage);
    Player::m_dicKillNum["MO1001"] = 1;
    Player::m_dicKillNum["MO1002"] = 2;
    std::string bytes = SaveLoadManager::WriteCareerFile(true);
    size_t at = bytes.find("MO1002");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 5] = '1';
    WriteBytes(PlayerCareer::Mage, bytes);
    EXPECT_FALSE(SaveLoadManager::Load(PlayerCareer::Mage));
    EXPECT_EQ(LastTip(), "存档格式不兼容");
}

TEST_F(SavesTest, RecordsTheFileCannotKeepAreRefused) {
    // Accepted missions and farm plots are saved by subsystems to come; until then a file
    // that holds some is refused, not read with them dropped.
    NewGame(PlayerCareer::Warrior);
    Player::m_listPurchaseID = {"HOUSE"};  // a marker just after the farm plots
    std::string bytes = SaveLoadManager::WriteCareerFile(true);
    size_t marker = bytes.find("\x05HOUSE");
    ASSERT_NE(marker, std::string::npos);
    // [farm count 0][purchase count 1][string]: set the farm count to 1.
    ASSERT_EQ(bytes.substr(marker - 8, 4), std::string(4, '\0'));
    bytes[marker - 8] = 1;
    WriteBytes(PlayerCareer::Warrior, bytes);
    EXPECT_FALSE(SaveLoadManager::Load(PlayerCareer::Warrior));
    EXPECT_EQ(LastTip(), "存档格式不兼容");
}
