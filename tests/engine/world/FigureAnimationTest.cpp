// A figure follows the animator on its object: state, clip time and cross-fades, and it
// stands still with the animator at time scale 0.
#include "WorldFixture.h"
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/render/Figure.h"
#include "engine/resources/Templates.h"

using namespace engine;

namespace {

class FigureAnimationTest : public WorldTest {};

TEST_F(FigureAnimationTest, TheFigureShowsTheAnimatorsState) {
    auto doc = Parse(R"({"name": "Wolf", "components": {
        "figure": {"look": "ForestWolf"},
        "animator": {"default": "Idle", "fade": 0.2, "states": [
            {"name": "Idle", "length": 1, "loop": true, "animState": 0},
            {"name": "Run", "length": 0.5, "loop": true, "animState": 1},
            {"name": "Die", "length": 1.5, "loop": false, "animState": 3}]}}})");
    Object* o = Templates::Build(doc.Root(), nullptr, "test");
    ASSERT_NE(o, nullptr);
    auto* fig = o->GetComponent<Figure>();
    auto* anim = o->GetComponent<Animator>();
    ASSERT_TRUE(fig && anim);
    Frames(2);
    EXPECT_EQ(fig->CurrentSample().state, "Idle");

    anim->SetInteger("AnimState", 1);
    Frames(3);
    FigureAnimSample s = fig->CurrentSample();
    EXPECT_EQ(s.state, "Run");
    EXPECT_EQ(s.previous, "Idle");  // still fading from it
    EXPECT_GT(s.weight, 0);
    EXPECT_LT(s.weight, 1);
    EXPECT_NEAR(s.time, anim->stateTime(), 1e-6f);
    EXPECT_FLOAT_EQ(s.length, 0.5f);

    anim->SetInteger("AnimState", 3);
    Frames(120);
    EXPECT_EQ(fig->CurrentSample().state, "Die");
    EXPECT_FALSE(fig->CurrentSample().loop);
    EXPECT_NEAR(fig->CurrentPose().fall, 90, 0.5f);

    // At time scale 0 the animator stops, and so does the pose.
    anim->SetInteger("AnimState", 1);
    Frames(10);
    Time::timeScale = 0;
    FigurePose before = fig->CurrentPose();
    Frames(10);
    EXPECT_FLOAT_EQ(fig->CurrentPose().legPitch[0], before.legPitch[0]);
    Time::timeScale = 1;
    Frames(5);
    EXPECT_NE(fig->CurrentPose().legPitch[0], before.legPitch[0]);

    // Without an animator the figure plays its own state.
    anim->SetEnabled(false);
    fig->Play("Walk", 0);
    EXPECT_EQ(fig->CurrentSample().state, "Walk");
}

}  // namespace
