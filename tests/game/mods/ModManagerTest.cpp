// Finding mods, reading descriptors, loading and removing mods, mod pictures.
#include <sys/stat.h>

#include <optional>

#include "ModFixture.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/content/Drug.h"
#include "game/player/UnlockNames.h"
#include "game/story/GameEvent.h"

namespace {

using namespace modtest;

// ---- Discovery ------------------------------------------------------------------------

class ModDiscovery : public ModWorld {};

TEST_F(ModDiscovery, DataFolderFirstThenDownloadFoldersByName) {
    MakeMod(Data() / "ZarnMod", Descriptor("105", "Data Mod"));
    MakeMod(Downloads() / "b", Descriptor("106", "B"));
    MakeMod(Downloads() / "a", Descriptor("107", "A"));
    fs::create_directories(Downloads() / "c");  // no descriptor: not a mod
    WriteText(Downloads() / "d" / "DataInfo.json", "[{\"VersionNo\": 1");
    WriteText(Downloads() / "e.txt", "a file, not a folder");

    ModManager::InitListMod();
    const auto& list = ModManager::m_listModInfo;
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0]->m_name, "Data Mod");
    EXPECT_EQ(list[0]->m_path, (Data() / "ZarnMod").string() + "/");
    EXPECT_EQ(list[1]->m_name, "A");
    EXPECT_EQ(list[1]->m_path, (Downloads() / "a").string() + "/");
    EXPECT_EQ(list[1]->m_version, 107);
    EXPECT_EQ(list[2]->m_name, "B");
    // The last entry is folder d, whose descriptor is cut short. A broken mod stays in the list
    // with state 0, and its name field carries the failure message instead of a name, so the
    // player can see why it can't be used.
    EXPECT_EQ(list[3]->m_state, 0);
    EXPECT_EQ(list[3]->m_name.rfind("读取失败，请检查文件读取权限", 0), 0u) << list[3]->m_name;
    for (const auto& mi : list) EXPECT_EQ(mi->m_path.back(), '/');
    EXPECT_TRUE(ModManager::m_listModError.empty());

    // A second discovery starts over.
    fs::remove_all(Downloads() / "b");
    // Discovery has to clear the list before filling it. Without that the four old entries would
    // stay; after b is removed, the data mod, A and the broken d remain.
    ModManager::InitListMod();
    EXPECT_EQ(ModManager::m_listModInfo.size(), 3u);
}

TEST_F(ModDiscovery, MakesTheDownloadFolderWhenMissing) {
    // SetUp creates only the home folder, so this guards the premise: the folder seen afterwards
    // was made by InitListMod.
    ASSERT_FALSE(fs::exists(Downloads()));
    ModManager::InitListMod();
    EXPECT_TRUE(fs::is_directory(Downloads()));
    EXPECT_TRUE(ModManager::m_listModInfo.empty());
}

// A failure while listing is reported through m_listModError rather than thrown. The data folder
// is read first, so its mod is already in the list when the download folder fails, and it must
// stay there.
TEST_F(ModDiscovery, AFolderThatCannotBeListedEndsDiscoveryWithItsMessage) {
    MakeMod(Data() / "ZarnMod", Descriptor("107", "Data Mod"));
    // WriteText creates the parent Downloads folder and then puts a plain file at the ZarnMods
    // path. The directory can be neither iterated nor created, because the name is taken.
    WriteText(Downloads(), "ZarnMods is a file here");  // neither listable nor creatable
    LogCapture log;
    ModManager::InitListMod();
    ASSERT_EQ(ModManager::m_listModInfo.size(), 1u);  // what was found stays
    EXPECT_NE(ModManager::m_listModError.find("ZarnMods"), std::string::npos) << ModManager::m_listModError;
    EXPECT_TRUE(log.Contains("mod discovery stopped"));
}

// GetDownloadDir returns the base folder, without the ZarnMods part. The cases fix its order of
// sources: the last valid XDG_DOWNLOAD_DIR line of user-dirs.dirs, then an absolute path from the
// environment, then Downloads under HOME. A value in the file must be quoted and either absolute
// or start with $HOME as a whole word, so "$HOMEx" is ignored.
TEST_F(ModDiscovery, DownloadFolderFollowsUserDirs) {
    const std::string home = Home().string();
    const std::string abs = (m_root / "elsewhere").string();
    struct Case {
        std::optional<std::string> file;  // user-dirs.dirs
        std::optional<std::string> env;   // XDG_DOWNLOAD_DIR in the environment
        std::string expected;
    } cases[] = {
        {std::nullopt, std::nullopt, home + "/Downloads"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n", std::nullopt, home + "/Fetched"},
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desk\"\n  XDG_DOWNLOAD_DIR=\"$HOME/Spaced Name\"\n", std::nullopt,
         home + "/Spaced Name"},
        {"XDG_DOWNLOAD_DIR=\"" + abs + "\"\n", std::nullopt, abs},
        {"XDG_DOWNLOAD_DIR=\"$HOME/a\\\"b\"\n", std::nullopt, home + "/a\"b"},
        {"XDG_DOWNLOAD_DIR=\"$HOME/first\"\nXDG_DOWNLOAD_DIR=\"$HOME/second\"\n", std::nullopt, home + "/second"},
        // Forms the file may not hold are ignored.
        {"XDG_DOWNLOAD_DIR=relative/dir\nXDG_DOWNLOAD_DIR=\"relative\"\nXDG_DOWNLOAD_DIR=\"$HOMEx\"\n", std::nullopt,
         home + "/Downloads"},
        {"# XDG_DOWNLOAD_DIR=\"$HOME/commented\"\n", std::nullopt, home + "/Downloads"},
        // The environment counts when the file does not set it; the file wins otherwise.
        {std::nullopt, abs, abs},
        {"XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n", abs, home + "/Fetched"},
        {std::nullopt, "not/absolute", home + "/Downloads"},
    };
    for (const Case& c : cases) {
        // Cases share one home folder, so the previous file must go first. Otherwise a case
        // without a file would read the settings of the case before it. Removing a file that does
        // not exist is no error here.
        fs::remove(Home() / ".config/user-dirs.dirs");
        if (c.file) WriteText(Home() / ".config/user-dirs.dirs", *c.file);
        // The environment belongs to the process and outlasts the loop step, so each case either
        // sets the variable or clears it.
        if (c.env) ::setenv("XDG_DOWNLOAD_DIR", c.env->c_str(), 1);
        else ::unsetenv("XDG_DOWNLOAD_DIR");
        EXPECT_EQ(ModManager::GetDownloadDir(), c.expected) << c.file.value_or("-") << " / " << c.env.value_or("-");
    }
}

TEST_F(ModDiscovery, ConfigHomeAndHomeComeFromTheEnvironment) {
    // Two files with different answers: the one in .config must lose once XDG_CONFIG_HOME points
    // elsewhere. Only the place of the file changes; $HOME inside it still expands to HOME, not to
    // the config folder.
    WriteText(Home() / ".config/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/NotThis\"\n");
    WriteText(m_root / "cfg/user-dirs.dirs", "XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n");
    ::setenv("XDG_CONFIG_HOME", (m_root / "cfg").c_str(), 1);
    EXPECT_EQ(ModManager::GetDownloadDir(), Home().string() + "/Fetched");

    // The whole way: a mod dropped there is listed.
    MakeMod(Home() / "Fetched/ZarnMods/M", Descriptor("107", "Fetched Mod"));
    // Goes beyond the path lookup: InitListMod must add ZarnMods to the folder taken from the
    // settings and find the mod inside it.
    ModManager::InitListMod();
    ASSERT_EQ(ModManager::m_listModInfo.size(), 1u);
    EXPECT_EQ(ModManager::m_listModInfo[0]->m_name, "Fetched Mod");
}

// ---- Descriptors ----------------------------------------------------------------------

TEST_F(ModWorld, DescriptorRows) {
    // Descriptor problems are reported as this fixed text followed by a detail. The cases
    // therefore check the start of the message and, separately, a part of the detail.
    const std::string failure = "读取失败，请检查文件读取权限";
    // Rules held by the cases: the version may be a number or a text holding an integer, 202207180
    // is reported as 101, and with several rows the last one wins (105 then 107 gives 107). An
    // empty array is accepted with version 0 and no name, while an object in place of the array is
    // refused.
    struct Case {
        std::string text;
        int version;
        std::string name;  // for state 0: a part of the message after the failure text
        int state;
    } cases[] = {
        {Descriptor("202207180", "Old Tools"), 101, "Old Tools", 1},
        {Descriptor("\"104\"", "Text Version"), 104, "Text Version", 1},
        {"[{\"VersionNo\": 105, \"ModName\": \"First\"}, {\"VersionNo\": 107, \"ModName\": \"Last\"}]", 107, "Last",
         1},
        {"[]", 0, "", 1},
        {"{\"VersionNo\": 107, \"ModName\": \"x\"}", 0, "not an array", 0},
        {"[{\"ModName\": \"x\"}]", 0, "\"VersionNo\" is missing", 0},
        {"[{\"VersionNo\": 107}]", 0, "\"ModName\" is missing", 0},
        {Descriptor("\"1.5\"", "x"), 0, "not an integer", 0},
        {"[{\"VersionNo\": 107, \"ModName\": ", 0, "not valid JSON", 0},
        {"[7]", 0, "not an object", 0},
    };
    const fs::path dir = m_root / "desc";
    for (const Case& c : cases) {
        WriteText(dir / "DataInfo.json", c.text);
        std::string name;
        // The outputs start at -1, a value no case expects, so a call that leaves them untouched
        // cannot pass.
        int version = -1, state = -1;
        // The return value tells only whether a descriptor exists. It is true for broken ones too,
        // and the caller must look at the state to tell 1 (readable) from 0 (failed).
        ASSERT_TRUE(ModManager::GetModInfo(dir.string() + "/", name, version, state)) << c.text;
        EXPECT_EQ(state, c.state) << c.text;
        EXPECT_EQ(version, c.version) << c.text;
        if (c.state == 1) {
            EXPECT_EQ(name, c.name) << c.text;
        } else {
            EXPECT_EQ(name.rfind(failure, 0), 0u) << name;
            EXPECT_NE(name.find(c.name), std::string::npos) << name;
        }
    }
    // With no descriptor the call returns false, but it must still reset its outputs, so a caller
    // that reuses its variables does not carry over the values of another mod.
    std::string name = "stale";
    int version = 9, state = 9;
    EXPECT_FALSE(ModManager::GetModInfo((m_root / "nothing").string() + "/", name, version, state));
    EXPECT_EQ(name, "");
    EXPECT_EQ(version, 0);
    EXPECT_EQ(state, 0);
}

// ReadData has three outcomes: an empty result when the file does not exist, a document when it
// parses, and a std::runtime_error when it exists but does not parse. Callers depend on the
// difference, since a missing file and a damaged one lead to different messages.
TEST_F(ModWorld, ReadDataTellsMissingFromBroken) {
    EXPECT_FALSE(ModManager::ReadData((m_root / "none.json").string()));
    WriteText(m_root / "ok.json", "[{\"a\": 1}]");
    auto doc = ModManager::ReadData((m_root / "ok.json").string());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Root()[0].Get("a").Text(), "1");
    WriteText(m_root / "Broken.json", "[{\"a\": ");
    try {
        ModManager::ReadData((m_root / "Broken.json").string());
        // Reached only if ReadData did not throw. FAIL ends the test here, so a silent return
        // cannot count as success.
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("Broken.json"), std::string::npos) << e.what();
    }
}

// ---- Loading and removing -------------------------------------------------------------

class ModLoading : public ModWorld {
protected:
    // The base SetUp must run first: it writes the built-in tables and points the resource root at
    // them. Those tables hold DRB001 where the mod's hold DRM001, so finding one key or the other
    // tells which set the dictionaries were built from.
    void SetUp() override {
        ModWorld::SetUp();
        GlobalCtrl::InitAllDictionary(true);  // the built-in tables are live
        ASSERT_FALSE(GlobalCtrl::m_contentError);
        ASSERT_TRUE(GlobalCtrl::m_dicDrug.contains("DRB001"));
    }
};

// ReadMod is only the first half of loading: it swaps the parsed tables into their sources and
// records the mod's state, name, version and path. The dictionaries still hold the old content
// until a build runs, which is why DRB001 is still found at the end.
TEST_F(ModLoading, ReadModReplacesEverySource) {
    std::string path = MakeMod(m_root / "m", Descriptor("107", "Test Mod"));
    // The 5-row marks are put in after the built-in build, so a source that ReadMod skips shows up
    // with the wrong row count.
    FillSourcesWithSentinels();
    ASSERT_TRUE(ModManager::ReadMod(path));
    for (const auto& s : GlobalCtrl::GetTableSources()) {
        std::string text = ReadText(FixtureMod() / (std::string(s.name) + ".json"));
        // The expected count is read from the fixture itself, because MakeMod copied the tables
        // without changes. Rows can be added to the fixture without touching this test.
        size_t rows = engine::JsonDocument::Parse(text).Root().Size();
        EXPECT_EQ(GlobalCtrl::GetTableRowCount(s), rows) << s.name;
    }
    EXPECT_EQ(ModManager::m_state, 1);
    EXPECT_EQ(ModManager::m_modName, "Test Mod");
    EXPECT_EQ(ModManager::m_modVersion, 107);
    EXPECT_EQ(ModManager::m_modPath, path);
    EXPECT_TRUE(GlobalCtrl::m_dicDrug.contains("DRB001"));  // nothing rebuilt yet
}

TEST_F(ModLoading, LoadBuildsAtOnceAndRemoveRestoresTheBuiltInTables) {
    std::string path = MakeMod(m_root / "m", Descriptor("107", "Test Mod"));
    // Leaves the state of a running game behind: one queued event, the executing flag set and the
    // finish flag cleared. Each starts opposite to what is checked after LoadMod, so the checks
    // prove that the call changed it.
    GameEvent::m_queueEvent.push_back(std::make_shared<GameEvent>());
    GameEvent::m_isExecuting = true;
    GlobalCtrl::m_finishInitJson.store(false);

    ASSERT_TRUE(ModManager::LoadMod(path));
    // Built on this thread: done when the call returns, no worker left behind.
    EXPECT_FALSE(GlobalCtrl::m_threadInitJson);
    EXPECT_TRUE(GlobalCtrl::m_finishInitJson.load());
    EXPECT_EQ(ModManager::m_state, 1);
    EXPECT_TRUE(GlobalCtrl::m_dicDrug.contains("DRM001"));
    EXPECT_FALSE(GlobalCtrl::m_dicDrug.contains("DRB001"));
    // Story events queued for the old content are dropped.
    EXPECT_TRUE(GameEvent::m_queueEvent.empty());
    EXPECT_FALSE(GameEvent::m_isExecuting);

    // Removal rebuilds as well: the dictionaries go back to the built-in key in the same call. The
    // name is cleared, but the path of the last mod stays, so m_modPath alone does not tell
    // whether a mod is loaded; m_state does.
    ASSERT_TRUE(ModManager::RemoveMod());
    EXPECT_EQ(ModManager::m_state, 0);
    EXPECT_EQ(ModManager::m_modName, "");
    EXPECT_EQ(ModManager::m_modPath, path);  // kept
    EXPECT_TRUE(GlobalCtrl::m_dicDrug.contains("DRB001"));
    EXPECT_FALSE(GlobalCtrl::m_dicDrug.contains("DRM001"));
}

// A table the mod lacks is an error of the build and is not filled in from the built-in set. The
// details go to m_contentError, while m_modName keeps the mod's name, unlike the parse failures of
// ReadMod, which put their message there.
TEST_F(ModLoading, AMissingTableFailsTheBuildUntilRemoved) {
    std::string path = MakeMod(m_root / "m", Descriptor("107", "No Canyon"), {}, {"GameCanyon"});
    LogCapture log;
    EXPECT_FALSE(ModManager::LoadMod(path));
    EXPECT_EQ(ModManager::m_state, 3);
    EXPECT_EQ(ModManager::m_modName, "No Canyon");  // the start screen names the mod
    ASSERT_TRUE(GlobalCtrl::m_contentError);
    EXPECT_EQ(GlobalCtrl::m_contentError->m_table, "GameCanyon");
    EXPECT_TRUE(log.Contains("no GameCanyon.json"));

    // RemoveMod must also work from state 3, since it is the way back to a playable game. A good
    // rebuild clears the content error along with the state and name.
    ASSERT_TRUE(ModManager::RemoveMod());
    EXPECT_EQ(ModManager::m_state, 0);
    EXPECT_EQ(ModManager::m_modName, "");
    EXPECT_FALSE(GlobalCtrl::m_contentError);
}

TEST_F(ModLoading, BrokenFilesAndCellsGiveState3WithTheirPlace) {
    // A table that is not JSON: nothing is replaced, the message names the file.
    std::string path = MakeMod(m_root / "json", Descriptor("107", "Broken"), {{"Drug", "[{\"id\": "}});
    // Set once for the cases below. The marks survive only if ReadMod parses the tables before it
    // replaces a source; swapping them one by one would leave a mix of old and new tables when
    // Drug.json fails.
    FillSourcesWithSentinels();
    EXPECT_FALSE(ModManager::ReadMod(path));
    EXPECT_EQ(ModManager::m_state, 3);
    EXPECT_NE(ModManager::m_modName.find("Drug.json"), std::string::npos) << ModManager::m_modName;
    EXPECT_TRUE(AllSourcesAreSentinels());

    // Nested without end: refused, never a crash.
    path = MakeMod(m_root / "deep", Descriptor("107", "Deep"),
                   {{"Drug", std::string(1000000, '[') + std::string(1000000, ']')}});
    // Back to 0 before the next case, otherwise the 3 left by the previous one would satisfy the
    // state check by itself.
    ModManager::m_state = 0;
    EXPECT_FALSE(ModManager::ReadMod(path));
    EXPECT_EQ(ModManager::m_state, 3);
    // The text is balanced, a million brackets each way, so it is refused for its depth and not
    // for its syntax. A parser recursing once per level could run out of stack here.
    EXPECT_NE(ModManager::m_modName.find("nested deeper"), std::string::npos) << ModManager::m_modName;
    EXPECT_TRUE(AllSourcesAreSentinels());

    // A named pipe where a table belongs: refused at once, never waited on.
    path = MakeMod(m_root / "pipe", Descriptor("107", "Pipe"), {}, {"Drug"});
    // Opening a pipe for reading normally blocks until something opens it for writing, and nothing
    // does here. The kind of file must therefore be checked before reading, or the test would
    // hang. MakeMod left Drug.json out because mkfifo fails when the name exists.
    ASSERT_EQ(::mkfifo((m_root / "pipe/Drug.json").c_str(), 0600), 0);
    ModManager::m_state = 0;
    EXPECT_FALSE(ModManager::ReadMod(path));
    EXPECT_EQ(ModManager::m_state, 3);
    EXPECT_NE(ModManager::m_modName.find("is not a file"), std::string::npos) << ModManager::m_modName;

    // An unreadable descriptor.
    path = MakeMod(m_root / "desc", "[{\"VersionNo\": ");
    ModManager::m_state = 0;
    EXPECT_FALSE(ModManager::ReadMod(path));
    EXPECT_EQ(ModManager::m_state, 3);
    EXPECT_NE(ModManager::m_modName.find("DataInfo.json"), std::string::npos);

    // A cell that does not convert: the build names table, row, id and key.
    std::string drug = Replace(ReadText(FixtureMod() / "Drug.json"), "\"price\": 30", "\"price\": \"cheap\"");
    // Replace returns the text unchanged when it finds nothing. If the fixture's price were
    // edited, the test would load a good table, so this stops it with a clear cause.
    ASSERT_NE(drug.find("cheap"), std::string::npos);
    path = MakeMod(m_root / "cell", Descriptor("107", "Bad Cell"), {{"Drug", drug}});
    ModManager::m_state = 0;
    // LoadMod is used here, not ReadMod: the file is valid JSON and reads well, and the bad cell
    // only shows when the build converts "cheap" to a number.
    EXPECT_FALSE(ModManager::LoadMod(path));
    EXPECT_EQ(ModManager::m_state, 3);
    ASSERT_TRUE(GlobalCtrl::m_contentError);
    EXPECT_EQ(GlobalCtrl::m_contentError->m_table, "Drug");
    EXPECT_EQ(GlobalCtrl::m_contentError->m_id, "DRM001");
    EXPECT_EQ(GlobalCtrl::m_contentError->m_key, "price");
}

TEST_F(ModLoading, TooNewIsRefusedBeforeAnythingIsReplaced) {
    std::string loaded = MakeMod(m_root / "a", Descriptor("107", "A"));
    std::string newer = MakeMod(m_root / "new", Descriptor("107", "New"));
    // Listed at 107, then edited to 108 before it is pressed.
    std::string name;
    int version = 0, state = 0;
    // Plays the part of the mod list, which saw an acceptable version. ReadMod must read the
    // descriptor again rather than rely on what was listed, since the file can change in between.
    ASSERT_TRUE(ModManager::GetModInfo(newer, name, version, state));
    EXPECT_EQ(version, 107);
    WriteText(fs::path(newer) / "DataInfo.json", Descriptor("108", "New"));

    // No mod loaded: state 2 with the version for the start screen.
    FillSourcesWithSentinels();
    EXPECT_FALSE(ModManager::ReadMod(newer));
    // State 2 means refused as too new with no mod active. The refused version is stored in
    // m_modVersion, but the sources are untouched, so the built-in content stays in use.
    EXPECT_EQ(ModManager::m_state, 2);
    EXPECT_EQ(ModManager::m_modVersion, 108);
    EXPECT_TRUE(AllSourcesAreSentinels());

    // A loaded mod stays loaded, with its name, version and picture folder.
    ASSERT_TRUE(ModManager::LoadMod(loaded));
    // Tips compares the whole waiting list below, so tips queued by the steps before must not be
    // in it.
    GlobalCtrl::m_listCenterTipsWaiting.clear();
    EXPECT_FALSE(ModManager::ReadMod(newer));
    // With a mod active the same refusal must not disturb it. State 2 would give up the loaded mod
    // while its tables are still in use, so the refusal appears only as a tip, and the fields keep
    // describing mod A.
    EXPECT_EQ(ModManager::m_state, 1);
    EXPECT_EQ(ModManager::m_modName, "A");
    EXPECT_EQ(ModManager::m_modVersion, 107);
    EXPECT_EQ(ModManager::m_modPath, loaded);
    EXPECT_EQ(Tips(), std::vector<std::string>{"该Mod版本ver.108太新，与游戏不兼容，请下载新版本游戏"});
    EXPECT_TRUE(GlobalCtrl::m_dicDrug.contains("DRM001"));

    // After a failed build the game stays blocked.
    ModManager::m_state = 3;
    EXPECT_FALSE(ModManager::ReadMod(newer));
    EXPECT_EQ(ModManager::m_state, 3);
}

// A folder without DataInfo.json is no mod, so ReadMod returns false before touching the state. It
// is not treated as a broken mod, which would give state 3 and block the game that is running.
TEST_F(ModLoading, AFolderWithoutDescriptorChangesNothing) {
    std::string loaded = MakeMod(m_root / "a", Descriptor("107", "A"));
    ASSERT_TRUE(ModManager::LoadMod(loaded));
    fs::create_directories(m_root / "empty");
    EXPECT_FALSE(ModManager::ReadMod((m_root / "empty").string() + "/"));
    EXPECT_EQ(ModManager::m_state, 1);
    EXPECT_EQ(ModManager::m_modPath, loaded);
}

TEST_F(ModLoading, RemovalWhoseBuiltInRebuildFailsKeepsState3) {
    ASSERT_TRUE(ModManager::LoadMod(MakeMod(m_root / "a", Descriptor("107", "A"))));
    // The built-in file is damaged after the mod was loaded, so the failure can only appear if
    // RemoveMod reads the built-in tables from disk again.
    WriteText(BuiltIn("Drug"), Replace(ReadText(BuiltIn("Drug")), "\"price\": 30", "\"price\": \"x\""));
    EXPECT_FALSE(ModManager::RemoveMod());
    EXPECT_EQ(ModManager::m_state, 3);
    // The error text naming the table takes the place of the mod's name. A successful removal
    // would have left it empty.
    EXPECT_NE(ModManager::m_modName.find("Drug"), std::string::npos) << ModManager::m_modName;
}

// ---- Pictures ---------------------------------------------------------------------------

TEST_F(ModLoading, ModPicturesAndHostileIconNames) {
    std::string path = MakeMod(m_root / "m", Descriptor("107", "Pictures"));
    ASSERT_TRUE(ModManager::LoadMod(path));
    // The icon name carries no extension; the lookup finds which file exists in Pic. The fixture
    // has one picture as .png and one as .dat, and both must resolve.
    EXPECT_EQ(GlobalCtrl::GetModPicturePath("ModPotion"), path + "Pic/ModPotion.png");
    EXPECT_EQ(GlobalCtrl::GetModPicturePath("ModSeed"), path + "Pic/ModSeed.dat");
    EXPECT_EQ(GlobalCtrl::m_dicDrug.at("DRM001")->GetSpritePath(), path + "Pic/ModPotion.png");

    // The potion's picture through the item path: a 4x4 mod picture.
    auto sprite = ModManager::LoadItemSprite(GlobalCtrl::m_dicDrug.at("DRM001")->GetSpritePath(), "Image/Default/Potion");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->size(), engine::Vector2(4, 4));
    ASSERT_TRUE(ModManager::LoadPicture(path + "Pic/ModSeed.dat"));

    // Names that would leave the mod's Pic folder.
    WriteText(m_root / "secret.png", ReadText(FixtureMod() / "Pic/ModPotion.png"));
    // A refused name gives an empty mod path, and GetItemSpritePath then falls back to the default
    // picture. Besides climbing and absolute paths, the list has a plain subfolder and a
    // backslash: an icon name must be a single file name.
    for (const char* id : {"../../secret", "../ModPotion", "Pic/ModPotion", "a\\b", "..", "/etc/passwd", ""}) {
        LogCapture log;
        EXPECT_EQ(GlobalCtrl::GetModPicturePath(id), "") << id;
        EXPECT_EQ(GlobalCtrl::GetItemSpritePath("Image/DrugIcon/", id, "Image/Default/Potion"), "Image/Default/Potion")
            << id;
        // An empty name simply means there is no icon, so a log line is required only for the
        // others.
        if (*id) {
            EXPECT_FALSE(log.m_lines.empty()) << id;
        }
    }
}

TEST_F(ModWorld, PicturesTooLargeBrokenOrNotPNGShowTheDefault) {
    const std::string png = ReadText(FixtureMod() / "Pic/ModPotion.png");
    // The default picture: 2x2 pixels, told apart from the 4x4 mod pictures by its size.
    fs::create_directories(m_root / "assets/Image/Default");
    fs::copy_file(fs::path(ZARN_TEST_DIR) / "fixtures/mods/Default2x2.png", m_root / "assets/Image/Default/Potion.png");

    std::string wide = png;
    // A PNG starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
    // type, so the width is at bytes 16 to 19, high byte first: 0x13 * 256 + 0x88 = 4864 + 136 =
    // 5000. The height stays 4, hence "5000x4" in the log.
    wide[16] = 0, wide[17] = 0, wide[18] = 0x13, wide[19] = (char)0x88;  // 5000 pixels wide
    WriteText(m_root / "Pic/Wide.png", wide);
    WriteText(m_root / "Pic/Text.dat", "not a picture at all, only text");
    {
        // The inner block closes the stream, so the bytes are written out before the file is
        // resized.
        std::ofstream big(m_root / "Pic/Big.png", std::ios::binary);
        big << png;
    }
    // One byte over the limit, on a file that starts as a good picture, so only its size can be
    // the reason for refusal.
    fs::resize_file(m_root / "Pic/Big.png", ModManager::kMaxPictureBytes + 1);
    // A gAMA chunk after the header that claims 4000 bytes; and the picture cut short.
    WriteText(m_root / "Pic/Lying.png", png.substr(0, 33) + std::string("\0\0\x0f\xa0gAMA\0\0\xb1\x8f", 12) + png.substr(33));
    // A PNG ends with the IEND chunk. Five bytes less removes its 4-byte checksum and the last
    // letter of its type, so the end mark is never found.
    WriteText(m_root / "Pic/Cut.dat", png.substr(0, png.size() - 5));

    struct Case {
        const char* file;
        const char* logPart;
    } cases[] = {{"Wide.png", "5000x4"}, {"Text.dat", "not a PNG"}, {"Big.png", "larger than 16 MiB"},
                 {"Missing.png", "Missing.png"}, {"Lying.png", "gAMA chunk claims 4000 bytes"},
                 {"Cut.dat", "ends before its IEND"}};
    // Each bad file is tried both ways: LoadPicture returns nothing and logs the reason, and
    // LoadItemSprite shows the default instead. The log is checked before the second call, so the
    // reason must come from LoadPicture.
    for (const Case& c : cases) {
        LogCapture log;
        const std::string file = (m_root / "Pic" / c.file).string();
        EXPECT_FALSE(ModManager::LoadPicture(file)) << c.file;
        EXPECT_TRUE(log.Contains(c.logPart)) << c.file;
        auto shown = ModManager::LoadItemSprite(file, "Image/Default/Potion");
        ASSERT_TRUE(shown) << c.file;
        EXPECT_EQ(shown->size(), engine::Vector2(2, 2)) << c.file;
    }
    // A picture at the limit is fine.
    std::string edge = png;
    edge[16] = 0, edge[17] = 0, edge[18] = 0x10, edge[19] = 0;  // 4096: header passes, data does not match
    WriteText(m_root / "Pic/Edge.png", edge);
    LogCapture log;
    // The result is ignored on purpose: the pixel data still belongs to a 4x4 picture, so decoding
    // may fail. What counts is that 4096, the largest width allowed, is not refused for its size.
    ModManager::LoadPicture((m_root / "Pic/Edge.png").string());
    EXPECT_FALSE(log.Contains("4096x4096"));
}

// ---- The download page setting ----------------------------------------------------------

TEST_F(ModWorld, DownloadPageIsASettingThatDefaultsToNone) {
    // No mods.json has been written yet, so this covers the missing file. The cases below add an
    // empty value, a missing key, an address that is not a web page and broken JSON, which all
    // give an empty text and never an exception.
    EXPECT_EQ(ModManager::GetDownloadPage(), "");
    struct Case {
        const char* file;
        const char* expected;
    } cases[] = {
        {"{\"downloadPage\": \"https://share.example.org/s/1AbC?pwd=abcd\"}",
         "https://share.example.org/s/1AbC?pwd=abcd"},
        {"{\"downloadPage\": \"\"}", ""},
        {"{}", ""},
        {"{\"downloadPage\": \"file:///etc/passwd\"}", ""},
        {"{\"downloadPage\": ", ""},
    };
    for (const Case& c : cases) {
        WriteText(Data() / "mods.json", c.file);
        EXPECT_EQ(ModManager::GetDownloadPage(), c.expected) << c.file;
    }
}

// A damaged or refused data file outside the tables says so once, naming the file and what
// was wrong, and the game goes on with that file's defaults.
TEST_F(ModWorld, EachDamagedDataFileSaysSoNamingTheFile) {
    // The sink is a lambda without captures, so it can reach only variables with static storage.
    // Being static, the list also keeps its content if the test is repeated in one process, hence
    // the clear that follows.
    static std::vector<std::string> lines;
    lines.clear();
    engine::SetLogSink([](engine::LogLevel, std::string_view m, void*) { lines.emplace_back(m); }, nullptr);
    // File name and reason must be in the same log line; two separate lines that each hold one of
    // them do not count.
    auto said = [&](const std::string& file, const std::string& what) {
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            return l.find(file) != std::string::npos && l.find(what) != std::string::npos;
        });
    };
    const std::string mods = (Data() / "mods.json").string(), unlocks = (Data() / "unlocks.json").string();
    // A folder at the file's path stands for something that exists but cannot be read as a file.
    // The oversized case is valid JSON, 70 KiB of spaces before an empty object, so only the 64
    // KiB limit can refuse it.
    struct Case {
        std::string file, text;  // empty text: a folder of that name
        std::function<void()> read;
        std::string what;
    } cases[] = {
        {mods, "{\"downloadPage\": [5]}", [] { EXPECT_EQ(ModManager::GetDownloadPage(), ""); }, "must be a text"},
        {mods, "", [] { EXPECT_EQ(ModManager::GetDownloadPage(), ""); }, "not a"},
        {unlocks, "", [&] { EXPECT_EQ(UnlockNames::Load(Data().string()).testName, UnlockNames{}.testName); }, "not a"},
        {unlocks, std::string(70 * 1024, ' ') + "{}",
         [&] { EXPECT_EQ(UnlockNames::Load(Data().string()).testName, UnlockNames{}.testName); }, "larger than 64 KiB"},
    };
    for (const Case& c : cases) {
        std::error_code ec;
        // Paths repeat between cases, and the earlier item may be a file or a folder; remove_all
        // handles both.
        fs::remove_all(c.file, ec);
        if (c.text.empty()) fs::create_directories(c.file);
        else WriteText(c.file, c.text);
        // A problem is reported once per file, and mods.json is damaged in two cases. Without
        // forgetting the first report, the second case would find no line.
        engine::ForgetFileProblems();
        // Cleared right before the read, so lines from the preparation cannot match.
        lines.clear();
        c.read();
        EXPECT_TRUE(said(c.file, c.what)) << c.file << " " << c.text << ": " << ::testing::PrintToString(lines);
        fs::remove_all(c.file, ec);
    }
    // Later tests in this process must not go on logging into this list.
    engine::SetLogSink(nullptr, nullptr);
}

}  // namespace

// ---- Save compatibility -------------------------------------------------------------------

TEST_F(ModWorld, SavesLoadOnlyUnderTheirOwnMod) {
    // A save fits only the same kind of content: a mod save needs state 1 and the same mod name,
    // an original save needs the built-in tables. State 3 refuses a mod save even when the names
    // match, because that mod did not build. State 2 accepts an original save, because the refused
    // mod never replaced the tables.
    struct Case {
        int state;            // ModManager::m_state now
        const char* modName;  // ModManager::m_modName now
        int saveState;
        const char* saveModName;
        bool valid;
        const char* tip;  // empty: none
    } cases[] = {
        {1, "A", 1, "A", true, ""},
        {1, "B", 1, "A", false, "当前存档使用了Mod<A>，和当前游戏使用的Mod不同"},
        {0, "", 1, "A", false, "当前存档使用了Mod<A>，需要使用了相同Mod的游戏才能运行"},
        {3, "A", 1, "A", false, "当前存档使用了Mod<A>，需要使用了相同Mod的游戏才能运行"},
        {0, "", 0, "", true, ""},
        {2, "New", 0, "", true, ""},
        {1, "A", 0, "", false, "当前存档为原版数据，无法用Mod运行"},
        {1, "A", 0, "A", false, "当前存档为原版数据，无法用Mod运行"},  // a name alone is no mod
    };
    for (const Case& c : cases) {
        ModManager::m_state = c.state;
        ModManager::m_modName = c.modName;
        // The waiting tips are shared by the cases and compared as a whole, so each case starts
        // with none.
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        LogCapture log;
        EXPECT_EQ(ModManager::CheckSaveDataValid(c.saveState, c.saveModName), c.valid)
            << c.state << " " << c.modName << " / " << c.saveState << " " << c.saveModName;
        std::vector<std::string> expected;
        // A valid save must queue nothing at all, so an empty tip means an empty list and not a
        // list with one empty text.
        if (*c.tip) expected.push_back(c.tip);
        EXPECT_EQ(Tips(), expected);
        EXPECT_FALSE(log.Contains("当前存档"));  // tips only, never the log
    }
}
