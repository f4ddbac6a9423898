// Centre tips and the game log.
#include <map>
#include <thread>

#include "GameFixture.h"
#include "game/content/GamePlace.h"
#include "game/core/UI_TipsCenterRowUI.h"
#include "game/player/GameLog.h"
#include "game/player/Player.h"

namespace {
class TipsTest : public GameTest {
protected:
    // These tests skip the start scene, so the tips and the GlobalUpdate object that steps them
    // are made by hand. The object is kept across loads as in the game, and one frame lets it
    // start before any tip is asked for.
    void SetUp() override {
        GameTest::SetUp();
        GlobalCtrl::InitCenterTips();
        engine::Object::DontDestroyOnLoad(engine::Templates::Instantiate("GlobalUpdate"));
        Frames();
    }
    static std::vector<std::string> Shown() {
        std::vector<std::string> out;
        for (auto* row : UI_TipsCenterRowUI::m_listShowRow) out.push_back(row->m_textTips->text());
        return out;
    }
    // Frames each text was on screen: first and last frame seen, and how many rows were seen
    // at most at once.
    struct Seen {
        // Both ends count from the start of one Watch call and are inclusive, so a text seen in
        // frames 0 to 119 was up for 120 frames.
        long first = -1, last = -1;
    };
    // Maps each text to the separate stretches it was on screen. Two rows showing the same text at
    // once count as one stretch, so overlapping copies have to be counted by rows instead.
    std::map<std::string, std::vector<Seen>> Watch(int frames, size_t* maxVisible = nullptr) {
        std::map<std::string, std::vector<Seen>> seen;
        std::vector<std::string> before;
        for (int f = 0; f < frames; ++f) {
            Frames();
            std::vector<std::string> now = Shown();
            if (maxVisible) *maxVisible = std::max(*maxVisible, now.size());
            for (const auto& t : now) {
                // A text missing from the previous frame starts a new stretch, any other extends
                // its last one. The back() below is never called on an empty list, because a text
                // seen in the previous frame was entered then.
                bool was = std::find(before.begin(), before.end(), t) != before.end();
                if (!was) seen[t].push_back({f, f});
                else seen[t].back().last = f;
            }
            before = now;
        }
        return seen;
    }
};
}  // namespace

TEST_F(TipsTest, TenTextsInOneFrameComeOnePerSecondAndStayTwoSeconds) {
    for (int i = 0; i < 10; ++i) GlobalCtrl::ShowCenterTips("tip " + std::to_string(i), 2, false);
    size_t maxVisible = 0;
    // Twelve seconds: the tenth tip starts about nine seconds in and stays for two.
    auto seen = Watch(12 * 60, &maxVisible);
    ASSERT_EQ(seen.size(), 10u);
    long prevFirst = -1000;
    for (int i = 0; i < 10; ++i) {
        const auto& s = seen["tip " + std::to_string(i)];
        ASSERT_EQ(s.size(), 1u);
        if (i > 0) {
            EXPECT_GE(s[0].first - prevFirst, 60) << "at most one new tip per second";
            // Two frames of slack, because a tip can only start on a frame and the timer may pass
            // its second slightly late.
            EXPECT_LE(s[0].first - prevFirst, 62);
        }
        EXPECT_NEAR(s[0].last - s[0].first + 1, 120, 2) << "two seconds on screen";
        prevFirst = s[0].first;
    }
    // A life of two seconds and a start every second put two rows up together. A third is allowed
    // for the frame in which one goes as the next comes.
    EXPECT_LE(maxVisible, 3u);
    EXPECT_GE(maxVisible, 2u);
    EXPECT_LE(UI_TipsCenterRowUI::m_listRowPool.size() + UI_TipsCenterRowUI::m_listShowRow.size(), 3u)
        << "rows are reused, never more than are shown at once";
}

TEST_F(TipsTest, ATextOnScreenIsNotRepeatedButAQueuedOneIs) {
    GlobalCtrl::ShowCenterTips("same", 2, false);
    // Time for the tip to move from the queue to the screen, since only a text already showing is
    // refused.
    Frames(2);
    ASSERT_EQ(Shown(), std::vector<std::string>{"same"});
    GlobalCtrl::ShowCenterTips("same", 2, false);  // on screen: dropped
    EXPECT_TRUE(GlobalCtrl::m_listCenterTipsWaiting.empty());
    auto seen = Watch(4 * 60);
    EXPECT_EQ(seen["same"].size(), 1u);
    // Gone from the screen, it shows again; twice while waiting, twice one second apart.
    GlobalCtrl::ShowCenterTips("other", 2, false);
    GlobalCtrl::ShowCenterTips("twice", 2, false);
    GlobalCtrl::ShowCenterTips("twice", 2, false);
    // "other" starts at about 0 s and the two copies at about 1 s and 2 s. The first copy lasts
    // until 3 s, so they overlap and form a single stretch, and all is over by 4 s.
    seen = Watch(6 * 60);
    ASSERT_EQ(seen["twice"].size(), 1u) << "the second one starts while the first is still up";
    EXPECT_EQ(GlobalCtrl::m_listCenterTipsWaiting.size(), 0u);
    EXPECT_EQ(UI_TipsCenterRowUI::m_listShowRow.size(), 0u);
}

TEST_F(TipsTest, ASecondQueuedCopyShowsAfterTheFirstHasGone) {
    // Queued twice before either shows: the first is on screen when the second's turn comes
    // a second later, so the second still shows (the queue is not searched).
    GlobalCtrl::ShowCenterTips("twice", 2, false);
    GlobalCtrl::ShowCenterTips("twice", 2, false);
    int rows = 0;
    for (int f = 0; f < 5 * 60; ++f) {
        Frames();
        // Counts rows and not texts, as the two copies read the same.
        rows = std::max(rows, (int)UI_TipsCenterRowUI::m_listShowRow.size());
    }
    EXPECT_EQ(rows, 2) << "two rows with the same text, one second apart";
}

TEST_F(TipsTest, EveryTipLastsTwoSecondsWhateverTheCallerAsks) {
    // The caller asks for 50 seconds, but the tip must still go after 120 frames.
    GlobalCtrl::ShowCenterTips("long", 50, false);
    auto seen = Watch(5 * 60);
    ASSERT_EQ(seen["long"].size(), 1u);
    EXPECT_NEAR(seen["long"][0].last - seen["long"][0].first + 1, 120, 2);
}

TEST_F(TipsTest, TipsGoOnWhileTheWorldIsPaused) {
    auto field = std::make_shared<GamePlace>();
    field->m_type = PlaceType::Field;
    Player::m_curPlace = field;
    GlobalCtrl::m_isInUI = true;
    // The pause needs both a field place and an open screen, and it takes a frame before the time
    // scale follows.
    Frames();
    ASSERT_EQ(engine::Time::timeScale, 0);
    GlobalCtrl::ShowCenterTips("paused", 2, false);
    auto seen = Watch(3 * 60);
    ASSERT_EQ(seen["paused"].size(), 1u);
    // The same 120 frames as in a running game, so tips must be timed by unscaled time.
    EXPECT_NEAR(seen["paused"][0].last - seen["paused"][0].first + 1, 120, 2);
}

TEST_F(TipsTest, TheLogKeepsDroppedDuplicatesAndTheLatestHundred) {
    Player::m_day = 3;
    GlobalCtrl::ShowCenterTips("logged", 2, true);
    Frames(2);
    GlobalCtrl::ShowCenterTips("logged", 2, true);  // dropped from the screen, still logged
    ASSERT_EQ(Player::m_listLog.size(), 2u);
    EXPECT_EQ(Player::m_listLog[1]->m_description, "logged");
    EXPECT_EQ(Player::m_listLog[1]->m_day, 3);
    EXPECT_EQ(Player::m_listLog[1]->m_date, Player::GetCurrentDate());

    // Two entries are there already, so 98 more fill the log to exactly 100 with nothing evicted
    // yet.
    for (int i = 0; i < 98; ++i) GlobalCtrl::AddToLog("entry " + std::to_string(i));
    ASSERT_EQ(Player::m_listLog.size(), 100u);
    // Both pointers are taken before the eviction, to follow the entries themselves and not their
    // texts.
    GameLog* oldest = Player::m_listLog.front();
    GameLog* second = Player::m_listLog[1];
    GlobalCtrl::AddToLog("the 101st");
    EXPECT_EQ(Player::m_listLog.size(), 100u);
    EXPECT_EQ(Player::m_listLog.back()->m_description, "the 101st");
    EXPECT_EQ(Player::m_listLog.front(), second) << "the second entry is now the first";
    // GetOne hands out the entry just returned, so the same address proves that it was recycled.
    EXPECT_EQ(GameLog::GetOne(), oldest) << "the evicted entry went back to the pool";
}

TEST_F(TipsTest, ATipAskedForOffTheMainThreadIsShownByTheMainThread) {
    std::thread worker([] { GlobalCtrl::ShowCenterTips("from the worker", 2, false); });
    // Joining first means the request is complete and the worker is gone, so the queue can be read
    // here without a race.
    worker.join();
    EXPECT_TRUE(GlobalCtrl::m_listCenterTipsWaiting.empty()) << "not touched by the worker";
    // The frames run on the main thread, which takes over the request and puts it on screen.
    Frames(2);
    EXPECT_EQ(Shown(), std::vector<std::string>{"from the worker"});
}

TEST(RichText, TypedTextCannotOpenOrCloseAColourSpan) {
    std::string name = "<color=#ff0000>Evil</color>";
    std::string shown = GlobalCtrl::EscapeRichText(name);
    EXPECT_EQ(shown.find('<'), std::string::npos);
    EXPECT_EQ(shown.find('>'), std::string::npos);
    // Stripping tags changes nothing, so the rich text reader sees plain text in the escaped name.
    EXPECT_EQ(engine::StripRichText(shown), shown) << "no tag is read in it";
    // A name without angle brackets comes back unchanged, characters of several bytes included.
    EXPECT_EQ(GlobalCtrl::EscapeRichText("勇者 Ann"), "勇者 Ann");
}
