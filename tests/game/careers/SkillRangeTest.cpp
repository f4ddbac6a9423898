// Range decals: the shapes and their materials, the pool, and a monster's warning decal in a
// co-op room, which the other member sees with the owner's shape, radius and placement.
#include "RoomFixture.h"
#include "engine/render/Effects.h"
#include "game/hero/SkillRangeCtrl.h"

using engine::Vector3;

namespace {
class SkillRangeTest : public HeroFixture {
protected:
    void SetUp() override {
        HeroFixture::SetUp();
        SkillRangeCtrl::m_listSkillRangeCtrl.clear();
    }
};
class SkillRangeRoomTest : public RoomFixture {};
}  // namespace

TEST_F(SkillRangeTest, ShapesSetTheProjectorAndTheRedOnesTheStream) {
    SkillRangeCtrl* d = SkillRangeCtrl::GetOne(false);
    ASSERT_NE(d, nullptr);
    ASSERT_NE(d->m_projector, nullptr);
    struct Case {
        const char* what;
        std::function<void()> shape;
        float size, aspect;
        const DecalMaterial* mat;
    } cases[] = {
        {"circle", [&] { d->SetCircle(3); }, 3, 1, &d->m_matCircle},
        {"fan", [&] { d->SetFan(5); }, 5, 1, &d->m_matFan},
        {"line 15x1", [&] { d->SetLine(15, 1); }, 15, 1.0f / 30, &d->m_matLine},
        {"a wall 0.5 deep and 2.4 wide", [&] { d->SetLine(0.5f, 2.4f); }, 0.5f, 2.4f, &d->m_matLine},
        {"a line of no length draws nothing", [&] { d->SetLine(0, 1); }, 0, 0, &d->m_matLine},
        {"red circle", [&] { d->SetCircleRed(4); }, 4, 1, &d->m_matCircleRed},
        {"red fan", [&] { d->SetFanRed(6); }, 6, 1, &d->m_matFanRed},
    };
    for (const Case& c : cases) {
        c.shape();
        EXPECT_FLOAT_EQ(d->m_projector->size, c.size) << c.what;
        EXPECT_FLOAT_EQ(d->m_projector->aspect, c.aspect) << c.what;
        EXPECT_EQ(d->m_projector->texture, c.mat->texture) << c.what;
        EXPECT_EQ(d->m_projector->color.r, c.mat->color.r) << c.what;
    }
    EXPECT_EQ(d->m_networkType, 1);
    EXPECT_FLOAT_EQ(d->m_networkRadius, 6);
    d->SetCircleRed(2.5f);
    EXPECT_EQ(d->m_networkType, 0);
    EXPECT_FLOAT_EQ(d->m_networkRadius, 2.5f);
    // The player's white and the monsters' red tell apart at a glance.
    EXPECT_GT(d->m_matCircle.color.g, 0.9f);
    EXPECT_LT(d->m_matCircleRed.color.g, 0.3f);
    EXPECT_NE(d->m_matCircle.texture, d->m_matFan.texture);
    EXPECT_NE(d->m_matLine.texture, d->m_matFan.texture);
}

TEST_F(SkillRangeTest, ThePoolReusesParkedDecalsAndNeverHoldsOneTwice) {
    SkillRangeCtrl* a = SkillRangeCtrl::GetOne(false);
    SkillRangeCtrl* b = SkillRangeCtrl::GetOne(true);  // a monster's warning outside a room is local too
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(b->net(), nullptr);
    EXPECT_TRUE(a->object()->keepAcrossLoads());
    a->Recycle();
    a->Recycle();
    EXPECT_FALSE(a->object()->activeSelf());
    EXPECT_EQ(SkillRangeCtrl::m_listSkillRangeCtrl.size(), 1u);
    b->Recycle();
    EXPECT_EQ(SkillRangeCtrl::GetOne(false), a) << "taken from the front";
    EXPECT_TRUE(a->object()->activeSelf());
    EXPECT_EQ(SkillRangeCtrl::GetOne(false), b);
    EXPECT_TRUE(SkillRangeCtrl::m_listSkillRangeCtrl.empty());
    // Parked decals survive a scene load (a destroyed one would leave the pool).
    a->Recycle();
    engine::SceneManager::LoadScene("GP1003");
    Frames(1);
    ASSERT_EQ(SkillRangeCtrl::m_listSkillRangeCtrl.size(), 1u);
    EXPECT_EQ(SkillRangeCtrl::GetOne(false), a);
}

TEST_F(SkillRangeRoomTest, AMonstersWarningIsANetworkDecalThatTheOtherMemberSeesWhereTheOwnerPutIt) {
    ASSERT_TRUE(EnterRoom("decals"));
    SkillRangeCtrl* mine = SkillRangeCtrl::GetOne(true);
    ASSERT_NE(mine, nullptr);
    ASSERT_TRUE(mine->net());
    EXPECT_EQ(mine->net()->TemplateName(), "SkillRangeNet");
    EXPECT_TRUE(mine->HasLocalAuthority());
    EXPECT_TRUE(SkillRangeCtrl::m_listSkillRangeCtrl.empty());
    // The hero's own preview stays a local decal in a room.
    SkillRangeCtrl* preview = SkillRangeCtrl::GetOne(false);
    EXPECT_EQ(preview->net(), nullptr);

    mine->SetFanRed(3.5f);
    Vector3 at = HeroPos() + Vector3{4, 0, 2};
    mine->transform().SetPosition(at);
    mine->transform().SetRotation(engine::Quaternion::LookRotation({1, 0, 0}));
    uint32_t id = mine->net()->Id();
    auto copyOf = [&]() -> SkillRangeCtrl* {
        auto seen = member.client.Find(id);
        engine::Object* o = seen ? engine::net::LocalObject(*seen) : nullptr;
        return o ? o->GetComponent<SkillRangeCtrl>() : nullptr;
    };
    ASSERT_TRUE(Pump([&] {
        SkillRangeCtrl* c = copyOf();
        return c && c->m_networkType == 1 && Vector3::Distance(c->transform().position(), at) < 0.01f;
    }));
    SkillRangeCtrl* copy = copyOf();
    EXPECT_FALSE(copy->HasLocalAuthority());
    EXPECT_FLOAT_EQ(copy->m_projector->size, 3.5f);
    EXPECT_EQ(copy->m_projector->texture, copy->m_matFanRed.texture);
    EXPECT_GT(copy->transform().forward().x, 0.99f);

    // The owner moves it and changes it to a circle: the copy follows both.
    mine->SetCircleRed(6);
    mine->transform().SetPosition(at + Vector3{-2, 0, 5});
    ASSERT_TRUE(Pump([&] {
        return copy->m_networkType == 0 && Vector3::Distance(copy->transform().position(), at + Vector3{-2, 0, 5}) < 0.01f;
    }));
    EXPECT_FLOAT_EQ(copy->m_projector->size, 6);
    EXPECT_EQ(copy->m_projector->texture, copy->m_matCircleRed.texture);

    // Only the owner's recycle ends it, for every member.
    copy->Recycle();
    Pump([] { return false; }, 0.2);
    ASSERT_TRUE(member.client.Find(id));
    mine->Recycle();
    EXPECT_TRUE(Pump([&] { return !member.client.Find(id); }));
}
