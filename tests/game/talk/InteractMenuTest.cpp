// The NPC menu and the mission offer played frame by frame: the rows and the list height,
// what a row press leaves on the screen stack, the typed request with accept and reject,
// and the busy line with five missions carried.
#include "game/content/NPC.h"
#include "game/content/NPCOption.h"
#include "game/player/Player.h"
#include "game/screens/talk/UI_ConfirmMissionUI.h"
#include "game/screens/talk/UI_InteractUI.h"
#include "game/story/GameMission.h"
#include "game/story/MissionObject.h"
#include "game/talk/TalkFixture.h"

// Starts each test with one NPC, no options, no offers and no missions carried, plus a mission
// that is in the table but not yet offered. A test adds just the rows it needs.
class InteractMenuTest : public TalkGameTest {
protected:
    void SetUp() override {
        TalkGameTest::SetUp();
        npc = AddNPC("NPC1", NPCGender::Female, "Hans");
        Player::m_curNPC = "NPC1";
        NPC::m_listCommonOptionID.clear();
        // The offers are recycled one by one while the list still holds them; clearing the list
        // first would leave nothing to recycle.
        for (auto& mo : GameMission::m_listRandomMission) mo->Recycle();
        GameMission::m_listRandomMission.clear();
        GameMission::m_listRandomClientID.clear();
        Player::m_listMissionObject.clear();
        mission = std::make_shared<GameMission>();
        mission->m_id = "MS1";
        mission->m_name.m_str = "送信";
        mission->m_dialog.m_str = "帮我送TARGETNUM封信";
        mission->m_dialog.m_strEn = "Bring me TARGETNUM";
        mission->m_description.m_str = "送信";
        mission->m_type = GameMissionType::AdventureKill;
        // Both ends of the range are 9, so the target drawn is always 9 and the request text can
        // be compared exactly.
        mission->m_killNum = {9, 9};
        mission->m_timeLimit = 3;
        GlobalCtrl::m_dicMission["MS1"] = mission;
    }
    // Puts the option in the table and its id in either the NPC's own list or the one shared by
    // all NPCs. The texts come from the id, so a row shows which option it stands for.
    std::shared_ptr<NPCOption> AddOption(const std::string& id, bool own = true) {
        auto o = std::make_shared<NPCOption>();
        o->m_id = id;
        o->m_name.m_str = "选项" + id;
        o->m_description.m_str = "说明" + id;
        GlobalCtrl::m_dicNPCOption[id] = o;
        (own ? npc->m_listOptionID : NPC::m_listCommonOptionID).push_back(id);
        return o;
    }
    // The client list is assigned, not appended to, so a second offer from the same NPC leaves it
    // listed once.
    std::shared_ptr<MissionObject> AddOffer() {
        auto mo = MissionObject::GetOne(mission, "NPC1");
        GameMission::m_listRandomMission.push_back(mo);
        GameMission::m_listRandomClientID = {"NPC1"};
        return mo;
    }
    // Counts active rows instead of taking the size of the list, since a row object can remain
    // there while hidden.
    static int ShownRows() {
        int n = 0;
        for (auto* row : UI_InteractUI::m_UI->m_listRow) n += row->object()->activeSelf();
        return n;
    }
    // Reads the static pointer at each call, so a test can use it before and after the screen is
    // first made.
    static UI_ConfirmMissionUI* Offer() { return UI_ConfirmMissionUI::m_UI; }
    static bool Typing() { return Offer()->IsPlayingDialog(); }
    std::shared_ptr<NPC> npc;
    std::shared_ptr<GameMission> mission;
};

TEST_F(InteractMenuTest, TheListHeightIsARowOf130AndTwoMoreButAtLeast760) {
    // Six rows give 6 * 130 + 2 = 782. Five give 652, which is raised to the minimum of 760.
    for (auto [rows, height] : {std::pair{0, 760}, {3, 760}, {5, 760}, {6, 782}, {7, 912}, {8, 1042}})
        EXPECT_EQ(UI_InteractUI::ContentHeight(rows), height) << rows << " rows";
}

TEST_F(InteractMenuTest, RowsListTheCommonOptionsTheNPCsOwnAndTodaysOffers) {
    AddOption("OPC", false);
    // Money is never below 0, so this condition always fails. The rows close up over the hidden
    // option, which puts OP1 at index 1.
    AddOption("OPH")->m_listCondition = {"0/玩家金币/</0"};
    AddOption("OP1");
    AddOffer();
    UI_InteractUI::OpenUI(npc);
    Frames(2);
    ASSERT_EQ(Current(), "UI_InteractUI");
    auto* ui = UI_InteractUI::m_UI;
    EXPECT_EQ(ui->m_textTitle->text(), "互动");
    EXPECT_EQ(ui->m_textName->text(), "人NPC1");
    ASSERT_EQ(ShownRows(), 3) << "the hidden option is left out";
    EXPECT_EQ(ui->m_listRow[0]->m_textName->text(), "选项OPC");
    EXPECT_EQ(ui->m_listRow[1]->m_textDescription->text(), "说明OP1");
    EXPECT_EQ(ui->m_listRow[2]->m_textName->text(), "送信");
    // The mission keeps its default level, shown as E, and has no pay set, so no further brackets
    // follow.
    EXPECT_EQ(ui->m_listRow[2]->m_textDescription->text(), "送信\n[E级任务]");
    PressEscape();
    EXPECT_EQ(Current(), "TestRoot");
    EXPECT_EQ(Player::m_curNPC, "") << "Escape forgets the NPC";
}

TEST_F(InteractMenuTest, AnOfferAsRowZeroLeavesTheMenuUnderneathAndItRefreshesAfterAcceptance) {
    AddOffer();
    UI_InteractUI::OpenUI(npc);
    Frames(2);
    ASSERT_EQ(ShownRows(), 1);
    // With no options the offer is row 0, and for that row the menu stays on the stack below. The
    // next test presses a later row, where the menu is gone once the dialogue closes.
    UI_InteractUI::m_UI->RowPress(0);
    Frames();
    ASSERT_EQ(Current(), "UI_ConfirmMissionUI");
    EXPECT_EQ(Offer()->m_npcSide.name->text(), "人NPC1");
    // The limit makes typing that does not end fail the test instead of hanging it.
    ASSERT_TRUE(RunUntil([] { return !Typing(); }, 100));
    EXPECT_EQ(Offer()->m_npcSide.dialog->text(), "帮我送9封信");
    ASSERT_TRUE(Offer()->m_partOption->activeSelf());
    EXPECT_EQ(Offer()->m_textOption[0]->text(), "接受");
    EXPECT_FALSE(Offer()->m_npcSide.tips->object()->activeSelf()) << "the options, not the hint";
    Offer()->ButtonDialogPress();
    EXPECT_EQ(Current(), "UI_ConfirmMissionUI") << "a click cannot close it while the options show";
    Offer()->m_buttonOption[0]->Press();
    EXPECT_TRUE(Offer()->m_playerSide.part->activeSelf());
    // The lists are checked while the hero's answer is still being typed: accepting takes effect
    // at the press, not when the dialogue closes.
    EXPECT_EQ(Player::m_listMissionObject.size(), 1u);
    EXPECT_TRUE(GameMission::m_listRandomMission.empty());
    EXPECT_EQ(Player::m_listNewMission, std::vector<std::string>{"MS1"});
    ASSERT_TRUE(RunUntil([] { return !Typing(); }, 100));
    EXPECT_EQ(Offer()->m_playerSide.dialog->text(), "没问题，交给我吧。");
    Offer()->ButtonDialogPress();
    Frames();
    ASSERT_EQ(Current(), "UI_InteractUI") << "back to the menu beneath";
    EXPECT_EQ(ShownRows(), 0) << "the menu lists the NPC again, without the offer";
}

TEST_F(InteractMenuTest, ARowFromOneOnLeavesTheMenuFirstAndKeepsTheNPC) {
    // Three options take rows 0 to 2, so the two offers are rows 3 and 4, and pressing row 4 must
    // open the second.
    for (const char* id : {"OP1", "OP2", "OP3"}) AddOption(id);
    AddOffer();
    auto second = AddOffer();
    UI_InteractUI::OpenUI(npc);
    Frames(2);
    ASSERT_EQ(ShownRows(), 5);
    UI_InteractUI::m_UI->RowPress(4);
    Frames();
    ASSERT_EQ(Current(), "UI_ConfirmMissionUI");
    EXPECT_EQ(UI_ConfirmMissionUI::m_mo, second);
    // Leaving the menu through a row keeps the current NPC, whereas Escape clears it.
    EXPECT_EQ(Player::m_curNPC, "NPC1");
    // Reject: the offer stays, and the dialogue closes to the screen the menu came from.
    ASSERT_TRUE(RunUntil([] { return !Typing(); }, 100));
    Offer()->ButtonRejectPress();
    ASSERT_TRUE(RunUntil([] { return !Typing(); }, 100));
    EXPECT_EQ(Offer()->m_playerSide.dialog->text(), "我再考虑考虑吧。");
    Offer()->ButtonDialogPress();
    EXPECT_EQ(Current(), "TestRoot");
    EXPECT_EQ(GameMission::m_listRandomMission.size(), 2u);
}

TEST_F(InteractMenuTest, AMenuOpenedForAnotherNPCStartsAtTheTopOfItsList) {
    // Two NPCs with eight rows each: the list is the same height for both, taller than its view.
    auto other = AddNPC("NPC2", NPCGender::Male, "Otto");
    // AddOption always adds to the first NPC's own list, so each OPB option is moved from its end
    // to the other NPC. Both finish with eight rows, a height of 1042, so a change of height
    // cannot be what resets the scroll.
    for (int i = 0; i < 8; ++i) {
        AddOption("OPA" + std::to_string(i));
        AddOption("OPB" + std::to_string(i));
        other->m_listOptionID.push_back(npc->m_listOptionID.back());
        npc->m_listOptionID.pop_back();
    }
    UI_InteractUI::OpenUI(npc);
    Frames(2);
    // The pointer is used again after the menu has been closed and reopened, so the test relies on
    // the same screen object serving both NPCs.
    engine::ScrollRect* scroll = UI_InteractUI::m_UI->m_scroll;
    scroll->SetVerticalNormalizedPosition(0);  // the player scrolled to the last row
    Frames();
    ASSERT_LT(scroll->verticalNormalizedPosition(), 0.01f);
    UI_InteractUI::m_UI->ButtonClosePress();
    Frames(30);
    Player::m_curNPC = "NPC2";
    UI_InteractUI::OpenUI(other);
    Frames(2);
    EXPECT_EQ(UI_InteractUI::m_UI->m_listRow[0]->m_textName->text(), "选项OPB0");
    EXPECT_GT(scroll->verticalNormalizedPosition(), 0.99f) << "the first row shows, not the last NPC's scroll";
}

TEST_F(InteractMenuTest, WithFiveMissionsTheClientSaysTheHeroIsBusyAndOffersNothing) {
    auto offer = AddOffer();
    // The missions are added directly, because accepting an offer through the screen would also
    // take the offer away.
    for (int i = 0; i < 5; ++i) Player::m_listMissionObject.push_back(MissionObject::GetOne(mission, "NPC1"));
    GlobalCtrl::m_language = Language::English;
    UI_ConfirmMissionUI::OpenUI(offer);
    Frames();
    ASSERT_TRUE(Typing());
    // A press during typing completes the line at once instead of closing the dialogue. The press
    // further down, when the line is complete and no options show, closes it.
    Offer()->ButtonDialogPress();
    EXPECT_EQ(Offer()->m_npcSide.dialog->text(), "You look very busy. I should ask somebody else to help me.");
    Frames();
    EXPECT_FALSE(Offer()->m_partOption->activeSelf());
    EXPECT_TRUE(Offer()->m_npcSide.tips->object()->activeSelf());
    Offer()->ButtonDialogPress();
    EXPECT_EQ(Current(), "TestRoot");
    EXPECT_EQ(GameMission::m_listRandomMission.size(), 1u) << "the offer stays";
}

TEST_F(InteractMenuTest, NineCharactersOfARequestShowAfterFiveStepsInEnglishAndNineInChinese) {
    // Both texts have nine characters. English shows two a step, 2, 4, 6, 8, 9, which is five
    // steps; Chinese shows one a step, which is nine. The first step comes with the opening,
    // leaving 4 and 8 frames to count.
    mission->m_dialog.m_strEn = "Bring it!";
    mission->m_dialog.m_str = "一二三四五六七八九";
    auto offer = AddOffer();
    // Made once first; from then on an opening starts typing at once.
    UI_ConfirmMissionUI::OpenUI(offer);
    Frames();
    ASSERT_TRUE(RunUntil([] { return !Typing(); }, 100));
    Offer()->ButtonRejectPress();
    ASSERT_TRUE(RunUntil([] { return !Typing(); }, 100));
    Offer()->ButtonDialogPress();
    ASSERT_EQ(Current(), "TestRoot");
    struct Case {
        Language lang;
        const char* first;  // shown as typing starts
        int frames;         // the frames after it
    };
    for (Case c : {Case{Language::English, "Br", 4}, {Language::Chinese, "一", 8}}) {
        GlobalCtrl::m_language = c.lang;
        UI_ConfirmMissionUI::OpenUI(offer);
        // No frame runs between the opening and this check, so the first step has to happen inside
        // OpenUI.
        EXPECT_EQ(Offer()->m_npcSide.dialog->text(), c.first) << "the first step at once";
        int n = 0;
        while (Typing() && n < 50) Frames(), ++n;
        EXPECT_EQ(n, c.frames);
        // Rejecting keeps the offer for the next language, and the dialogue must be closed fully
        // before it can be opened again.
        Offer()->ButtonRejectPress();
        ASSERT_TRUE(RunUntil([] { return !Typing(); }, 100));
        Offer()->ButtonDialogPress();
        ASSERT_EQ(Current(), "TestRoot");
    }
}
