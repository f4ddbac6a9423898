#pragma once
// Kinds of the ranged, breath and skill cycles on the monster field: each kind's real body
// (its figure look, clips and class), driven one think at a time by hand, against summons
// that record their hits.
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "game/core/CameraCtrl.h"
#include "game/monsters/BreathCycle.h"
#include "game/monsters/RangedCycle.h"
#include "game/monsters/SkillCycle.h"
#include "game/monsters/MonsterFixture.h"

namespace monsters {

using engine::Vector3;

class CyclesTest : public MonsterTest {
protected:
    static constexpr Vector3 kAt{-12, 0, -60};
    void SetUp() override {
        MonsterTest::SetUp();
        Player::m_isPlus = false;
        CameraCtrl::m_cameraShakeTime = 0;
    }
    void TearDown() override {
        Player::m_isPlus = false;
        Player::m_difficulty = GameDifficulty::Normal;
        MonsterTest::TearDown();
    }
    // A monster of `icon`'s kind facing +z at kAt, standing still until a test thinks for it.
    template <class T = CommonMonsterCtrl>
    T* Kind(const std::string& icon, testutil::Cells more = {}) {
        using world::operator+;
        Define({MonsterRow("MON" + icon, testutil::Cells{{"icon", icon}, {"criticalRate", "0"}} + more)});
        CommonMonsterCtrl* m = Spawn("MON" + icon, kAt);
        EXPECT_NE(m, nullptr);
        if (!m) return nullptr;
        m->transform().SetRotation(engine::Quaternion::Identity());
        m->SetEnabled(false);
        A::Inteval(m) = 1;  // thinks on every call
        T* kind = dynamic_cast<T*>(m);
        EXPECT_NE(kind, nullptr) << icon << " is not of the expected cycle";
        return kind;
    }
    // A summon `dis` from the monster's centre, `deg` degrees to the right of its facing.
    RecordingUnit* UnitAt(CommonMonsterCtrl* m, float dis, float deg, float radius = 0.5f) {
        float a = deg * 3.14159265f / 180;
        RecordingUnit* u = Unit(m->transform().position() + Vector3{std::sin(a) * dis, 0, std::cos(a) * dis});
        u->m_radius = radius;
        u->m_hp = 1000;
        return u;
    }
    // Back to its pool with the units gone, for the next case.
    static void Reset(CommonMonsterCtrl* m) {
        GlobalCtrl::m_listSummonCtrl.clear();
        GlobalCtrl::m_listMonsterCtrl.clear();
        m->Recycle();
    }
    // One think of the kind's own behaviour (the gate included), this frame.
    static void Think(CommonMonsterCtrl* m) { m->Update(); }
    static bool Shown(const std::string& effect) {
        engine::Object* o = engine::Object::Find(effect);
        return o && o->activeSelf();
    }
};

}  // namespace monsters
