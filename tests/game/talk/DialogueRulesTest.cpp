// The dialogue's rules without the screen: which lines of a conversation play under the
// nested if / else-if levels, the player's name in a line, the options a line offers, the
// weighted choice of a dialogue jump, and what the table check says about broken cells.
#include <climits>

#include "engine/resources/Json.h"
#include "game/player/Player.h"
#include "game/story/Conversation.h"
#include "game/story/DialogOption.h"
#include "game/story/StoryFixture.h"

namespace {
// Conditions whose outcome the test chooses: money is never below 0.
const std::string kTrue = "0/玩家金币/≥/0";
const std::string kFalse = "0/玩家金币/</0";

// One row of a conversation cut down to the three things that decide whether it plays. A cond of
// -1 leaves the condition list empty, which is how a plain else is written.
struct Line {
    int level;
    bool isElse;
    int cond;  // 1 holds, 0 fails, -1 no condition
};

// Builds a conversation whose line indices equal the positions in the list, so a case can name the
// lines it expects by index.
Conversation Make(const std::vector<Line>& lines) {
    Conversation c;
    c.m_id = "CV";
    for (const Line& l : lines) {
        OneDialog d;
        d.m_conditionLevel = l.level;
        d.m_else = l.isElse;
        if (l.cond >= 0) d.m_listCondition = {l.cond ? kTrue : kFalse};
        c.m_listDialog.push_back(d);
    }
    return c;
}

// The lines that play, in order, as the dialogue screen walks them.
std::vector<int> Played(Conversation c) {
    // JumpDialog is true for a line that is passed over, and its answer depends on the outcome of
    // the lines before it. The old results must therefore be cleared first and the lines asked in
    // rising order. The conversation is taken by value, so the walk leaves the caller's copy
    // alone.
    c.ClearConditionResult();
    std::vector<int> out;
    for (int i = 0; i < (int)c.m_listDialog.size(); ++i)
        if (!c.JumpDialog(i)) out.push_back(i);
    return out;
}
}  // namespace

class DialogueRulesTest : public StoryTest {};

TEST_F(DialogueRulesTest, ConditionLevelsPlayExactlyTheBranchTaken) {
    struct Case {
        const char* what;
        std::vector<Line> lines;
        std::vector<int> played;
    };
    const std::vector<Case> cases = {
        {"if holds", {{0, false, 1}, {0, true, 1}, {0, true, -1}}, {0}},
        {"else-if holds", {{0, false, 0}, {0, true, 1}, {0, true, -1}}, {1}},
        {"plain else", {{0, false, 0}, {0, true, 0}, {0, true, -1}}, {2}},
        {"A true, C false", {{0, false, 1}, {1, false, 0}, {0, true, 1}, {1, false, 1}}, {0}},
        {"A false, B true, D holds", {{0, false, 0}, {1, false, 1}, {0, true, 1}, {1, false, 1}}, {2, 3}},
        {"A false, B true, D fails", {{0, false, 0}, {1, false, 1}, {0, true, 1}, {1, false, 0}}, {2}},
        {"level 1 without a parent", {{1, false, 1}, {1, false, -1}}, {}},
        {"a new level-0 chain resets level 1", {{0, false, 1}, {1, false, 1}, {0, false, 1}, {1, true, 1}}, {0, 1, 2, 3}},
        {"a level outside the arrays never plays", {{0, false, 1}, {5, false, -1}, {-1, false, -1}, {0, false, -1}}, {0, 3}},
    };
    for (const Case& c : cases) EXPECT_EQ(Played(Make(c.lines)), c.played) << c.what;
}

TEST_F(DialogueRulesTest, EveryPlayerNameIsTheHerosNameAndTheNameCannotColourTheLine) {
    OneDialog d;
    d.m_dialog.m_str = "PLAYERNAME，PLAYERNAME！";
    // The name contains the placeholder itself, so a replacement that searched its own output
    // again would find new matches inside the inserted name.
    Player::m_playerName = "阿PLAYERNAME";
    EXPECT_EQ(d.GetFinalDialog(), "阿PLAYERNAME，阿PLAYERNAME！") << "replaced twice, never inside the name";
    Player::m_playerName = "<color=#ff0000>x";
    EXPECT_EQ(d.GetFinalDialog().find("<color"), std::string::npos);
}

TEST_F(DialogueRulesTest, OnlyOptionsWhoseConditionsHoldAreOfferedInTheLinesOrder) {
    // The first pair fixes the element type as a C string and a std::string, which is why
    // cond.empty() works below. DO3 gets no condition at all and must be offered regardless.
    for (auto [id, cond] : {std::pair{"DO1", kTrue}, {"DO2", kFalse}, {"DO3", ""}}) {
        auto o = std::make_shared<DialogOption>();
        o->m_id = id;
        if (!cond.empty()) o->m_listCondition = {cond};
        GlobalCtrl::m_dicDialogOption[id] = o;
    }
    OneDialog d;
    d.m_listOption = {"DO3", "DO2", "DOX", "DO1"};
    // Starts with a null entry to show that GetListOption empties the list it is given: had it
    // appended, the size would be 3.
    std::vector<std::shared_ptr<DialogOption>> got{nullptr};
    d.GetListOption(got);
    ASSERT_EQ(got.size(), 2u) << "the failing and the unknown option are left out";
    EXPECT_EQ(got[0]->m_id, "DO3");
    EXPECT_EQ(got[1]->m_id, "DO1");
    // The table is static and outlives the test, so the options must not remain for the next one.
    GlobalCtrl::m_dicDialogOption.clear();
}

TEST_F(DialogueRulesTest, WeightsDecideTheDrawAndTypeOneResetsTheChosenWeight) {
    // Each draw gets a fresh list because a type 1 draw changes the weights in place. CVC has the
    // largest weight but a failing condition, so counting it by mistake would make the total 9
    // instead of 4.
    auto entries = [] {
        std::vector<ConversationCondition> list(3);
        list[0].m_weight = 3, list[0].m_conversationID = "CVA";
        list[1].m_weight = 1, list[1].m_conversationID = "CVB";
        list[2].m_weight = 5, list[2].m_conversationID = "CVC", list[2].m_listCondition = {kFalse};
        return list;
    };
    // The draw is the queue's value times the held weight, 4: values below 0.75 take A.
    struct Draw {
        float value;
        const char* id;
    };
    // With the total of 4, 0.7 gives 2.8, below A's 3, while 0.76 gives 3.04 and falls to B. A
    // value of 1.0 lands exactly on the total and must still choose the last entry that holds.
    for (Draw d : {Draw{0.0f, "CVA"}, {0.7f, "CVA"}, {0.76f, "CVB"}, {0.99f, "CVB"}, {1.0f, "CVB"}}) {
        auto list = entries();
        Player::m_listRandomVal2 = {d.value};
        EXPECT_EQ(Conversation::ChooseConversation(list, 0), d.id) << "value " << d.value;
        EXPECT_EQ(list[0].m_weight, 3) << "type 0 keeps the weights";
    }
    // CVC comes last and its condition fails, so false is what remains in the shared result after
    // the draw.
    EXPECT_FALSE(GlobalCtrl::m_curConditionResult) << "the last entry's result is kept";

    auto list = entries();
    Player::m_listRandomVal2 = {0.5f};
    EXPECT_EQ(Conversation::ChooseConversation(list, 1), "CVA");
    EXPECT_EQ(list[0].m_weight, 1) << "the chosen weight becomes 1";
    // A is now 1 and the total 2, so 0.6 gives 1.2 and passes A. With the old weight of 3 it would
    // give 2.4 and choose A again.
    Player::m_listRandomVal2 = {0.6f};
    EXPECT_EQ(Conversation::ChooseConversation(list, 1), "CVB") << "now 1:1";

    // Three to one over many draws of the queue.
    int a = 0;
    for (int i = 0; i < 4000; ++i) {
        auto l = entries();
        if (Conversation::ChooseConversation(l, 0) == "CVA") ++a;
    }
    // For independent draws at 0.75 the standard deviation over 4000 is about 0.007, so a margin
    // of 0.03 is more than four of them and chance failures are rare.
    EXPECT_NEAR(a / 4000.0, 0.75, 0.03);
    EXPECT_TRUE(TakeTips().empty());

    // With no entry left to draw from, the result is an empty id and a tip. The check just above
    // that no tips are waiting ties this tip to this call.
    std::vector<ConversationCondition> none(1);
    none[0].m_listCondition = {kFalse};
    EXPECT_EQ(Conversation::ChooseConversation(none, 0), "");
    EXPECT_EQ(TakeTips(), "无法跳转任何对话");

    std::vector<ConversationCondition> huge(2);
    // The two weights add up to 4294967294, which does not fit in an int. Equal weights at 1.0
    // would ordinarily reach B, so the A expected here pins down how the total is kept within
    // range, not a fair share.
    huge[0].m_weight = INT_MAX, huge[0].m_conversationID = "CVA";
    huge[1].m_weight = INT_MAX, huge[1].m_conversationID = "CVB";
    Player::m_listRandomVal2 = {1.0f};
    EXPECT_EQ(Conversation::ChooseConversation(huge, 0), "CVA") << "weights too large to add stay within range";
}

TEST_F(DialogueRulesTest, TheTableCheckNamesABadLevelAndAnUnknownOptionAndTheLoadGoesOn) {
    GlobalCtrl::m_contentWarnings.clear();
    // EXPECT is used because the ASSERT macros return without a value, which a lambda returning a
    // document does not allow.
    auto doc = [](const char* text) {
        engine::JsonDocument d = engine::JsonDocument::Parse(text);
        EXPECT_TRUE(d.IsValid());
        return d;
    };
    Conversation::m_jsonDataConversation = doc(R"([{"id":"CV1"}])");
    // Each row has one bad cell: level 7 in row 0, and in row 1 the option DO9, which the option
    // table below lacks. DO1 in the same cell is known and must raise no warning.
    Conversation::m_jsonDataDialog = doc(R"([
        {"id":"CV1","speakerType":"1","npcID":"","dialog":"a","dialogTc":"a","dialogEn":"a","else":"0",
         "conditionLevel":"7","condition":"","option":""},
        {"id":"CV1","speakerType":"1","npcID":"","dialog":"b","dialogTc":"b","dialogEn":"b","else":"0",
         "conditionLevel":"0","condition":"","option":"DO1@DO9"}])");
    Conversation::m_jsonDataEC = doc("[]");
    DialogOption::m_jsonData = doc(R"([{"id":"DO1","name":"好","nameTc":"好","nameEn":"OK","condition":""}])");
    DialogOption::m_jsonDataEC = doc("[]");
    Conversation::InitAll();
    DialogOption::InitAll();
    // Both rows are kept despite their bad cells. This is an ASSERT, like the next one, because
    // the lines after them index into the warnings.
    ASSERT_EQ(GlobalCtrl::m_dicConversation["CV1"]->m_listDialog.size(), 2u);
    ASSERT_EQ(GlobalCtrl::m_contentWarnings.size(), 2u);
    EXPECT_EQ(GlobalCtrl::m_contentWarnings[0].m_key, "conditionLevel");
    EXPECT_EQ(GlobalCtrl::m_contentWarnings[0].m_row, 0);
    EXPECT_EQ(GlobalCtrl::m_contentWarnings[1].m_key, "option");
    EXPECT_EQ(GlobalCtrl::m_contentWarnings[1].m_row, 1);
    EXPECT_NE(GlobalCtrl::m_contentWarnings[1].m_reason.find("DO9"), std::string::npos);
    GlobalCtrl::m_contentWarnings.clear();
    // The parsed tables are static as well, so each is replaced by an empty document before
    // another test can load from them.
    for (auto* d : {&Conversation::m_jsonDataConversation, &Conversation::m_jsonDataDialog, &Conversation::m_jsonDataEC,
                    &DialogOption::m_jsonData, &DialogOption::m_jsonDataEC})
        *d = engine::JsonDocument();
}
