#pragma once
// The special kinds on the monster field: each kind's real body (figure look, clips and
// class), thought for one step at a time by hand, against summons that record their hits.
#include <cmath>
#include <string>

#include "engine/core/Object.h"
#include "game/core/CameraCtrl.h"
#include "game/monsters/MonsterFixture.h"
#include "game/projectiles/MoveBombCtrl.h"
#include "game/projectiles/RotateBombCtrl.h"

namespace monsters {

using engine::Vector3;

// Every monster kind of the game, by the name its class and its body share.
inline const char* const kKinds[] = {
    "Agumon", "AngryCactus", "Bandit", "BanditGoblin", "BattleBear", "BlackWidow", "BoxingBullfrog", "Bud",
    "Butcher", "Cactus", "CannibalSnail", "ClumsyFish", "CrazyTrunk", "DarkSpirit", "DeathDragon", "DeathWarrior",
    "DemonDefender", "Destroyer", "FireScorpion", "FishWarrior", "ForestBully", "ForestKiller", "ForestWolf",
    "Frogsh", "FrogWarrior", "Gengar", "GhostClaw", "GoldTortoise", "Golem", "Gorilla", "Greenmon", "IceScorpion",
    "IceWolf", "IronEagle", "IronPig", "Littlemon", "LizardMan", "Minotaur", "Momordica", "Octopus", "Ogre",
    "OneEyeBat", "OrcWarrior", "PoisonDragon", "RedDemon", "RhinoDragon", "Ripper", "Sandmon", "Scaphium",
    "Scavenger", "Sharppaw", "SkeletonCaptain", "SkeletonColonel", "SkeletonWarrior", "SnowDemon", "SpiderDemon",
    "Stone", "StoneDemon", "SuccubusWarrior", "Toad", "Treeant", "TreeMan", "VoidMask", "Watermon", "BanditArcher",
    "FishMage", "LittleDemon", "LittleMage", "OgreMage", "OneEyeMage", "OrcGunner", "OrcMage", "SkeletonArcher",
    "SkeletonMage", "SuccubusMage", "BattleOwl", "BlackNightmare", "FireBat", "JadeDragon", "Nightmare", "OrcDragon",
    "RGBDragon", "BanditKing", "FireDragon", "GhostMage", "IceDemon", "Naga", "PigKnight", "StoneGiant", "Balrog",
    "BlackDragon", "DarkBat", "Gidora", "OceanKing", "PitLord", "ChaosMage", "ChaosWarriorSpear", "ChaosWarriorSword",
    "NightmareKing", "SkeletonGeneral", "BluePhoenix", "DeathPredictor", "MillenniumTurtle", "Lucifer", "DarkMage",
    "DemonGeneral", "ThunderSpirit", "Abaddon", "DeathAngel", "Samael", "DeathMage", "OxDemonKing"};

class KindsTest : public MonsterTest {
protected:
    static constexpr Vector3 kAt{-12, 0, -60};
    void SetUp() override {
        MonsterTest::SetUp();
        Player::m_isPlus = false;
        CameraCtrl::m_cameraShakeTime = 0;
    }
    void TearDown() override {
        Player::m_difficulty = GameDifficulty::Normal;
        MonsterTest::TearDown();
    }
    static std::string Row(const std::string& icon, testutil::Cells more = {}) {
        using world::operator+;
        return MonsterRow("MON" + icon, testutil::Cells{{"icon", icon}, {"criticalRate", "0"}, {"hpRecovery", "0"}} + more);
    }
    // A monster of `icon`'s kind facing +z at kAt, thinking only when a test asks.
    template <class T>
    T* Kind(const std::string& icon, std::vector<std::string> extraRows = {}) {
        extraRows.insert(extraRows.begin(), Row(icon));
        Define(extraRows);
        return Place<T>("MON" + icon);
    }
    // Another spawn of an already defined id, placed as Kind places it.
    template <class T>
    T* Place(const std::string& id, Vector3 at = kAt) {
        CommonMonsterCtrl* m = Spawn(id, at);
        EXPECT_NE(m, nullptr);
        if (!m) return nullptr;
        m->transform().SetRotation(engine::Quaternion::Identity());
        m->SetEnabled(false);
        A::Inteval(m) = 1;  // thinks on every call
        T* kind = dynamic_cast<T*>(m);
        EXPECT_NE(kind, nullptr) << id << " is not of the expected kind";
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
    static void Think(CommonMonsterCtrl* m) { m->Update(); }
    static int State(CommonMonsterCtrl* m) { return m->m_animator->GetInteger("AnimState"); }
    static bool Shown(const std::string& effect) {
        engine::Object* o = engine::Object::Find(effect);
        return o && o->activeSelf();
    }
    // Frames in which only `m` runs its own step (the others stay disabled).
    void Run(CommonMonsterCtrl* m, int frames) {
        for (int i = 0; i < frames; ++i) {
            Think(m);
            Frames(1);
        }
    }
    // The moving bombs flying now.
    static std::vector<MoveBombCtrl*> Bombs() {
        std::vector<MoveBombCtrl*> out;
        for (CommonEffect* e : GlobalCtrl::m_listCommonEffect)
            if (auto* b = dynamic_cast<MoveBombCtrl*>(e); b && b->object()->activeSelf() && !b->hasBurst())
                out.push_back(b);
        return out;
    }
    // Degrees from `a` to `b` about the vertical, positive to the right.
    static float Heading(Vector3 a, Vector3 b) {
        float d = (std::atan2(b.x, b.z) - std::atan2(a.x, a.z)) * 57.29578f;
        while (d > 180) d -= 360;
        while (d <= -180) d += 360;
        return d;
    }
};

}  // namespace monsters
