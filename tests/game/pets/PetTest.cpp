// The pet: a new pet's figures, its saved record, how it picks a target and keeps its
// distance, and the pet screen's buttons and stones.
#include <cstring>

#include "engine/core/Binary.h"
#include "engine/resources/Templates.h"
#include "game/allies/PetCtrl.h"
#include "game/player/PetInfo.h"
#include "game/monsters/MonsterFixture.h"
#include "game/screens/pets/UI_PetUI.h"

namespace {

// Adds the pet to the monster fixture. The pet's statics are reset both before and after each
// test, because they would otherwise carry one test's pet into the next.
class PetTest : public monsters::MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        PetCtrl::ResetStatics();
        // With this much HP the monster outlives the pet's shots, so a test can watch its HP fall
        // without it dying and ceasing to be a target.
        Define({monsters::MonsterRow("MON9001", {{"hpLimit", "100000"}})});
    }
    void TearDown() override {
        PetCtrl::ResetStatics();
        MonsterTest::TearDown();
    }
    // The fire dragon standing at `pos`, facing +z, with the hero beside it.
    PetCtrl* Pet(engine::Vector3 pos) {
        Player::m_hasPet = true;
        // The player's record and the pet made from the template are given the same element, since
        // the pet's figures live in the record.
        Player::m_petInfo.Init(BattleAttribute::Fire);
        PetCtrl* pet = PetCtrl::GetOne(BattleAttribute::Fire);
        EXPECT_NE(pet, nullptr);
        // ASSERT macros cannot be used in a function that returns a value, so the failure is
        // recorded by EXPECT and the function leaves by hand. Callers must still check for null.
        if (!pet) return nullptr;
        pet->transform().SetPosition(pos);
        pet->transform().SetRotation(engine::Quaternion::Identity());
        Frames(1);
        return pet;
    }
};

// In a room every member makes the pet's copy from its bare name.
TEST_F(PetTest, EveryPetCanBeMadeByTheRoomFromItsName) {
    // Walks the element values 0 to 4, so each one needs a template name that is registered and
    // carries a PetCtrl.
    for (int e = 0; e < 5; ++e) {
        const char* name = PetCtrl::TemplateName((BattleAttribute)e);
        engine::Object* o = engine::Templates::Instantiate(name);
        ASSERT_NE(o, nullptr) << name;
        EXPECT_NE(o->GetComponent<PetCtrl>(), nullptr) << name;
        // The copy is made directly from the template, so the test has to destroy it itself.
        engine::Object::Destroy(o);
    }
}

TEST(PetInfo, ANewPetStartsWithItsElementsFigures) {
    for (int e = 0; e < 5; ++e) {
        PetInfo p;
        // Set beforehand to show that Init clears an old count instead of relying on a fresh
        // object.
        p.m_enhanceNum = 9;
        p.Init((BattleAttribute)e);
        EXPECT_EQ((int)p.m_battleAttribute, e);
        EXPECT_FLOAT_EQ(p.m_attackVal, 50);
        // Element 0 is the one that starts with poison damage; for the other four it must be
        // exactly 0.
        EXPECT_FLOAT_EQ(p.m_poisonDamage, e == 0 ? 50.0f : 0.0f) << "only the physic dragon poisons";
        EXPECT_FLOAT_EQ(p.m_criticalRate, 5);
        EXPECT_FLOAT_EQ(p.m_criticalVal, 1.5f);
        EXPECT_EQ(p.m_upgradePoint, 1);
        EXPECT_EQ(p.m_enhanceNum, 0);
    }
}

// The record is seven little-endian fields, written here from the layout, not by our writer.
TEST(PetInfo, TheRecordIsTwentyEightBytesInItsOrder) {
    engine::BinaryWriter w;
    w.WriteInt32(3);
    // In order: attack, poison damage, critical rate, critical value. The values all differ, so
    // two swapped fields would show. With the element before them and two counts after, that makes
    // 7 x 4 = 28 bytes.
    for (float f : {120.0f, 50.0f, 12.0f, 2.5f}) w.WriteFloat(f);
    w.WriteInt32(4);
    w.WriteInt32(7);
    std::string bytes = w.Take();
    ASSERT_EQ(bytes.size(), 28u);
    engine::BinaryReader r(bytes);
    PetInfo p;
    p.ReadFromBinary(r, 202402200);
    EXPECT_EQ(p.m_battleAttribute, BattleAttribute::Thunder);
    EXPECT_FLOAT_EQ(p.m_attackVal, 120);
    EXPECT_FLOAT_EQ(p.m_criticalVal, 2.5f);
    EXPECT_EQ(p.m_upgradePoint, 4);
    EXPECT_EQ(p.m_enhanceNum, 7);
    engine::BinaryWriter again;
    p.WriteToBinary(again);
    // Writing the record back must give the same bytes. This also covers the poison damage and the
    // critical rate, which are not checked singly above.
    EXPECT_EQ(again.Take(), bytes);
}

TEST_F(PetTest, TheTargetIsTheNearestMonsterWithHeightCountingFourTimes) {
    PetCtrl* pet = Pet({0, 0, 0});
    ASSERT_NE(pet, nullptr);
    CommonMonsterCtrl* above = Spawn("MON9001", {1, 0, 0});
    ASSERT_NE(above, nullptr);
    // Without the height factor this monster would be at 1 + 4 = 5, well inside 25, and would be
    // chosen.
    above->transform().SetPosition({1, 2, 0});  // 1 + 64 = 65 > 25
    EXPECT_EQ(pet->GetAttackTarget(PetCtrl::kJudgeDis), nullptr);
    CommonMonsterCtrl* ahead = Spawn("MON9001", {0, 0, 3});
    // At 3 x 3 = 9 this one is within 25, while the raised monster is still in the scene and still
    // passed over.
    EXPECT_EQ(pet->GetAttackTarget(PetCtrl::kJudgeDis), ahead);
    ahead->m_isDying = true;
    EXPECT_EQ(pet->GetAttackTarget(PetCtrl::kJudgeDis), nullptr) << "a dying monster is no target";
}

TEST_F(PetTest, AMonsterAheadIsShotThenThePetWaitsItsCoolDown) {
    // The hero stands close behind the pet and the monster straight ahead of it, so the pet has no
    // need to follow or turn before it shoots.
    Hero({0, 0, -1});
    PetCtrl* pet = Pet({0, 0, 0});
    ASSERT_NE(pet, nullptr);
    CommonMonsterCtrl* m = Spawn("MON9001", {0, 0, 3});
    ASSERT_NE(m, nullptr);
    const double hp = m->m_hp;
    // One counter serves both loops: the first gives up at 300 frames, the second once the total
    // passes 600, so a pet that never shoots ends in a failed check and not in a hang.
    int frames = 0;
    while (m->m_hp == hp && frames < 300) Frames(1), ++frames;
    EXPECT_LT(m->m_hp, hp) << "the shot hit";
    // After the attack's end the pet stands for 2 s before it acts again.
    while (pet->m_attackTime > PetCtrl::kCoolDown - 0.05f || pet->m_attackTime <= 0) {
        // The loop goes on until m_attackTime is above 0 but no more than 1.95, which is the start
        // of the cool-down; a longer time still belongs to the attack.
        Frames(1);
        if (++frames > 600) break;
    }
    EXPECT_NEAR(pet->m_attackTime, PetCtrl::kCoolDown, 0.1f);
    const engine::Vector3 at = pet->transform().position();
    // 100 frames are less than the roughly 1.95 s left, so the pet must still be waiting and its
    // position must be exactly the same.
    Frames(100);  // 1.7 s
    EXPECT_GT(pet->m_attackTime, 0);
    EXPECT_EQ(pet->transform().position(), at) << "it keeps still while cooling down";
}

TEST_F(PetTest, AMonsterTooCloseSendsThePetBackToTheHero) {
    // The hero is 2.5 behind the pet, which leaves it room to retreat, and the monster is only 1
    // ahead. Moving to a negative z is therefore moving away from the monster.
    PlayerCtrl* hero = Hero({0, 0, -2.5f});
    (void)hero;
    PetCtrl* pet = Pet({0, 0, 0});
    ASSERT_NE(pet, nullptr);
    Spawn("MON9001", {0, 0, 1});
    Frames(20);
    EXPECT_LT(pet->transform().position().z, -0.3f) << "backing off towards the hero";
}

TEST_F(PetTest, ThePetScreensButtonsFollowPointsCapsAndStones) {
    // The difficulty sets the cap on enhancements: 200 here, and 100 on Normal at the end of the
    // test.
    Player::m_difficulty = GameDifficulty::VeryHard;
    Pet({0, 0, 0});
    PetInfo& p = Player::m_petInfo;
    Player::m_bagEnhanceMaterial.fill("");
    // Two equal stones in different slots, so that the press below shows which one is used up.
    Player::m_bagEnhanceMaterial[3] = "EM1013";
    Player::m_bagEnhanceMaterial[7] = "EM1013";
    // The purse is changed only by adding, so the present amount is taken off first to arrive at
    // exactly 99, one short of the price.
    Player::AddMagicStone(-Player::GetMagicStone() + 99);
    UI_PetInfoUI::OpenUI();
    Frames(2);
    UI_PetInfoUI* s = UI_PetInfoUI::m_UI;
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->m_stoneID, "EM1013");
    EXPECT_EQ(s->m_textDynamic[5]->text(), "5%");
    EXPECT_EQ(s->m_textDynamic[6]->text(), "1.5");
    EXPECT_EQ(s->m_textEnhace[1]->text(), "0/200");
    EXPECT_FALSE(s->m_buttonEnhance->IsInteractable()) << "99 magic stones";
    EXPECT_EQ(s->m_textMagicStone->color, engine::Color(1, 0, 0, 1));

    Player::AddMagicStone(1);
    // The amount was changed outside the screen, so the screen is told to redraw before its button
    // is looked at.
    s->RefreshDynamic();
    EXPECT_TRUE(s->m_buttonEnhance->IsInteractable());
    s->ButtonEnhancePress();
    EXPECT_EQ(Player::GetMagicStone(), 0);
    EXPECT_EQ(Player::m_bagEnhanceMaterial[3], "") << "the first slot holding the stone";
    EXPECT_EQ(Player::m_bagEnhanceMaterial[7], "EM1013");
    // Init gave one point and the enhancement adds another, at the price of one stone and 100
    // magic stones.
    EXPECT_EQ(p.m_upgradePoint, 2);
    EXPECT_EQ(p.m_enhanceNum, 1);

    // Points run out: the add buttons go, and a press without a point spends nothing.
    s->ButtonAddPress(0);
    // The two presses use up both points: attack goes from 50 to 100 and the critical rate from 5
    // to 6.
    s->ButtonAddPress(2);
    EXPECT_FLOAT_EQ(p.m_attackVal, 100);
    EXPECT_FLOAT_EQ(p.m_criticalRate, 6);
    EXPECT_EQ(p.m_upgradePoint, 0);
    for (auto* b : s->m_buttonAdd) EXPECT_FALSE(b->object()->activeSelf());
    // Calls the handler directly although its button is hidden, so the handler must check the
    // points itself.
    s->ButtonAddPress(1);
    EXPECT_FLOAT_EQ(p.m_poisonDamage, 0);
    EXPECT_EQ(p.m_upgradePoint, 0) << "never below 0";
    // The critical buttons stop at their caps.
    p.m_upgradePoint = 5;
    // The buttons are gone before the value reaches its cap: at 29.5 a press would already give
    // 30.5. Points are in hand here, and button 0 staying visible shows that the cap hides the
    // others.
    p.m_criticalRate = 29.5f;
    p.m_criticalVal = 4.95f;
    s->RefreshDynamic();
    EXPECT_TRUE(s->m_buttonAdd[0]->object()->activeSelf());
    EXPECT_FALSE(s->m_buttonAdd[2]->object()->activeSelf());
    EXPECT_FALSE(s->m_buttonAdd[3]->object()->activeSelf());
    Player::m_difficulty = GameDifficulty::Normal;
    s->RefreshDynamic();
    // The count of 1 made on VeryHard stays; only the cap beside it follows the difficulty.
    EXPECT_EQ(s->m_textEnhace[1]->text(), "1/100");
}

}  // namespace
