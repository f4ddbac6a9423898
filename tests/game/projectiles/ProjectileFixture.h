#pragma once
// The monster field (GP1003, bandit rows and template) with what projectile tests add: a
// hero that records its hits, summons that record theirs, plain colliders of any tag, and
// the projectile pools emptied between tests.
#include <memory>
#include <string>

#include "engine/physics/Collider.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/monsters/MonsterFixture.h"
#include "game/projectiles/BulletCtrl.h"
#include "game/projectiles/MageBulletCtrl.h"
#include "game/projectiles/MoveBombCtrl.h"
#include "game/projectiles/ProjectileFlight.h"
#include "game/projectiles/RotateBombCtrl.h"
#include "game/projectiles/ThrowKnifeCtrl.h"

namespace projectiles {

// The local hero, counting the hits it takes and returning a set rebound.
class RecordingHero : public PlayerCtrl {
public:
    int hits = 0;
    float lastAttack = 0;
    float rebound = 0;
    float BeAttack(BattleAttribute, float attackVal, float) override {
        ++hits;
        lastAttack = attackVal;
        return rebound;
    }
};

class ProjectileTest : public monsters::MonsterTest {
protected:
    void SetUp() override {
        MonsterTest::SetUp();
        BulletCtrl::ResetStatics();
        MageBulletCtrl::ResetStatics();
        ThrowKnifeCtrl::ResetStatics();
        MoveBombCtrl::ResetStatics();
        RotateBombCtrl::ResetStatics();
        InstantEffectCtrl::m_dicListEffect.clear();
        GlobalCtrl::m_listCommonEffect.clear();
        NetworkPlayer::m_wallFactor = 2;
        Define({monsters::MonsterRow("MON1001", {{"hpLimit", "1000"}, {"defenceVal", "0"}})});
        engine::Object* o = engine::Object::Create("Hero");
        o->SetTag("Player");
        o->transform().SetPosition({0, 0, -20});
        auto* body = o->AddComponent<engine::CapsuleCollider>();
        body->SetRadius(0.38f);
        body->SetCenter({0, 0.9f, 0});
        hero = o->AddComponent<RecordingHero>();
        Player::m_playerCtrl.Reset(hero);
    }
    void TearDown() override {
        GlobalCtrl::m_listCommonEffect.clear();
        MonsterTest::TearDown();
    }

    // A collider of a tag, standing at `pos` (scenery when "Untagged").
    static engine::Collider* Thing(const std::string& tag, engine::Vector3 pos = {0, 1, 0}) {
        engine::Object* o = engine::Object::Create(tag);
        o->SetTag(tag);
        o->transform().SetPosition(pos);
        auto* c = o->AddComponent<engine::BoxCollider>();
        c->SetSize({0.5f, 0.5f, 0.5f});
        return c;
    }
    // A monster standing still far from the hero, so it neither walks nor strikes.
    CommonMonsterCtrl* Still(engine::Vector3 pos) {
        CommonMonsterCtrl* m = Spawn("MON1001", pos);
        if (m) {
            m->m_battleJugeDis = 0;
            A::Inteval(m) = 1000000;
        }
        return m;
    }
    static engine::Collider* ColliderOf(CommonMonsterCtrl* m) { return m->object()->GetComponent<engine::Collider>(); }
    // An arrow launched from `from` along +z, ready for contacts.
    static BulletCtrl* Arrow(int side, int type, float attack = 100, engine::Vector3 from = {0, 1, -3}) {
        BulletCtrl* b = BulletCtrl::GetOne(nullptr, BattleAttribute::Physic, attack, 0, side, type);
        b->StartMove(from, {0, 0, 1}, 30);
        return b;
    }
    static MageBulletCtrl* Bullet(int side, float attack, engine::Vector3 from = {0, 1, -3},
                                  BattleAttribute a = BattleAttribute::Fire) {
        MageBulletCtrl* b = MageBulletCtrl::GetOne(a, attack, 0, side);
        b->StartMove(from, {0, 0, 1}, 30);
        return b;
    }
    static bool Flying(const engine::Behaviour* b) { return b->object()->activeSelf(); }

    RecordingHero* hero = nullptr;
};

}  // namespace projectiles
