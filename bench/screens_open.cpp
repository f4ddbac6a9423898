// Opening the game's screens in the headless game, in the home city after a new game: each
// screen's opener and the frame it first shows in, the first time (the screen is built) and
// again after it was closed (median of five). A frame with no screen open is given too, as
// the share of the frame that is not the screen's, at the start and once every screen has been
// made (closed screens are kept, hidden). "current after opening" names the top of the screen
// stack: an opener that shows nothing of its own there leaves the one below. Goals: at most 50 ms the first time and
// 5 ms after. Screens that need a world object to open on (a chest, a field plot, a storage
// box, a conversation's conditions, a mission) are not in the list.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "HeadlessGame.h"
#include "engine/resources/Scene.h"
#include "game/content/GamePlace.h"
#include "game/content/GamePool.h"
#include "game/content/NPC.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/UI_Base.h"
#include "game/player/Player.h"
#include "game/hero/UI_XBoxUI.h"
#include "game/screens/items/UI_BagUI.h"
#include "game/screens/items/UI_BuyUI.h"
#include "game/screens/items/UI_ConfirmChestUI.h"
#include "game/screens/items/UI_CookUI.h"
#include "game/screens/items/UI_ForgeUI.h"
#include "game/screens/items/UI_HomeBagUI.h"
#include "game/screens/items/UI_RedeemUI.h"
#include "game/screens/items/UI_RepairUI.h"
#include "game/screens/items/UI_SMAdditionUI.h"
#include "game/screens/items/UI_SellMagicStoneUI.h"
#include "game/screens/items/UI_SellUI.h"
#include "game/screens/items/UI_SendUI.h"
#include "game/screens/life/UI_FarmUI.h"
#include "game/screens/life/UI_FishingUI.h"
#include "game/screens/life/UI_ProtectUI.h"
#include "game/screens/life/UI_SleepUI.h"
#include "game/screens/menus/UI_AboutScreens.h"
#include "game/screens/menus/UI_AttributeUI.h"
#include "game/screens/menus/UI_ConfirmUI.h"
#include "game/screens/menus/UI_ContinueUI.h"
#include "game/screens/menus/UI_ControlTypeUI.h"
#include "game/screens/menus/UI_GoddessUI.h"
#include "game/screens/menus/UI_HelpUI.h"
#include "game/screens/menus/UI_LogUI.h"
#include "game/screens/menus/UI_MenuUI.h"
#include "game/screens/menus/UI_MultiplayerQuitUI.h"
#include "game/screens/menus/UI_MultiplayerRoomUI.h"
#include "game/screens/menus/UI_MultiplayerUI.h"
#include "game/screens/menus/UI_NewGameUI.h"
#include "game/screens/menus/UI_SettingUI.h"
#include "game/screens/menus/UI_WinUI.h"
#include "game/screens/pets/UI_PetUI.h"
#include "game/screens/records/UI_FishingRecordUI.h"
#include "game/screens/records/UI_MissionUI.h"
#include "game/screens/records/UI_MonsterRecordUI.h"
#include "game/screens/records/UI_StatisticUI.h"
#include "game/screens/records/UI_TitleUI.h"
#include "game/screens/start/UI_ManageModUI.h"
#include "game/screens/store/UI_AdStoreUI.h"
#include "game/screens/start/UI_ScreenBlackUI.h"
#include "game/screens/start/UI_StartMenuUI.h"
#include "game/screens/talk/UI_ConfirmMissionUI.h"
#include "game/screens/talk/UI_ConversationUI.h"
#include "game/screens/talk/UI_EscapeUI.h"
#include "game/screens/talk/UI_InteractUI.h"
#include "game/screens/travel/UI_BigMapUI.h"
#include "game/screens/travel/UI_MiniMapUI.h"
#include "game/screens/travel/UI_NavigateUI.h"
#include "game/screens/travel/UI_PotionUI.h"
#include "game/screens/travel/UI_SelectControlTypeUI.h"
#include "game/screens/travel/UI_TeamUI.h"
#include "game/screens/travel/UI_TransferUI.h"
#include "game/screens/upgrade/UI_EnchantUI.h"
#include "game/screens/upgrade/UI_EnhanceResetUI.h"
#include "game/screens/upgrade/UI_EnhanceUI.h"
#include "game/screens/upgrade/UI_SelectEnchantUI.h"
#include "game/screens/upgrade/UI_SynthesisStoneUI.h"
#include "game/screens/upgrade/UI_SynthesisUI.h"

namespace {

// Times a table of named opener callbacks through one path: TimeOpen runs the callback plus one
// game frame, Current reads what came up, and CloseAll hides it again before the next sample. The
// openers work on process-wide GlobalCtrl and Player state, so main starts the game, loads the
// scene and lets it settle before it builds the table. Rows run in table order in one process, so
// a screen that an earlier row already built is no longer measured cold. Results go only to
// standard output.
constexpr double kFrame = 1.0 / 60;

// Converts to a floating-point duration, so fractions survive: 1,500,000 ns becomes 1.5 rather
// than being cut to 1.
double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Takes the vector by value, so sorting leaves the caller's samples in the order they were taken.
// An even count gives the upper of the two middle values: 60 samples give index 30, the 31st
// smallest, and five give index 2. An empty vector gives 0.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The opener and the frame after it.
double TimeOpen(const std::function<void()>& open) {
    auto t0 = std::chrono::steady_clock::now();
    open();
    // The frame belongs inside the timed span, so work that an opener leaves for the next frame is
    // charged to the screen. kFrame is the time step handed to the game, not a part of the
    // measurement.
    engine::App::Frame(kFrame);
    return Ms(std::chrono::steady_clock::now() - t0);
}

// Sends an empty opener through TimeOpen, so the idle figure carries the same overhead as the
// screen rows and can be set against them directly. The 60 frames stand for one second of game
// time.
double IdleFrameMedian() {
    std::vector<double> idle;
    for (int i = 0; i < 60; ++i) idle.push_back(TimeOpen([] {}));
    return Median(idle);
}

void CloseAll() {
    GlobalCtrl::HideAllUI();
    // These frames run untimed, so that work left over from closing has a chance to finish here
    // instead of landing in the next sample.
    for (int i = 0; i < 3; ++i) engine::App::Frame(kFrame);
}

std::string Current() {
    // The pointer is null when no screen is current, which the table prints as "none".
    UI_Base* cur = GlobalCtrl::GetCurUI();
    return cur ? cur->ClassName() : "none";
}

}  // namespace

int main() {
    // A failed start is the one case main turns into a non-zero exit code; nothing below can run
    // without the game.
    if (!bench::StartHeadlessGame("/tmp/zarn-bench-screens")) return 1;
    engine::SceneManager::LoadScene("GP1001");
    // The current place is set by hand to the id of the scene just loaded, so the two must be
    // changed together. at() requires the place to be in the table.
    Player::m_curPlace = GlobalCtrl::m_dicPlace.at("GP1001");
    bench::KeepGameHUD();
    // 120 frames are two seconds of game time, run before the first measurement so that start-up
    // work of the scene is not counted in the idle figure or the first row.
    for (int i = 0; i < 120; ++i) engine::App::Frame(kFrame);

    // Null when there are no NPCs. The Interact and Escape openers check for that and then do
    // nothing, so their rows would time a plain frame and name whatever is current.
    std::shared_ptr<NPC> npc = GlobalCtrl::m_dicNPC.empty() ? nullptr : GlobalCtrl::m_dicNPC.begin()->second;
    std::string pool = GlobalCtrl::m_dicPool.empty() ? "" : GlobalCtrl::m_dicPool.begin()->first;
    std::shared_ptr<GamePlace> place = GlobalCtrl::m_dicPlace.at("GP1003");
    // The lambdas capture npc, place and pool by value, so each callback holds its own copy. The
    // names are string literals, which is why plain pointers are enough. A new row needs only a
    // name and a callback that can be called six times: once cold and five times again.
    const std::vector<std::pair<const char*, std::function<void()>>> screens = {
        {"Bag", [] { UI_BagUI::OpenUI(); }},
        {"Attribute", [] { UI_AttributeUI::OpenUI(); }},
        {"Menu", [] { UI_MenuUI::OpenUI(); }},
        {"Setting", [] { UI_SettingUI::OpenUI(); }},
        {"Help", [] { UI_HelpUI::OpenUI(); }},
        {"Log", [] { UI_LogUI::OpenUI(); }},
        {"ControlType", [] { UI_ControlTypeUI::OpenUI(); }},
        {"AboutGame", [] { UI_AboutGameUI::OpenUI(); }},
        {"AboutMod", [] { UI_AboutModUI::OpenUI(); }},
        {"Load", [] { UI_LoadUI::OpenUI(); }},
        {"Continue", [] { UI_ContinueUI::OpenUI(); }},
        {"NewGame", [] { UI_NewGameUI::OpenUI(); }},
        {"Plus", [] { UI_PlusUI::OpenUI(); }},
        {"ManageMod", [] { UI_ManageModUI::OpenUI(); }},
        {"Privacy", [] { UI_PrivacyUI::OpenUI(); }},
        {"Confirm", [] { UI_ConfirmUI::OpenUI(nullptr, "?", false); }},
        {"Goddess", [] { UI_GoddessUI::OpenUI(0); }},
        {"Multiplayer", [place] { UI_MultiplayerUI::OpenUI(place); }},
        {"MultiplayerRoom", [place] { UI_MultiplayerRoomUI::OpenUI(place); }},
        {"MultiplayerQuit", [] { UI_MultiplayerQuitUI::OpenUI(); }},
        {"AdStore", [] { UI_AdStoreUI::OpenUI(); }},
        {"SelectBuff", [] { UI_SelectBuffUI::OpenUI(); }},
        {"XBox", [] { UI_XBoxUI::OpenUI(); }},
        {"Title", [] { UI_TitleUI::OpenUI(); }},
        {"Mission", [] { UI_MissionUI::OpenUI(); }},
        {"MonsterRecord", [] { UI_MonsterRecordUI::OpenUI(); }},
        {"Statistic", [] { UI_StatisticUI::OpenUI(); }},
        {"FishingRecord", [] { UI_FishingRecordUI::OpenUI(0); }},
        {"Redeem", [] { UI_RedeemUI::OpenUI(); }},
        {"Buy", [] { UI_BuyUI::OpenUI({}, 1); }},
        {"Sell", [] { UI_SellUI::OpenUI(0, 1, false, {}); }},
        {"Forge", [] { UI_ForgeUI::OpenUI({}); }},
        {"Repair", [] { UI_RepairUI::OpenUI(5); }},
        {"Cook", [] { UI_CookUI::OpenUI({}, 0, 0); }},
        {"Send", [] { UI_SendUI::OpenUI(); }},
        {"SMAddition", [] { UI_SMAdditionUI::OpenUI(); }},
        {"SellMagicStone", [] { UI_SellMagicStoneUI::OpenUI(); }},
        {"Enhance", [] { UI_EnhanceUI::OpenUI(5, 100); }},
        {"EnhanceReset", [] { UI_EnhanceResetUI::OpenUI(); }},
        {"Enchant", [] { UI_EnchantUI::OpenUI(); }},
        {"SelectEnchant", [] { UI_SelectEnchantUI::OpenUI(0, 1); }},
        {"Synthesis", [] { UI_SynthesisUI::OpenUI(50, 100); }},
        {"SynthesisStone", [] { UI_SynthesisStoneUI::OpenUI(); }},
        {"Interact", [npc] { if (npc) UI_InteractUI::OpenUI(npc); }},
        {"Escape", [npc] { if (npc) UI_EscapeUI::OpenUI(npc); }},
        {"BigMap", [] { UI_BigMapUI::OpenUI(); }},
        {"MiniMap", [] { UI_MiniMapUI::OpenUI(); }},
        {"Transfer", [] { UI_TransferUI::OpenUI(); }},
        {"Navigate", [] { UI_NavigateUI::OpenUI(); }},
        {"Team", [] { UI_TeamUI::OpenUI(); }},
        {"Potion", [] { UI_PotionUI::OpenUI(); }},
        {"SelectControlType", [] { UI_SelectControlTypeUI::OpenUI(); }},
        {"SelectPet", [] { UI_SelectPetUI::OpenUI(); }},
        {"PetInfo", [] { UI_PetInfoUI::OpenUI(); }},
        {"Sleep", [] { UI_SleepUI::OpenUI(); }},
        {"Protect", [] { UI_ProtectUI::OpenUI(0); }},
        {"Fishing", [pool] { UI_FishingUI::OpenUI(pool); }},
        {"ScreenBlack", [] { UI_ScreenBlackUI::OpenUI(0, 0.5f, 0.5f, false, 0, "", false); }},
        {"Win", [] { UI_WinUI::OpenUI(); }},
    };

    // Measured before any opener has run, as the baseline for the same figure printed after the
    // loop.
    std::printf("a frame with no screen open: median %.3f ms\n", IdleFrameMedian());
    // The column widths here must match those of the row format inside the loop, or the headings
    // drift from their numbers.
    std::printf("%-18s %-26s %10s %10s %10s\n", "screen", "current after opening", "first ms", "again ms", "again max");
    double worstFirst = 0, worstAgain = 0;
    for (const auto& [name, open] : screens) {
        double first = TimeOpen(open);
        // Must be read before CloseAll, which hides the screen whose name is wanted.
        std::string shown = Current();
        CloseAll();
        std::vector<double> again;
        // Each pass closes the screen after timing it, so the next one starts from closed, and so
        // does the next row of the table.
        for (int i = 0; i < 5; ++i) {
            again.push_back(TimeOpen(open));
            CloseAll();
        }
        // The maximum is printed beside the median because the median hides a single slow
        // reopening: 3, 3, 4, 4 and 30 ms give a median of 4 and a maximum of 30. max_element
        // needs a non-empty vector, which the five passes ensure.
        double againMedian = Median(again), againMax = *std::max_element(again.begin(), again.end());
        worstFirst = std::max(worstFirst, first);
        // Built from medians, so the 30 ms in such a run shows only in its row's last column, not
        // in the closing summary.
        worstAgain = std::max(worstAgain, againMedian);
        // Both comparisons are strict, so exactly 50 ms or 5 ms still meets the goal. The limits
        // are repeated as text in the summary line below and have to be changed there too.
        std::printf("%-18s %-26s %10.3f %10.3f %10.3f%s\n", name, shown.c_str(), first, againMedian, againMax,
                    first > 50 || againMedian > 5 ? "  over the goal" : "");
    }
    // The same idle measure again, now with the hidden screens kept; its rise over the first
    // figure is what they add to a frame.
    std::printf("a frame with no screen open, every screen made once: median %.3f ms\n", IdleFrameMedian());
    std::printf("worst: first %.3f ms (goal <= 50), again %.3f ms (goal <= 5); %zu screens\n", worstFirst, worstAgain,
                screens.size());
    // Zero even when rows are over the goal: the program reports times and does not fail on them.
    return 0;
}
