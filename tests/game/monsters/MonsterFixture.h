/*
 * Builds a repeatable world for each test and hands out the units placed in it. SetUp resets
 * shared game state before the scene loads; a test then calls Define to fill the monster table,
 * since Spawn looks ids up there, and adds targets with Hero and Unit. The helpers link up through
 * static lists and the player reference rather than fixture fields, so TearDown has to empty those
 * lists. MonsterRoom can wrap this fixture to play the same field in a co-op room.
 */
#pragma once
// A field for monster tests: the GP1003 scene with its navigation mesh, monster definitions
// from rows written here, a bandit template built in code (agent, animator with attack
// events, collider, hit circle), a hero, and summons that record the hits they take.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/resources/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Physics.h"
#include "engine/app/WorldSystems.h"
#include "engine/resources/Templates.h"
#include "engine/world/WorldFixture.h"
#include "game/TestTables.h"
#include "game/allies/SummonCtrl.h"
#include "game/content/GameValue.h"
#include "game/content/Monster.h"
#include "game/content_world/WorldFixture.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/monsters/kinds/M_BanditCtrl.h"
#include "game/player/Player.h"

namespace monsters {

// A summon that counts what monsters do to it and rebounds what it is told to.
class RecordingUnit : public SummonCtrl {
public:
    int hits = 0;
    float lastAttack = 0;
    float rebound = 0;
    // The base version isn't called, so a hit leaves m_hp as it was and a unit stays up however
    // often it is struck. Only the latest attack value is kept, while hits adds up.
    float BeAttack(BattleAttribute, float attackVal, float) override {
        ++hits;
        lastAttack = attackVal;
        return rebound;
    }
};

}  // namespace monsters

// Gives tests the kinds' protected operations.
struct MonsterTestAccess {
    // Protected members can't be reached through a CommonMonsterCtrl pointer even from a derived
    // class, so access rests on friendship: this struct's name and global scope must match what
    // the monster class befriends.
    static PlayerUnit* Target(CommonMonsterCtrl* m) { return m->GetAttackTarget(); }
    static void Evade(CommonMonsterCtrl* m, engine::Vector3 p, float cd, float range) { m->StartEvadeArrow(p, cd, range); }
    static bool Evading(CommonMonsterCtrl* m) { return m->EvadingArrow(); }
    // This accessor and the four below return references, so a test can write the field as well as
    // read it, as in MonsterTestAccess::SkillCD(m) = 0.
    static float& ArrowEvade(CommonMonsterCtrl* m) { return m->m_arrowEvade; }
    static float& EvadeCD(CommonMonsterCtrl* m) { return m->m_evadeCD; }
    static float& SkillCD(CommonMonsterCtrl* m) { return m->m_skillCD; }
    static int& AttackIndex(CommonMonsterCtrl* m) { return m->m_attackIndex; }
    static int& Inteval(CommonMonsterCtrl* m) { return m->m_updateInteval; }
    static float Angle(CommonMonsterCtrl* m, engine::Vector3 p) { return m->GetAngle(p); }
};
using A = MonsterTestAccess;

namespace monsters {

// Bandit attacks: "AnimState" 3 and 4, hit at 0.4 s, end at 0.8 s.
inline const char* kBanditTemplate = R"({
  "name": "Bandit", "tag": "Monster",
  "components": {
    "navAgent": {"radius": 0.4, "height": 1.8, "speed": 3},
    "collider": {"shape": "capsule", "radius": 0.4, "height": 1.8, "center": [0, 0.9, 0], "trigger": true},
    "monster": {"radius": 0.5, "radiusCore": 0.4, "circle": "Circle"},
    "animator": {"default": "Idle", "states": [
      {"name": "Idle", "animState": 0, "length": 1},
      {"name": "Move", "animState": 1, "length": 0.8},
      {"name": "Die", "animState": 2, "length": 1, "loop": false},
      {"name": "Attack1", "animState": 3, "length": 0.8, "loop": false,
       "events": [{"time": 0.4, "function": "ExecuteAttack"}, {"time": 0.79, "function": "EndAttack"}]},
      {"name": "Attack2", "animState": 4, "length": 0.8, "loop": false,
       "events": [{"time": 0.4, "function": "ExecuteAttack"}, {"time": 0.79, "function": "EndAttack"}]}]}
  },
  "behaviours": ["M_BanditCtrl"],
  "children": [{"name": "Circle", "position": [0, 1, 0.3]}]
})";

inline std::string MonsterRow(const std::string& id, testutil::Cells more = {}) {
    using world::operator+;
    // Tests work out results from these defaults: with hpLimit 100 a room monster is expected to
    // have 150 hp, or 300 as a mutant, and a kill to pay exactly 10 money.
    testutil::Cells cells{{"id", id},         {"icon", "Bandit"}, {"level", "12"}, {"hpLimit", "100"},
                          {"attackVal", "20"}, {"defenceVal", "5"}, {"moveSpeed", "3"}, {"drop", ""},
                          {"money", "10"},     {"exp", "7"}};
    return testutil::Row(world::MonsterKeys(), cells + more);
}

class MonsterTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Fixed seeds make the draws repeat, whichever tests ran earlier in the process.
        engine::Random::Seed(18);
        Player::SeedRandomQueues(18);
        // A function static runs the registration once per process, however many tests call SetUp.
        static const bool registered = [] {
            engine::Templates::RegisterBuilder("MonsterPrefab/Bandit", [](engine::Transform* parent) {
                std::string err;
                // Parsed on the first build and kept for later ones, so every bandit comes from
                // the same document.
                static engine::JsonDocument doc = engine::JsonDocument::Parse(kBanditTemplate, &err);
                return engine::Templates::Build(doc.Root(), parent, "MonsterPrefab/Bandit");
            });
            return true;
        }();
        (void)registered;
        for (int& e : GameValue::m_exp) e = 1000000;  // no level-up show in these tests
        Player::m_info.m_level = 1;
        // Factors of 1 leave whatever they multiply unchanged, so expected values follow from the
        // row alone.
        Player::m_difficultFactor[0] = 1;
        Player::m_difficultAttackFactor[0] = Player::m_difficultAttackFactor[1] = 1;
        Player::m_difficulty = GameDifficulty::Normal;
        PlayerCtrl::m_isAutoAim = false;
        Player::m_day = 0;
        Player::m_adsBuff = 0;
        engine::SceneManager::LoadScene("GP1003");
        // One frame runs before the test body, after the scene has been loaded with the settings
        // above.
        Frames(1);
    }
    void TearDown() override {
        // The lists are static and outlive the test; left filled, they would show the next test
        // units from this one's world.
        GlobalCtrl::m_listMonsterCtrl.clear();
        GlobalCtrl::m_listSummonCtrl.clear();
        WorldTest::TearDown();
    }
    static void Define(const std::vector<std::string>& rows) {
        // Replaces the whole table, so a second call in one test must list again every row it
        // still needs.
        Monster::m_jsonData = world::Doc(testutil::Table(rows));
        Monster::m_jsonDataEC = world::Doc("[]");
        Monster::InitAll();
    }
    // A live monster placed at `pos` and added to the live list, as place loading does.
    static CommonMonsterCtrl* Spawn(const std::string& id, engine::Vector3 pos = {0, 0, 0}) {
        CommonMonsterCtrl* m = CommonMonsterCtrl::GetOne(id, false, nullptr);
        // Returning here keeps a null out of the live list.
        if (!m) return nullptr;
        m->SetPosition(pos);
        GlobalCtrl::m_listMonsterCtrl.push_back(m);
        return m;
    }
    static PlayerCtrl* Hero(engine::Vector3 pos) {
        engine::Object* o = engine::Object::Create("Hero");
        o->SetTag("Player");
        o->transform().SetPosition(pos);
        PlayerCtrl* hero = o->AddComponent<PlayerCtrl>();
        // The latest hero becomes the player: when MonsterRoom makes two around {-12, 0, -60}, the
        // one at {-10, 0, 240} is left in this reference.
        Player::m_playerCtrl.Reset(hero);
        return hero;
    }
    static RecordingUnit* Unit(engine::Vector3 pos, double hp = 10) {
        engine::Object* o = engine::Object::Create("Summon");
        o->transform().SetPosition(pos);
        auto* u = o->AddComponent<RecordingUnit>();
        u->m_hp = hp;
        u->m_radius = 0.4f;
        GlobalCtrl::m_listSummonCtrl.push_back(u);
        return u;
    }
    // Matches a substring in warnings and errors alike, so a pass doesn't tell which severity was
    // logged.
    bool Logged(const std::string& part) const {
        for (const auto* list : {&warnings, &errors})
            for (const auto& l : *list)
                if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace monsters
