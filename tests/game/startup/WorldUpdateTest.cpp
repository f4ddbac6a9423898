// The world update object: time scale, play timers, the story event queue and the
// de-overlap pass; the multiplayer flag holder.
#include <stdexcept>

#include "GameFixture.h"
#include "engine/render/Effects.h"
#include "game/content/GamePlace.h"
#include "game/story/GlobalUpdateCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/UI_TipsCenterRowUI.h"
#include "game/player/Player.h"
#include "game/story/GameEvent.h"

namespace {
// Joins the texts of the rows in m_listShowRow in list order, with no separator. An exact match
// with one tip therefore also shows that no second row with text is up.
std::string ShownTips() {
    std::string s;
    for (auto* row : UI_TipsCenterRowUI::m_listShowRow) s += row->m_textTips->text();
    return s;
}

std::shared_ptr<GamePlace> Place(PlaceType type) {
    auto p = std::make_shared<GamePlace>();
    p->m_type = type;
    return p;
}

class WorldUpdateTest : public GameTest {
protected:
    void SetUp() override {
        // The base fixture comes first, then the tip rows, then the GlobalUpdate object, so the
        // rows are ready before that object sees its first frame.
        GameTest::SetUp();
        GlobalCtrl::InitCenterTips();
        engine::Object::DontDestroyOnLoad(engine::Templates::Instantiate("GlobalUpdate"));
        Frames();
    }
    void TearDown() override {
        // These statics outlive the test, while the callbacks stored in them refer to locals of
        // the test body, which are gone by now. They are emptied before the base teardown so that
        // nothing can call into a dead Crowd or counter.
        GlobalUpdateCtrl::m_executeEvent = nullptr;
        GlobalUpdateCtrl::m_monsterUnits = {};
        GlobalUpdateCtrl::m_summonUnits = {};
        GameTest::TearDown();
    }
};
}  // namespace

TEST_F(WorldUpdateTest, TheTimeScaleStopsOnlyForAScreenInAFieldInSinglePlayerPlay) {
    // The scale is 0 only when four things agree: a screen is open, the place is a field or
    // stronghold, play is not multiplayer and no story event forces time on. Each row expecting 1
    // breaks one of these.
    struct Case {
        const char* what;
        std::shared_ptr<GamePlace> place;
        bool inUI, multiplayer, forced;
        float scale;
    } cases[] = {
        {"bag open in a field", Place(PlaceType::Field), true, false, false, 0},
        {"bag open in a stronghold", Place(PlaceType::Stronghold), true, false, false, 0},
        {"bag open in a city", Place(PlaceType::City), true, false, false, 1},
        {"bag open in a room", Place(PlaceType::Field), true, true, false, 1},
        {"a story event keeps time going", Place(PlaceType::Field), true, false, true, 1},
        {"no screen open", Place(PlaceType::Field), false, false, false, 1},
        {"the start screen: no place", nullptr, true, false, false, 1},
    };
    for (const Case& c : cases) {
        // Every row writes all four inputs, so none inherits a value from the row before.
        Player::m_curPlace = c.place;
        GlobalCtrl::m_isInUI = c.inUI;
        NetworkPlayer::m_isMultiPlayer = c.multiplayer;
        GlobalCtrl::m_forceTimeGoing = c.forced;
        // The computed value is checked first, then the engine's time scale after a frame, which
        // separates a wrong rule from a rule that is not applied.
        EXPECT_EQ(GlobalUpdateCtrl::ComputeTimeScale(), c.scale) << c.what;
        Frames();
        EXPECT_EQ(engine::Time::timeScale, c.scale) << c.what << " (set by the world update)";
    }
    NetworkPlayer::m_isMultiPlayer = false;
}

TEST_F(WorldUpdateTest, TheInteractionTargetIsOutlinedInCyanEachFrameItIsSet) {
    engine::Object* target = engine::Object::Create("Chest");
    auto* outline = target->AddComponent<engine::Outline>();
    Frames();
    EXPECT_FALSE(outline->isLit());
    GlobalCtrl::m_tmpHighlighter.Reset(outline);
    Frames();
    EXPECT_TRUE(outline->isLit());
    EXPECT_EQ(outline->color(), engine::Color(0, 1, 1, 1));
    // Clearing the reference is all it takes to put the outline out; nothing here switches the
    // outline off directly.
    GlobalCtrl::m_tmpHighlighter.Reset(nullptr);
    Frames();
    EXPECT_FALSE(outline->isLit()) << "lit only in the frames it is set";
    GlobalCtrl::m_tmpHighlighter.Reset(outline);
    engine::Object::Destroy(target);
    Frames(2);  // a target that went away is simply skipped
}

TEST_F(WorldUpdateTest, PlayTimeCountsOnWhileTheWorldIsPaused) {
    Player::m_curPlace = Place(PlaceType::Field);
    GlobalCtrl::m_isInUI = true;
    // A frame has to pass before the pause reaches the engine's time scale. The baselines are read
    // after it, so they count paused time only.
    Frames();
    ASSERT_EQ(engine::Time::timeScale, 0);
    double cost = Player::m_costTime;
    float since = GlobalUpdateCtrl::m_timeSinceStart;
    // Sixty frames are expected to add one second, so the result rests on a step of 1/60 second
    // that the zero time scale does not shrink.
    Frames(60);
    EXPECT_NEAR(Player::m_costTime - cost, 1.0, 0.01);
    EXPECT_NEAR(GlobalUpdateCtrl::m_timeSinceStart - since, 1.0f, 0.01f);
}

TEST_F(WorldUpdateTest, OneStoryEventStartsPerFrameAndAFailureDoesNotBlock) {
    std::vector<std::pair<std::string, long>> ran;
    // Takes the place of real event execution and records which event started in which frame.
    // GE_bad throws while m_isExecuting is still true, so the caller has to clear the flag, or GE2
    // and GE3 would wait forever.
    GlobalUpdateCtrl::m_executeEvent = [&](GameEvent& e) {
        ran.emplace_back(e.m_id, engine::Time::frameCount);
        GameEvent::m_isExecuting = true;
        if (e.m_id == "GE_bad") throw std::runtime_error("broken row");
        GameEvent::m_isExecuting = false;  // a quick event ends at once
    };
    for (const char* id : {"GE1", "GE_bad", "GE2", "GE3"}) {
        auto e = std::make_shared<GameEvent>();
        e->m_id = id;
        GameEvent::AddToQueue(e);
    }
    Frames(6);
    ASSERT_EQ(ran.size(), 4u);
    // Consecutive frame numbers, such as 10, 11, 12, 13, show both that two events never share a
    // frame and that the failed one costs no extra frame.
    for (size_t i = 1; i < ran.size(); ++i) EXPECT_EQ(ran[i].second, ran[i - 1].second + 1) << "one per frame";
    EXPECT_FALSE(GameEvent::m_isExecuting);
    Frames(2);
    EXPECT_EQ(ShownTips(), "<GE_bad>事件执行异常:broken row");
}

TEST_F(WorldUpdateTest, ARunningEventHoldsTheQueue) {
    auto e1 = std::make_shared<GameEvent>();
    e1->m_id = "GE1";
    GameEvent::AddToQueue(e1);
    int runs = 0;
    GlobalUpdateCtrl::m_executeEvent = [&](GameEvent&) {
        ++runs;
        GameEvent::m_isExecuting = true;  // a screen that ends the event later
    };
    // The same event is queued a second time before any frame has run. Both entries count, as the
    // second run below shows.
    GameEvent::AddToQueue(e1);
    Frames(5);
    EXPECT_EQ(runs, 1);
    // Ending the event releases the queue. The second run sets the flag again.
    GameEvent::EndExecuting();
    Frames(2);
    EXPECT_EQ(runs, 2);
}

namespace {
// Monsters on a line for the de-overlap pass.
struct Crowd {
    // The three vectors run in parallel: index i is the same monster in each, so they must have
    // equal length.
    std::vector<engine::Vector3> pos;
    std::vector<int> priority;
    std::vector<bool> dying;
    int moves = 0;
    // The callbacks capture this, so the Crowd must stay at its address for as long as the
    // returned units are in use. Each setPosition call counts as a move, even one that writes the
    // same position.
    GlobalUpdateCtrl::OverlapUnits Units() {
        GlobalUpdateCtrl::OverlapUnits u;
        u.count = [this] { return pos.size(); };
        // Indexing a vector<bool> yields a proxy object; the cast makes the callback return a
        // plain bool.
        u.isDying = [this](size_t i) { return (bool)dying[i]; };
        u.priority = [this](size_t i) { return priority[i]; };
        // With 0.5 for everyone, two monsters overlap when their centres are less than 1.0 apart.
        u.radius = [](size_t) { return 0.5f; };
        u.position = [this](size_t i) { return pos[i]; };
        u.setPosition = [this](size_t i, engine::Vector3 p) {
            pos[i] = p;
            ++moves;
        };
        return u;
    }
};
}  // namespace

TEST_F(WorldUpdateTest, TheDeOverlapPassTakesOneMonsterPerFrame) {
    Crowd crowd;
    for (int i = 0; i < 20; ++i) {
        crowd.pos.push_back({i * 5.0f, 0, 0});  // far apart: nothing moves
        crowd.priority.push_back(50);
        crowd.dying.push_back(false);
    }
    crowd.pos[1] = {0.5f, 0, 0};  // overlaps monster 0
    GlobalUpdateCtrl::m_monsterUnits = crowd.Units();
    Frames(1);
    EXPECT_EQ(crowd.moves, 1) << "monster 0 pushes monster 1 in its frame";
    EXPECT_NEAR(crowd.pos[1].x, 0.6f, 1e-5f);
    EXPECT_NEAR(crowd.pos[0].x, 0.0f, 1e-5f) << "monster 1's turn is the next frame";
    Frames(1);
    // Now monster 1 at 0.6 is the one pushing. The gap is still under 1.0, so monster 0 goes 0.1
    // the other way, from 0 to -0.1.
    EXPECT_NEAR(crowd.pos[0].x, -0.1f, 1e-5f);
}

TEST(DeOverlap, PushesOnlyLiveNeighboursOfTheSamePriority) {
    Crowd crowd;
    // Monster 0 is A, the one pushing. The others each lie within 1.0 of it and differ in one
    // respect: 1 is an ordinary neighbour, 2 has another priority, 3 is dying and 4 shares A's
    // position.
    crowd.pos = {{0, 0, 0}, {0.5f, 0, 0}, {0, 0, 0.5f}, {-0.5f, 0, 0}, {0, 0, 0}};
    crowd.priority = {50, 50, 40, 50, 50};
    crowd.dying = {false, false, false, true, false};
    GlobalUpdateCtrl::PushApart(crowd.Units(), 0, true);
    EXPECT_NEAR(crowd.pos[1].x, 0.6f, 1e-5f) << "0.1 away along A to B";
    EXPECT_EQ(crowd.pos[2], (engine::Vector3{0, 0, 0.5f})) << "another avoidance priority";
    EXPECT_EQ(crowd.pos[3], (engine::Vector3{-0.5f, 0, 0})) << "dying";
    EXPECT_EQ(crowd.pos[4], (engine::Vector3{0, 0, 0})) << "on top of A: no direction";
    // Summons: no dying or priority test.
    GlobalUpdateCtrl::PushApart(crowd.Units(), 0, false);
    // The first call left monsters 2 and 3 at 0.5 from A, so one push of 0.1 takes each to 0.6
    // along its own axis.
    EXPECT_NEAR(crowd.pos[2].z, 0.6f, 1e-5f);
    EXPECT_NEAR(crowd.pos[3].x, -0.6f, 1e-5f);
}

TEST_F(WorldUpdateTest, TheDeOverlapPassWalksTwentyMonstersInTwentyFramesSkippingTheDying) {
    Crowd crowd;
    std::vector<long> visited;
    for (int i = 0; i < 20; ++i) {
        crowd.pos.push_back({i * 5.0f, 0, 0});
        crowd.priority.push_back(50);
        crowd.dying.push_back(i % 5 == 4);  // 4 dying ones
    }
    GlobalUpdateCtrl::OverlapUnits u = crowd.Units();
    // The plain callback is copied out before it is replaced; calling u.radius from inside the new
    // one would recurse.
    auto radius = u.radius;
    u.radius = [&, radius](size_t i) {
        visited.push_back(engine::Time::frameCount);
        return radius(i);
    };
    GlobalUpdateCtrl::m_monsterUnits = u;
    // A round takes 16 frames plus one idle frame, so 40 frames reach well into later rounds.
    Frames(40);
    // Each live monster's pass asks its own radius once, then every other live monster's.
    long firstPassFrames = 0;
    std::vector<long> frames;
    // One turn asks for many radii in the same frame, so repeats are folded: 7, 7, 7, 8, 8 becomes
    // 7, 8.
    for (long f : visited)
        if (frames.empty() || frames.back() != f) frames.push_back(f);
    ASSERT_GE(frames.size(), 17u);
    // Monsters 4, 9 and 14 are dying and lie inside this stretch; a turn spent on any of them
    // would leave a gap in the numbers.
    for (size_t i = 1; i < 16; ++i) EXPECT_EQ(frames[i], frames[i - 1] + 1);
    firstPassFrames = frames[15] - frames[0] + 1;
    EXPECT_EQ(firstPassFrames, 16) << "16 live monsters, the dying skipped in the same frame";
    EXPECT_EQ(frames[16], frames[15] + 2) << "one frame between rounds";
}

TEST_F(WorldUpdateTest, ACopyThatIsNotTheMasterNeverMovesMonsters) {
    Crowd crowd;
    // The pair overlaps as in the one-per-frame test, where the first frame already moves a
    // monster, so zero moves here comes from the multiplayer flag alone.
    crowd.pos = {{0, 0, 0}, {0.5f, 0, 0}};
    crowd.priority = {50, 50};
    crowd.dying = {false, false};
    GlobalUpdateCtrl::m_monsterUnits = crowd.Units();
    NetworkPlayer::m_isMultiPlayer = true;  // in a room, but not its master client
    Frames(10);
    EXPECT_EQ(crowd.moves, 0);
    NetworkPlayer::m_isMultiPlayer = false;
}

TEST_F(WorldUpdateTest, TheEmperorTitleCountsForTheLocalPlayer) {
    Player::m_listTitle.clear();
    EXPECT_FALSE(NetworkPlayer::HasEmperorEngine());
    // The title list is read at each call, so adding the id changes the answer with no refresh
    // step.
    Player::m_listTitle.push_back("GT1004");
    EXPECT_TRUE(NetworkPlayer::HasEmperorEngine());
    EXPECT_EQ(NetworkPlayer::m_wallFactor, 2);
}
