// The mod screen: its list, the press rules, loading and removing through it, Escape.
#include "ModFixture.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/prefs/Prefs.h"
#include "game/story/GlobalUpdateCtrl.h"
#include "game/screens/start/UI_ManageModUI.h"
#include "game/screens/start/UI_StartMenuUI.h"

namespace {

using namespace modtest;
using engine::Object;

// The mod screen on top of the mod test world, with input installed and the content dictionaries
// filled. Tests drive time themselves through Frame, which is how they can look at the state
// between a press and the work it starts.
class ModScreen : public ModWorld {
protected:
    void SetUp() override {
        ModWorld::SetUp();
        engine::Input::Install();
        GlobalCtrl::InitAllDictionary(true);
        ASSERT_FALSE(GlobalCtrl::m_contentError);
        // The flag is static and outlives a test; a true left by an earlier one would pass for a
        // finished load.
        UI_ManageModUI::m_isFinish = false;
    }
    void TearDown() override {
        // What this fixture set up is taken down before the base world.
        engine::App::ClearHooks();
        engine::Input::Reset();
        ModWorld::TearDown();
    }
    static void Frame() { engine::App::Frame(1.0 / 60); }
    // Returns the shared screen pointer, which the tests check before use. Opening again gives
    // back the same object with its rows, so pointers taken earlier stay comparable.
    static UI_ManageModUI* Open() {
        UI_ManageModUI::OpenUI();
        return UI_ManageModUI::m_UI;
    }
    // m_listRow also keeps hidden rows from a longer list, so its size is not the number of mods
    // shown. The active ones are returned in list order.
    static std::vector<UI_ManageModRowUI*> ShownRows(UI_ManageModUI* ui) {
        std::vector<UI_ManageModRowUI*> out;
        for (auto* r : ui->m_listRow)
            if (r->object()->activeSelf()) out.push_back(r);
        return out;
    }
    // Makes the mods from up to but not including to: MakeMods(3, 8) adds m3 to m7 to the three
    // already there.
    void MakeMods(int from, int to, const std::string& version = "107") {
        for (int i = from; i < to; ++i) {
            std::string n = std::to_string(i);
            MakeMod(Downloads() / ("m" + n), Descriptor(version, "Mod " + n));
        }
    }
};

TEST_F(ModScreen, ListHeightFollowsTheModsAndRowsAreReused) {
    MakeMods(0, 3);
    UI_ManageModUI* ui = Open();
    ASSERT_TRUE(ui);
    EXPECT_TRUE(UI_Base::Of(GlobalCtrl::m_curUI.Get()) == ui);
    EXPECT_FALSE(ui->IsRootUI());
    EXPECT_TRUE(ui->IsDontDestroy());
    // Three mods give 760, and so do the two left at the end; eight give 1040.
    EXPECT_EQ(ui->m_parentTransform->sizeDelta().y, 760);
    auto rows = ShownRows(ui);
    ASSERT_EQ(rows.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i]->m_index, i);
        EXPECT_EQ(rows[i]->m_textName->text(), "Mod " + std::to_string(i));
        EXPECT_EQ(rows[i]->m_textPath->text(), (Downloads() / ("m" + std::to_string(i))).string() + "/");
        EXPECT_EQ(rows[i]->m_textVersion->text(), "ver.107");
    }
    EXPECT_FALSE(ui->m_partCover->activeSelf());

    // Eight mods: a taller list that starts again from the top; the three rows are reused.
    ui->ButtonClosePress();
    MakeMods(3, 8);
    ModManager::m_listModInfo.clear();  // found again at the next opening
    // Scrolled away from the top on purpose, so that the return to 0 at the next opening can be
    // seen. It comes with the change of height from 760 to 1040.
    ui->m_parentTransform->SetAnchoredPosition({0, 200});
    UI_ManageModRowUI* first = ui->m_listRow[0];
    ASSERT_EQ(Open(), ui);
    EXPECT_EQ(ui->m_parentTransform->sizeDelta().y, 1040);
    EXPECT_EQ(ui->m_parentTransform->anchoredPosition(), engine::Vector2(0, 0));
    EXPECT_EQ(ShownRows(ui).size(), 8u);
    EXPECT_EQ(ui->m_listRow[0], first);

    // The same height again leaves the scroll position alone.
    ui->m_parentTransform->SetAnchoredPosition({0, 200});
    ui->RefreshList();
    EXPECT_EQ(ui->m_parentTransform->anchoredPosition(), engine::Vector2(0, 200));

    // Fewer mods: extra rows are hidden, not destroyed.
    for (int i = 2; i < 8; ++i) fs::remove_all(Downloads() / ("m" + std::to_string(i)));
    // The folders are read again first, since RefreshList shows the mod list as ModManager holds
    // it. Without m2 to m7 two mods remain.
    ModManager::InitListMod();
    ui->RefreshList();
    EXPECT_EQ(ShownRows(ui).size(), 2u);
    // Eight rows stay in the list although two are shown, ready for a longer list.
    EXPECT_EQ(ui->m_listRow.size(), 8u);
    EXPECT_EQ(ui->m_parentTransform->sizeDelta().y, 760);
}

TEST_F(ModScreen, NamesAreShownAsTextAndVersionsInTheirColour) {
    MakeMod(Downloads() / "a", Descriptor("107", "<color=red>Red</color>"));
    MakeMod(Downloads() / "b", Descriptor("108", "New"));
    MakeMod(Downloads() / "c", Descriptor("202207180", "Old Tools"));  // written by older mod tools
    UI_ManageModUI* ui = Open();
    ASSERT_TRUE(ui);
    auto rows = ShownRows(ui);
    ASSERT_EQ(rows.size(), 3u);
    // A tag left in the name would be taken as markup by the label, so no "<" may reach it.
    EXPECT_EQ(rows[0]->m_textName->text().find('<'), std::string::npos);
    EXPECT_EQ(rows[0]->m_textVersion->color, engine::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(rows[1]->m_textVersion->text(), "ver.108");
    EXPECT_EQ(rows[1]->m_textVersion->color, engine::Color(1, 0, 0, 1));
    // The large number from the old tools is shown as version 101, and it is coloured like an
    // older version. Compared as a plain number it would be far above 107 and count as too new.
    // Grey stands for 101 and 107 here, red for 108.
    EXPECT_EQ(rows[2]->m_textVersion->text(), "ver.101");
    EXPECT_EQ(rows[2]->m_textVersion->color, engine::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(ui->m_textModVer->text(), "Mod ver.107");
}

TEST_F(ModScreen, PressRules) {
    const std::string tooOld = "太老，与游戏不兼容，请将Mod升级为ver.107 (使用新版Mod编辑器打开保存一遍即可)";
    const std::string tooNew = "太新，与游戏不兼容，请下载新版本游戏";
    // Versions 105 to 107 load; 104 and below are too old, 108 is too new, and both refusals name
    // the version in front of the shared text. The last descriptor is cut off in the middle and
    // gets a tip of its own.
    struct Case {
        const char* descriptor;
        bool loads;
        std::string tip;
    } cases[] = {
        {"[{\"VersionNo\": 202207180, \"ModName\": \"x\"}]", false, "该Mod版本ver.101" + tooOld},
        {"[{\"VersionNo\": 104, \"ModName\": \"x\"}]", false, "该Mod版本ver.104" + tooOld},
        {"[{\"VersionNo\": 105, \"ModName\": \"x\"}]", true, ""},
        {"[{\"VersionNo\": 106, \"ModName\": \"x\"}]", true, ""},
        {"[{\"VersionNo\": 107, \"ModName\": \"x\"}]", true, ""},
        {"[{\"VersionNo\": 108, \"ModName\": \"x\"}]", false, "该Mod版本ver.108" + tooNew},
        {"[{\"VersionNo\": 107", false, "Mod无法加载"},
    };
    // One folder serves all cases, its descriptor overwritten each time, and no screen is open
    // while they run.
    const fs::path dir = m_root / "press";
    for (const Case& c : cases) {
        WriteText(dir / "DataInfo.json", c.descriptor);
        // The tip starts out filled, so a mod that may load has to empty it and not just leave it
        // alone.
        std::string name, tip = "stale";
        int version = 0, state = 0;
        // Also true for the descriptor that is cut off: reading it still yields an entry, and it
        // is CheckCanLoad that refuses it.
        ASSERT_TRUE(ModManager::GetModInfo(dir.string() + "/", name, version, state));
        auto mi = ModInfo::GetOne(dir.string() + "/", name, version, state);
        EXPECT_EQ(UI_ManageModUI::CheckCanLoad(*mi, tip), c.loads) << c.descriptor;
        EXPECT_EQ(tip, c.tip) << c.descriptor;
    }
    // A refused press shows its tip for 2 s and loads nothing.
    MakeMod(Downloads() / "old", Descriptor("104", "Old"));
    UI_ManageModUI* ui = Open();
    ASSERT_TRUE(ui);
    ui->RowPress(0);
    EXPECT_EQ(Tips(), std::vector<std::string>{"该Mod版本ver.104" + tooOld});
    EXPECT_FALSE(ui->m_partCover->activeSelf());
    EXPECT_EQ(ModManager::m_state, 0);
    // The list has one row, so 5 and -1 lie on either side of it. The tip count staying at 1 shows
    // that neither press was answered.
    ui->RowPress(5);  // no such row: nothing happens
    ui->RowPress(-1);
    EXPECT_EQ(Tips().size(), 1u);
}

// A press raises the cover and leaves ModManager as it is; the next frame does the work, shows the
// tip, sets m_isFinish and takes the screen off the stack. Loading and removing go through the
// same two steps.
TEST_F(ModScreen, LoadAndRemoveRunBehindTheCover) {
    const std::string path = MakeMod(Downloads() / "good", Descriptor("107", "Good"));
    UI_ManageModUI* ui = Open();
    ASSERT_TRUE(ui);
    EXPECT_FALSE(ui->m_buttonRemoveMod->object()->activeSelf());
    ui->RowPress(0);
    // The cover is drawn for one frame before the work.
    EXPECT_TRUE(ui->m_partCover->activeSelf());
    EXPECT_EQ(ModManager::m_state, 0);
    // If this press were taken, the work could run twice; the single tip checked after the frame
    // shows that it did not.
    ui->RowPress(0);  // a second press while it runs is ignored
    Frame();
    EXPECT_EQ(ModManager::m_state, 1);
    EXPECT_EQ(ModManager::m_modName, "Good");
    EXPECT_EQ(ModManager::m_modPath, path);
    // The dictionary already holds the mod's drug when the frame ends, so the content is rebuilt
    // in the same step that changes the state.
    EXPECT_TRUE(GlobalCtrl::m_dicDrug.contains("DRM001"));
    EXPECT_EQ(Tips(), std::vector<std::string>{"Mod已加载"});
    EXPECT_TRUE(UI_ManageModUI::m_isFinish);
    EXPECT_FALSE(GlobalCtrl::IsInStack(ui->object()));
    EXPECT_EQ(ui->m_mi->m_path, path);

    // The tip and the flag from loading are cleared, so what is checked after the removal was made
    // by the removal.
    GlobalCtrl::m_listCenterTipsWaiting.clear();
    UI_ManageModUI::m_isFinish = false;
    ASSERT_EQ(Open(), ui);
    EXPECT_TRUE(ui->m_buttonRemoveMod->object()->activeSelf());
    ui->ButtonRemoveModPress();
    EXPECT_TRUE(ui->m_partCover->activeSelf());
    // Still loaded while the cover waits for its frame.
    EXPECT_EQ(ModManager::m_state, 1);
    Frame();
    EXPECT_EQ(ModManager::m_state, 0);
    EXPECT_EQ(ModManager::m_modName, "");
    EXPECT_TRUE(GlobalCtrl::m_dicDrug.contains("DRB001"));
    EXPECT_EQ(Tips(), std::vector<std::string>{"Mod已移除"});
    EXPECT_TRUE(UI_ManageModUI::m_isFinish);
    EXPECT_FALSE(GlobalCtrl::IsInStack(ui->object()));
}

TEST_F(ModScreen, AFailedModBlocksTheGameUntilRemoved) {
    MakeMod(Downloads() / "broken", Descriptor("107", "No Canyon"), {}, {"GameCanyon"});
    UI_ManageModUI* ui = Open();
    ASSERT_TRUE(ui);
    ui->RowPress(0);
    Frame();
    // State 3 is a mod that was taken in but failed. The tip is the same as for a good one, so the
    // state and the start screen's line are what tell them apart.
    EXPECT_EQ(ModManager::m_state, 3);
    // The mod was read, so it says so; the start screen's mod line names the build error.
    EXPECT_EQ(Tips(), std::vector<std::string>{"Mod已加载"});
    EXPECT_EQ(UI_StartMenuUI::GetModLine(), "Mod读取出错No Canyon");

    // The start screen refuses to start a game.
    Object* start = engine::Templates::Instantiate("UIPrefab/StartMenuUI");
    ASSERT_TRUE(start);
    // The 5 is a marker. Starting a game sets this time to 0, as the end of the test shows, so
    // finding 5 after both presses means that neither got through.
    GlobalUpdateCtrl::m_timeSinceStart = 5;
    start->GetComponent<UI_StartMenuUI>()->ButtonNewGamePress();
    start->GetComponent<UI_StartMenuUI>()->ButtonContinuePress();
    EXPECT_EQ(GlobalUpdateCtrl::m_timeSinceStart, 5);

    // The remove button is there for it, and removal unblocks the game.
    ASSERT_EQ(Open(), ui);
    EXPECT_TRUE(ui->m_buttonRemoveMod->object()->activeSelf());
    // Removal works from state 3 just as from state 1, again behind the cover and in the next
    // frame.
    ui->ButtonRemoveModPress();
    Frame();
    EXPECT_EQ(ModManager::m_state, 0);
    EXPECT_EQ(UI_StartMenuUI::GetModLine(), "");
    // The same button on the same start screen that was refused before; the time falling to 0
    // shows the press went through.
    start->GetComponent<UI_StartMenuUI>()->ButtonNewGamePress();
    EXPECT_EQ(GlobalUpdateCtrl::m_timeSinceStart, 0);
}

TEST_F(ModScreen, RemoveButtonAndDownloadButtonByStateAndSetting) {
    UI_ManageModUI* ui = Open();
    ASSERT_TRUE(ui);
    // The states are set by hand, with no mod behind them. The button belongs to 1 and 3, where
    // there is something to remove, and is hidden for 0 and 2.
    for (int state : {0, 1, 2, 3}) {
        ModManager::m_state = state;
        ui->RefreshStaticText();
        EXPECT_EQ(ui->m_buttonRemoveMod->object()->activeSelf(), state == 1 || state == 3) << state;
    }
    EXPECT_FALSE(ui->m_buttonDownload->object()->activeSelf());
    // The setting is read again at each refresh, so the button appears on the open screen once the
    // file names a page; without the file it stayed hidden.
    WriteText(Data() / "mods.json", "{\"downloadPage\": \"https://share.example.org/s/x?pwd=abcd\"}");
    ui->RefreshStaticText();
    EXPECT_TRUE(ui->m_buttonDownload->object()->activeSelf());
}

TEST_F(ModScreen, ThePointsCounterShowsTheStoredPoints) {
    UI_ManageModUI* ui = Open();
    ASSERT_TRUE(ui);
    EXPECT_TRUE(ui->m_buttonAdNum->object()->activeSelf());
    EXPECT_EQ(ui->m_textAdNum->text(), "广告点: 0");
    // The number comes from the stored preference at refresh time, not from a copy made when the
    // screen opened. With nothing stored it counts as 0.
    engine::Prefs::SetInt("ModAdNum", 12);
    ui->RefreshStaticText();
    EXPECT_EQ(ui->m_textAdNum->text(), "广告点: 12");
}

TEST_F(ModScreen, EscapeClosesTheScreenButNotWhileItWorks) {
    MakeMods(0, 1);
    UI_ManageModUI* ui = Open();
    ASSERT_TRUE(ui);
    // Kind 0 is the key going down, anything else the key coming up. Each event gets a frame of
    // its own, so down and up are not seen in the same one.
    auto press = [](int kind) {
        engine::InputEvent e;
        e.kind = kind == 0 ? engine::InputEvent::Kind::KeyDown : engine::InputEvent::Kind::KeyUp;
        e.code = engine::Key::Escape;
        engine::Input::Push(e);
        Frame();
    };
    // While the cover is up Escape does nothing.
    ui->m_partCover->SetActive(true);
    press(0);
    press(1);
    EXPECT_TRUE(ui->IsCurrentUI());
    ui->m_partCover->SetActive(false);
    press(0);
    EXPECT_TRUE(ui->IsCurrentUI());  // on release, not on press
    press(1);
    EXPECT_FALSE(ui->IsCurrentUI());
    EXPECT_FALSE(GlobalCtrl::IsInStack(ui->object()));
}

}  // namespace
