#pragma once
// A temporary world for the mod tests: HOME, the data folder and the built-in tables all
// live under one folder, so discovery never touches the real user's folders. Mods are
// copies of the fixture mod (tests/fixtures/mods/ZarnMods/TestMod) with changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "game/TestTables.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "game/content/ModManager.h"
#include "game/core/GlobalCtrl.h"

namespace modtest {

namespace fs = std::filesystem;

inline fs::path FixtureMod() { return fs::path(ZARN_TEST_DIR) / "fixtures/mods/ZarnMods/TestMod"; }

inline std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
inline void WriteText(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary | std::ios::trunc) << text;
}
inline std::string Replace(std::string s, const std::string& from, const std::string& to) {
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}
inline std::string Descriptor(const std::string& version, const std::string& name) {
    return "[{\"VersionNo\": " + version + ", \"ModName\": \"" + name + "\"}]";
}

using testutil::LogCapture;

class ModWorld : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = fs::temp_directory_path() /
                 ("zarn-mods-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                  std::to_string(::getpid()));
        fs::remove_all(m_root);
        fs::create_directories(Home());
        ::setenv("HOME", Home().c_str(), 1);
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_DOWNLOAD_DIR");

        engine::AppOptions options;
        options.headless = true;
        options.dataDir = Data().string();
        ASSERT_TRUE(engine::App::Init(options));

        // Built-in tables: the fixture mod's, with the potion renamed, so a test can tell
        // which set is live.
        for (const auto& s : GlobalCtrl::GetTableSources()) {
            std::string text = ReadText(FixtureMod() / (std::string(s.name) + ".json"));
            WriteText(m_root / "assets/Json" / (std::string(s.name) + ".json"), Replace(text, "DRM001", "DRB001"));
        }
        m_oldRoot = engine::Resources::Root();
        engine::Resources::SetRoot((m_root / "assets").string());

        ModManager::m_state = 0;
        ModManager::m_modName.clear();
        ModManager::m_modPath.clear();
        ModManager::m_modVersion = 0;
        ModManager::m_listModInfo.clear();
        GlobalCtrl::m_listCenterTipsWaiting.clear();
    }

    void TearDown() override {
        engine::Routines::Clear();
        engine::App::Shutdown();
        engine::Resources::SetRoot(m_oldRoot);
        engine::Sprite::ClearCache();
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    fs::path Home() const { return m_root / "home"; }
    fs::path Data() const { return m_root / "data"; }
    fs::path Downloads() const { return Home() / "Downloads" / "ZarnMods"; }
    fs::path BuiltIn(const std::string& table) const { return m_root / "assets/Json" / (table + ".json"); }

    // A copy of the fixture mod at `dir`, with its descriptor and some tables replaced
    // and the tables of `omit` left out. Returns the folder with a trailing '/'.
    std::string MakeMod(const fs::path& dir, const std::string& descriptor,
                        const std::map<std::string, std::string>& tables = {},
                        const std::set<std::string>& omit = {}) const {
        fs::create_directories(dir);
        fs::copy(FixtureMod(), dir, fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        WriteText(dir / "DataInfo.json", descriptor);
        for (const auto& [name, text] : tables) WriteText(dir / (name + ".json"), text);
        for (const auto& name : omit) fs::remove(dir / (name + ".json"));
        return dir.string() + "/";
    }

    // Fills every table source with a 5-row stand-in, so a test sees which were replaced.
    static void FillSourcesWithSentinels() {
        for (const auto& s : GlobalCtrl::GetTableSources())
            *s.holder = engine::JsonDocument::Parse("[{},{},{},{},{}]");
    }
    static bool AllSourcesAreSentinels() {
        for (const auto& s : GlobalCtrl::GetTableSources())
            if (GlobalCtrl::GetTableRowCount(s) != 5) return false;
        return true;
    }
    static std::vector<std::string> Tips() {
        return {GlobalCtrl::m_listCenterTipsWaiting.begin(), GlobalCtrl::m_listCenterTipsWaiting.end()};
    }

    fs::path m_root;
    std::string m_oldRoot;
};

}  // namespace modtest
