// The dialogue screen played frame by frame: typing with its colour spans and pace, the
// presses that hurry a line, go on and close, options, lines of events only, waiting for a
// screen a line opened, conversations that have nothing to show, and the retreat line.
#include "game/content/NPC.h"
#include "game/player/Player.h"
#include "game/screens/talk/UI_ConversationUI.h"
#include "game/screens/talk/UI_EscapeUI.h"
#include "game/story/DialogOption.h"
#include "game/talk/TalkFixture.h"

// Each test registers conversations in the global tables, opens a screen and then alternates
// frames with presses, reading the widgets, the current UI and the player's money back after each
// step. The fixture sets up one NPC and the hero's name, and its static helpers read the single
// screen instance through UI_ConversationUI::m_UI. The order of calls matters: a screen needs a
// frame after opening before its text is read, and a press means something different while a line
// is typing, when it is whole and while options show. Tests about events put their own hook in
// GlobalUpdateCtrl::m_executeEvent to watch or replace what an event does.
class ConversationScreenTest : public TalkGameTest {
protected:
    // Both names come back in the expected texts: speaker 1 is resolved through m_curNPC, and
    // m_playerName replaces PLAYERNAME inside a line.
    void SetUp() override {
        TalkGameTest::SetUp();
        AddNPC("NPC1", NPCGender::Female, "Hans");
        Player::m_curNPC = "NPC1";
        Player::m_playerName = "勇者";
    }
    // A conversation of lines (speaker, Simplified text) with the English text "en" + i.
    static std::shared_ptr<Conversation> AddConv(const std::string& id, std::vector<std::pair<int, std::string>> lines) {
        auto c = std::make_shared<Conversation>();
        c->m_id = id;
        for (auto& [speaker, text] : lines) {
            OneDialog d;
            d.m_speakerType = speaker;
            // All three strings get the same text, so a test can switch m_language and still
            // expect exactly what it passed in.
            d.m_dialog.m_str = d.m_dialog.m_strTc = text;
            d.m_dialog.m_strEn = text;
            c->m_listDialog.push_back(d);
        }
        // An id used again replaces the earlier conversation. The table and the caller share one
        // object, so options, events and conditions can still be added to its lines after this
        // call.
        GlobalCtrl::m_dicConversation[id] = c;
        return c;
    }
    static UI_ConversationUI* UI() { return UI_ConversationUI::m_UI; }
    // The instance can outlive a close, so its existence is not enough: it must also be the
    // current UI. With another screen on top this is false as well.
    static bool Open() { return UI() && GlobalCtrl::m_curUI.Get() == UI()->object(); }
    static std::string NPCText() { return UI()->m_npcSide.dialog->text(); }
    static bool HintShown() { return UI()->m_npcSide.tips->object()->activeSelf() || UI()->m_playerSide.tips->object()->activeSelf(); }
    // Typing is over only when both flags are clear. A failed ASSERT_TRUE leaves just this helper,
    // and the calling test runs on.
    static void TypeOut() { ASSERT_TRUE(RunUntil([] { return !UI()->IsPlaying() && !UI()->m_playNext; }, 600)); }
    static void Press() { UI()->ButtonDialogPress(); }
};

TEST_F(ConversationScreenTest, AColourSpanShowsInOneStepAndTheRestOneCharacterAFrame) {
    // The span takes one frame and the three characters after it one each, so the line is whole
    // after frame 4 (1 + 1 + 2 below).
    AddConv("CV1", {{1, "<color=#ff6040>巨龙</color>来了吗"}});
    UI_ConversationUI::ShowOne("CV1");
    Frames();
    ASSERT_TRUE(Open());
    EXPECT_EQ(NPCText(), "<color=#ff6040>巨龙</color>") << "the whole span, tags included, at once";
    EXPECT_EQ(UI()->m_npcSide.name->text(), "人NPC1") << "speaker 1 is the current NPC";
    EXPECT_FALSE(UI()->m_playerSide.part->activeSelf());
    Frames();
    EXPECT_EQ(NPCText(), "<color=#ff6040>巨龙</color>来");
    EXPECT_FALSE(HintShown()) << "no hint while typing";
    Frames(2);
    EXPECT_EQ(NPCText(), "<color=#ff6040>巨龙</color>来了吗");
    EXPECT_TRUE(HintShown());
    EXPECT_EQ(UI()->m_npcSide.tips->text(), "点击方框继续...");
}

TEST_F(ConversationScreenTest, NineCharactersTakeFiveFramesInEnglishAndNineInChinese) {
    // Both texts have nine characters, counting the space. Five frames fit two characters a frame
    // (2, 4, 6, 8, 9), nine frames fit one.
    for (auto [lang, frames] : {std::pair{Language::English, 5}, {Language::Chinese, 9}}) {
        GlobalCtrl::m_language = lang;
        AddConv("CV1", {{1, lang == Language::English ? "Hey there" : "一二三四五六七八九"}});
        UI_ConversationUI::ShowOne("CV1");
        int n = 0;
        do {
            Frames();
            // The limit of 50 ends the loop if typing never finishes, and the count check then
            // fails.
            ++n;
        } while (UI()->IsPlaying() && n < 50);
        EXPECT_EQ(n, frames);
        // The only line is whole, so this press closes the screen and the next language starts
        // afresh with the same id.
        Press();
        Frames(2);
        ASSERT_FALSE(Open());
    }
}

TEST_F(ConversationScreenTest, APressHurriesTheLineTheNextGoesOnAndThePressOnTheLastLineCloses) {
    AddConv("CV1", {{1, "第一句话很长很长很长"}, {0, "PLAYERNAME的回答"}});
    UI_ConversationUI::ShowOne("CV1");
    Frames(2);
    Press();
    EXPECT_EQ(NPCText(), "第一句话很长很长很长") << "the whole line at once";
    EXPECT_EQ(UI()->m_curIndex, 0);
    Press();  // the line's last step has not run yet: nothing
    Frames();
    EXPECT_EQ(UI()->m_curIndex, 0);
    EXPECT_TRUE(HintShown());
    Press();
    Frames();
    EXPECT_EQ(UI()->m_curIndex, 1) << "on to the hero's line";
    EXPECT_TRUE(UI()->m_playerSide.part->activeSelf());
    EXPECT_FALSE(UI()->m_npcSide.part->activeSelf());
    EXPECT_EQ(UI()->m_playerSide.name->text(), "勇者");
    TypeOut();
    EXPECT_EQ(UI()->m_playerSide.dialog->text(), "勇者的回答");
    Press();
    EXPECT_FALSE(Open()) << "closed on the last line";
    ASSERT_TRUE(GlobalCtrl::GetCurUI());
    EXPECT_STREQ(GlobalCtrl::GetCurUI()->ClassName(), "TestRoot");
}

TEST_F(ConversationScreenTest, FiveOfSixOptionsAreOfferedAndOnlyAnOptionGoesOn) {
    auto conv = AddConv("CV1", {{1, "选吧"}, {1, "好的"}});
    // DO0 to DO5 are attached but only the first five are offered, so DO4, which carries the
    // event, sits on the last button.
    for (int i = 0; i < 6; ++i) {
        auto o = std::make_shared<DialogOption>();
        o->m_id = "DO" + std::to_string(i);
        o->m_name.m_str = "选项" + std::to_string(i);
        GlobalCtrl::m_dicDialogOption[o->m_id] = o;
        conv->m_listDialog[0].m_listOption.push_back(o->m_id);
    }
    AddEvent("EVPICK", 0, 0, 10);  // money +10
    GlobalCtrl::m_dicDialogOption["DO4"]->m_listEC = {EC({}, {"EVPICK"})};
    UI_ConversationUI::ShowOne("CV1");
    Frames();
    TypeOut();
    ASSERT_TRUE(UI()->m_partOption->activeSelf());
    EXPECT_FALSE(HintShown()) << "no hint while options show";
    for (int i = 0; i < 5; ++i) EXPECT_EQ(UI()->m_textOption[i]->text(), "选项" + std::to_string(i));
    // The box, Escape and Space do nothing now.
    Press();
    PressEscape();
    Tap(engine::Key::Space);
    EXPECT_EQ(UI()->m_curIndex, 0);
    ASSERT_TRUE(Open());
    const int money = Player::GetMoney();
    UI()->m_buttonOption[4]->Press();
    EXPECT_FALSE(UI()->m_partOption->activeSelf());
    Frames(3);
    EXPECT_EQ(Player::GetMoney(), money + 10) << "the option's event ran";
    EXPECT_EQ(UI()->m_curIndex, 1);
    // Three bytes are one Chinese character in UTF-8, so the check holds however far the line has
    // been typed.
    EXPECT_EQ(NPCText().substr(0, 3), "好");
}

TEST_F(ConversationScreenTest, ALineOfEventsOnlyAtTheEndClosesBeforeItsEventsRun) {
    auto conv = AddConv("CV1", {{1, "再见"}, {4, ""}});
    AddEvent("EVLAST", 0, 0, 25);
    conv->m_listDialog[1].m_listEC = {EC({}, {"EVLAST"})};
    // Stays -1 if the event never runs, so a missing event cannot pass for one that ran after the
    // close (0).
    int ranWhileOpen = -1;
    GlobalUpdateCtrl::m_executeEvent = [&ranWhileOpen](GameEvent& e) {
        ranWhileOpen = Open();
        e.ExecuteEvent();
    };
    UI_ConversationUI::ShowOne("CV1");
    Frames();
    TypeOut();
    const int money = Player::GetMoney();
    // Space goes on as a press on the box does.
    Tap(engine::Key::Space);
    EXPECT_FALSE(Open()) << "closed at the event line";
    EXPECT_EQ(ranWhileOpen, 0) << "its event ran after the close";
    EXPECT_EQ(Player::GetMoney(), money + 25);
}

TEST_F(ConversationScreenTest, ALineThatOpensAShopWaitsForItAndTheQueue) {
    auto conv = AddConv("CV1", {{1, "看看货"}, {4, ""}, {1, "欢迎再来"}});
    AddEvent("EVSHOP", 1);
    AddEvent("EVAFTER", 0, 0, 5);
    conv->m_listDialog[1].m_listEC = {EC({}, {"EVSHOP", "EVAFTER"})};
    engine::Object* shop = nullptr;
    // EVSHOP is not really executed: the hook ends it by hand, which lets the queue go on to
    // EVAFTER, and puts a test screen up as the shop.
    GlobalUpdateCtrl::m_executeEvent = [&shop](GameEvent& e) {
        if (e.m_id != "EVSHOP") return e.ExecuteEvent();
        GameEvent::EndExecuting();
        shop = GlobalCtrl::InstantiateUI("UIPrefab/TestA", true);
    };
    UI_ConversationUI::ShowOne("CV1");
    Frames();
    TypeOut();
    Press();
    Frames(4);
    ASSERT_TRUE(shop);
    EXPECT_EQ(GlobalCtrl::m_curUI.Get(), shop) << "the shop is over the dialogue";
    EXPECT_TRUE(GameEvent::m_queueEvent.empty());
    Frames(20);
    EXPECT_EQ(UI()->m_curIndex, 1) << "the dialogue waits while the shop is open";
    GlobalCtrl::HideUI(shop);
    Frames(2);
    ASSERT_TRUE(Open());
    EXPECT_EQ(UI()->m_curIndex, 2);
    EXPECT_EQ(NPCText().substr(0, 3), "欢");
}

TEST_F(ConversationScreenTest, NothingToShowClosesAtStartAndAnUnknownIdOpensNothing) {
    auto conv = AddConv("CV1", {{1, "甲"}, {1, "乙"}});
    // Both lines require the player's gold to be below 0, which does not hold here, so no line is
    // left to show.
    for (auto& d : conv->m_listDialog) d.m_listCondition = {"0/玩家金币/</0"};
    UI_ConversationUI::ShowOne("CV1");
    Frames(2);
    EXPECT_FALSE(Open());
    ASSERT_TRUE(UI());
    EXPECT_FALSE(UI()->m_npcSide.part->activeSelf());

    UI_ConversationUI::ShowOne("CV404");
    Frames();
    EXPECT_FALSE(Open());
    EXPECT_EQ(AllTips(), "错误：对话ID<CV404>不存在");
}

TEST_F(ConversationScreenTest, TheRetreatLineClosesOnlyWhenWholeAndPressedAgain) {
    auto npc = GlobalCtrl::m_dicNPC["NPC1"];
    // Set before opening, because the name, the line and the hint are all expected in English.
    GlobalCtrl::m_language = Language::English;
    UI_EscapeUI::OpenUI(npc);
    Frames();
    UI_EscapeUI* ui = UI_EscapeUI::m_UI;
    ASSERT_TRUE(ui);
    EXPECT_EQ(ui->m_side.name->text(), "NPC NPC1");
    EXPECT_FALSE(ui->m_side.tips->object()->activeSelf());
    PressEscape();
    EXPECT_EQ(ui->m_side.dialog->text(), "I can't hold on anymore. Let me take a rest.");
    EXPECT_EQ(GlobalCtrl::m_curUI.Get(), ui->object()) << "the first press only completes the line";
    // As in the dialogue, the hint appears a frame after the line is completed, and only then does
    // a press close.
    Frames();
    EXPECT_TRUE(ui->m_side.tips->object()->activeSelf());
    EXPECT_EQ(ui->m_side.tips->text(), "Click the frame to continue...");
    ui->ButtonDialogPress();
    EXPECT_NE(GlobalCtrl::m_curUI.Get(), ui->object());
}
