// NPC bodies (pool per NPC, re-binding, recycling, the HUD's reach and angle), doors in
// and out of the home with the HUD's outdoor parts, and road blocks registering.
#include "PlacesFixture.h"
#include "engine/physics/Layers.h"
#include "engine/render/Effects.h"
#include "game/content/NPC.h"
#include "game/core/NetworkPlayer.h"
#include "game/world/MiniMapTagCtrl.h"
#include "game/world/NPCCtrl.h"
#include "game/world/ObstacleCtrl.h"
#include "game/world/TransferCtrl.h"

namespace {

using engine::Vector3;

TEST_F(PlacesTest, TheHUDPicksAnNPCWithinItsReachAtTheAnglesOfItsDistance) {
    NPCCtrl* body = NPCCtrl::GetOne("NPC1001");
    const float r = body->m_radius;
    EXPECT_FLOAT_EQ(body->GetJudgeDis(), r + 3);
    struct Case {
        float dis, angle;
    };
    for (Case c : {Case{r + 0.5f, 170}, Case{r + 1.5f, 120}, Case{r + 2.5f, 60}, Case{r + 2.99f, 60}})
        EXPECT_EQ(body->GetJudgeAngle(c.dis), c.angle) << c.dis - r;
    // Beyond r + 3 it is out of reach whatever the angle: straight ahead, the HUD's rule picks
    // it just inside and not just outside.
    auto picked = [&](float dis) {
        float best = 360;
        return UI_GameUI::IsBetterTarget({}, {0, 0, 1}, {0, 0, dis}, body->GetJudgeDis(),
                                         [body](float d) { return body->GetJudgeAngle(d); }, best);
    };
    EXPECT_TRUE(picked(r + 2.99f));
    EXPECT_FALSE(picked(r + 3.01f));
}

// The minimap shows every NPC: one marker under the body, drawn by the minimap cameras only,
// in the NPC's career colour, and still one after the body is recycled and taken again.
TEST_F(PlacesTest, AnNPCBodyCarriesOneMinimapMarkerInItsCareersColour) {
    auto npc = GlobalCtrl::m_dicNPC.at("NPC1001");
    auto markers = [](NPCCtrl* body) {
        std::vector<engine::Object*> out;
        for (engine::Transform* c : body->transform().children())
            if (c->object()->GetComponent<MiniMapTagCtrl>()) out.push_back(c->object());
        return out;
    };
    NPCCtrl* body = NPCCtrl::GetOne(npc);
    auto found = markers(body);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->layer(), engine::Layers::kMiniMap);
    auto* disc = found[0]->GetComponent<engine::Decal>();
    ASSERT_NE(disc, nullptr);
    const engine::Color want = MiniMapTagCtrl::ColorOf(*npc);
    EXPECT_EQ(disc->color.r, want.r);
    EXPECT_EQ(disc->color.g, want.g);
    EXPECT_EQ(disc->color.b, want.b);
    body->Recycle();
    EXPECT_EQ(NPCCtrl::GetOne(npc), body);
    EXPECT_EQ(markers(body).size(), 1u);
}

TEST_F(PlacesTest, EachNPCHasItsOwnBodyBoundToTheCurrentDefinition) {
    auto a = GlobalCtrl::m_dicNPC.at("NPC1001"), b = GlobalCtrl::m_dicNPC.at("NPC1002");
    // Two NPCs of one model still get a body each.
    auto twin = std::make_shared<NPC>(*b);
    twin->m_id = "NPC9001";
    twin->m_iconID = a->m_iconID;
    NPCCtrl* bodyA = NPCCtrl::GetOne(a);
    NPCCtrl* bodyTwin = NPCCtrl::GetOne(twin);
    EXPECT_NE(bodyA, bodyTwin);
    EXPECT_EQ(bodyTwin->m_npc, twin);
    // A rebuild of the tables (a mod load) replaces the definition: the body follows it.
    auto rebuilt = std::make_shared<NPC>(*a);
    GlobalCtrl::m_dicNPC["NPC1001"] = rebuilt;
    EXPECT_EQ(NPCCtrl::GetOne("NPC1001"), bodyA);
    EXPECT_EQ(bodyA->m_npc, rebuilt);
    EXPECT_THROW(NPCCtrl::GetOne("NPC9999"), std::runtime_error);
}

TEST_F(PlacesTest, RecyclingParksAnActiveBodyOnceAndLeavesAnInactiveOneAlone) {
    NPCCtrl* body = NPCCtrl::GetOne("NPC1001");
    body->SetPosition(Vector3{5, 0, 5});
    body->Recycle();
    EXPECT_FALSE(body->object()->activeSelf());
    EXPECT_EQ(body->transform().position(), (Vector3{0, -600, 0}));
    body->transform().SetPosition({1, 2, 3});
    body->Recycle();
    EXPECT_EQ(body->transform().position(), (Vector3{1, 2, 3}));
    EXPECT_EQ(NPCCtrl::GetOne("NPC1001"), body);
    EXPECT_TRUE(body->object()->activeSelf());
}

// A hero's body as the doors meet it: tagged "Player", with a moving collider.
PlayerCtrl* Hero(const char* name) {
    engine::Object* o = engine::Object::Create(name);
    o->SetTag("Player");
    auto* col = o->AddComponent<engine::CapsuleCollider>();
    col->SetRadius(0.38f);
    col->SetHeight(1.8f);
    col->SetCenter({0, 0.9f, 0});
    engine::Object::DontDestroyOnLoad(o);
    return o->AddComponent<PlayerCtrl>();
}

class DoorTest : public PlacesTest {
protected:
    void SetUp() override {
        PlacesTest::SetUp();
        if (HasFatalFailure()) return;
        for (engine::Object** part :
             {&UI_GameUI::m_UI->m_partMiniMap, &UI_GameUI::m_UI->m_partBigMapButton, &UI_GameUI::m_UI->m_buttonNavigate})
            *part = engine::Object::Create("Part", &UI_GameUI::m_UI->transform());
        Load("GP1001", 1);
        hero = Hero("Hero");
        Player::m_playerCtrl = hero;
        hero->SetPosition(*PosCtrl::m_dicPlayerPos.at("P2"));
        Frames(3);
    }
    // Puts the body into the door's zone and lets the physics see it.
    void Touch(PlayerCtrl* body, const char* door) {
        body->transform().SetPosition(engine::Object::Find(door)->transform().position() + Vector3{0, -1, 0});
        Frames(3);
    }
    bool PartsShown() const {
        auto* ui = UI_GameUI::m_UI;
        return ui->m_partMiniMap->activeSelf() && ui->m_partBigMapButton->activeSelf() && ui->m_buttonNavigate->activeSelf();
    }
    bool PartsHidden() const {
        auto* ui = UI_GameUI::m_UI;
        return !ui->m_partMiniMap->activeSelf() && !ui->m_partBigMapButton->activeSelf() &&
               !ui->m_buttonNavigate->activeSelf();
    }
    PlayerCtrl* hero = nullptr;
};

TEST_F(DoorTest, TheHouseDoorsLeadOutAndBackInWithTheHUDsOutdoorParts) {
    ASSERT_TRUE(Player::m_isIndoor);
    ASSERT_EQ(TransferCtrl::m_listTransferCtrl.size(), 2u);  // the pair, for the navigation

    Touch(hero, "HouseDoorIn");
    EXPECT_FALSE(Player::m_isIndoor);
    EXPECT_LT(Vector3::Distance(hero->transform().position(), PosCtrl::m_dicTransPos.at("T1")->m_pos), 0.01f);
    EXPECT_TRUE(PartsShown());

    Touch(hero, "HouseDoorOut");
    EXPECT_TRUE(Player::m_isIndoor);
    EXPECT_LT(Vector3::Distance(hero->transform().position(), PosCtrl::m_dicTransPos.at("T2")->m_pos), 0.01f);
    EXPECT_TRUE(PartsHidden());
}

TEST_F(DoorTest, InARoomTheBigMapStaysHiddenOutsideAndAnotherHerosCopyMovesNobody) {
    NetworkPlayer::m_isMultiPlayer = true;
    Touch(hero, "HouseDoorIn");
    EXPECT_FALSE(Player::m_isIndoor);
    EXPECT_TRUE(UI_GameUI::m_UI->m_partMiniMap->activeSelf());
    EXPECT_FALSE(UI_GameUI::m_UI->m_partBigMapButton->activeSelf());

    // A room member's hero walks into the door: ours stays outside.
    PlayerCtrl* other = Hero("OtherHero");
    Vector3 before = hero->transform().position();
    Touch(other, "HouseDoorOut");
    EXPECT_FALSE(Player::m_isIndoor);
    EXPECT_EQ(hero->transform().position(), before);
    NetworkPlayer::m_isMultiPlayer = false;
}

TEST_F(PlacesTest, ARoadBlockThatStartsHiddenRegistersItsIdAndIdsAreUnique) {
    std::string err;
    auto doc = engine::JsonDocument::Parse(
        R"({"name": "Blocks", "children": [
             {"name": "Gate", "active": false, "components": {"obstacle": {"id": "OB1"}}},
             {"name": "Fence", "components": {"obstacle": {"id": "OB1"}}}]})",
        &err);
    ASSERT_TRUE(doc.IsValid()) << err;
    engine::Templates::Build(doc.Root(), nullptr, "test");
    auto it = GlobalCtrl::m_dicObstacle.find("OB1");
    ASSERT_NE(it, GlobalCtrl::m_dicObstacle.end());
    ASSERT_NE(it->second.Get(), nullptr);
    EXPECT_EQ(it->second->object()->name(), "Gate");
    EXPECT_TRUE(Logged("road block id \"OB1\" is used twice"));
}

}  // namespace
