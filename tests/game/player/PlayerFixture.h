/*
 * Gives each player-model test the same starting point by resetting the static state that tests
 * share and filling the GlobalCtrl tables with known definitions. SetUp runs FreshRun, which wipes
 * the world, prefs and player, then calls ClearContent before BuildContent, so nothing from an
 * earlier test survives; only then does the log sink start collecting. The fx helpers write
 * straight into the tables by id. Tests add a hero body or a started game themselves through
 * MakeHero and StartNewGame. TearDown lets go of the statics and the sink, because those outlive
 * the fixture.
 */
#pragma once
// A small content set for the player model: the starting gear of every career, a few
// pieces with special traits, materials, potions, special items and skills, the tuning
// rows, and a hero body whose deaths are counted.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Scene.h"
#include "game/content/Drug.h"
#include "game/content/EnhanceMaterial.h"
#include "game/content/Equipment.h"
#include "game/content/GamePlace.h"
#include "game/content/GameValue.h"
#include "game/content/NPC.h"
#include "game/content/Skill.h"
#include "game/content/GoodsItem.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/BagItem.h"
#include "game/player/BinaryIO.h"
#include "game/player/EquipmentObject.h"
#include "game/player/GameLog.h"
#include "game/player/Player.h"
#include "game/player/StorageBox.h"
#include "game/player/UnlockNames.h"
#include "game/story/GameMission.h"
#include "game/story/MissionObject.h"
#include "game/world/BoxCtrl.h"

// A hero body that counts the deaths the model starts.
class CountingHero : public PlayerCtrl {
public:
    // The base StartDeath is not called, so a test can check that death was started exactly once
    // without the real sequence running.
    void StartDeath() override { ++deaths; }
    int deaths = 0;
};

namespace fx {

// The table and the caller share one object, so stats set through the returned pointer also change
// the registered definition. Adding an id twice replaces the table entry.
inline std::shared_ptr<Equipment> AddEquipment(const std::string& id, EquipType type, EquipCareer career = EquipCareer::None,
                                               ItemRare rare = ItemRare::D) {
    auto e = std::make_shared<Equipment>();
    e->m_id = id;
    e->m_name.m_str = "装备" + id;
    e->m_name.m_strTc = "裝備" + id;
    e->m_name.m_strEn = "Piece " + id;
    e->m_type = type;
    e->m_career = career;
    e->m_rare = rare;
    GlobalCtrl::m_dicEquipment[id] = e;
    return e;
}

// Only the id is filled in, here and in AddDrug and AddSpecial; the other fields keep their
// defaults, so a test that needs more must set it through the table.
inline void AddMaterial(const std::string& id) {
    auto m = std::make_shared<EnhanceMaterial>();
    m->m_id = id;
    GlobalCtrl::m_dicEnhanceMaterial[id] = m;
}

inline void AddDrug(const std::string& id) {
    auto d = std::make_shared<Drug>();
    d->m_id = id;
    GlobalCtrl::m_dicDrug[id] = d;
}

inline void AddSpecial(const std::string& id) {
    auto s = std::make_shared<SpecialItem>();
    s->m_id = id;
    GlobalCtrl::m_dicSpecialItem[id] = s;
}

inline std::shared_ptr<Skill> AddSkill(const std::string& id, PlayerCareer career, bool isCommon = false) {
    auto s = std::make_shared<Skill>();
    s->m_id = id;
    s->m_name.m_str = "技能" + id;
    s->m_name.m_strEn = "Skill " + id;
    s->m_career = career;
    s->m_isCommon = isCommon;
    // Nine upgrade steps with rising costs: i = 0 gives 100, i = 8 gives 900.
    for (int i = 0; i < 9; ++i) s->m_upgradeExp[i] = 100 * (i + 1);
    GlobalCtrl::m_dicSkill[id] = s;
    return s;
}

// A null slot and a piece without a definition both give "", so a failed expectation prints a
// readable difference instead of crashing the test.
inline std::string PieceID(const EquipmentObject* eo) { return eo && eo->m_equip ? eo->m_equip->m_id : ""; }

}  // namespace fx

class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        FreshRun();
        // Installed after FreshRun so that messages from the reset stay out of logs. The sink
        // keeps a raw pointer to this fixture, which is why TearDown must remove it.
        engine::SetLogSink(
            [](engine::LogLevel l, std::string_view m, void* self) {
                // Info messages are dropped; the text is copied into a string because the view
                // need not outlive the call.
                if (l != engine::LogLevel::Info) static_cast<PlayerTest*>(self)->logs.emplace_back(m);
            },
            this);
    }

    // A clean run, as at the start of each test: tests that try several cases in one
    // body call it (or their fixture's own reset) between cases, never SetUp.
    static void FreshRun() {
        engine::World::Clear();
        engine::Prefs::DeleteAll();
        // Fixed seeds here and for the player's own queues, with a fixed frame step below, make
        // rolls and timings repeat from run to run.
        engine::Random::Seed(1234);
        Player::SeedRandomQueues(99);
        engine::Time::deltaTime = 1.0f / 60;
        GlobalCtrl::m_language = Language::Chinese;
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        GlobalCtrl::m_listBoxCtrl.clear();
        UnlockNames::Set(UnlockNames{});
        PlayerCtrl::m_isAutoAim = true;
        // One process may run many tests: start each from a clean run.
        Player::Clear();
        Player::ClearRuntimeData();
        Player::m_difficulty = GameDifficulty::Normal;
        Player::m_listTitle.clear();
        // Rebuilt each time because tests may change or erase definitions; one record test, for
        // instance, removes EQ1001.
        ClearContent();
        BuildContent();
    }

    void TearDown() override {
        engine::SetLogSink(nullptr, nullptr);
        // The hero and place references are static, so they are dropped before the world they
        // refer to is cleared.
        Player::m_playerCtrl.Reset(nullptr);
        Player::m_curPlace.reset();
        engine::World::Clear();
    }

    // The NPC and mission tables are emptied as well, although BuildContent adds nothing to them,
    // so that entries a test puts there do not reach the next one.
    static void ClearContent() {
        GlobalCtrl::m_dicEquipment.clear();
        GlobalCtrl::m_dicEnhanceMaterial.clear();
        GlobalCtrl::m_dicDrug.clear();
        GlobalCtrl::m_dicSpecialItem.clear();
        GlobalCtrl::m_dicSkill.clear();
        GlobalCtrl::m_dicNPC.clear();
        GlobalCtrl::m_dicMission.clear();
    }

    static void BuildContent() {
        using fx::AddEquipment;
        AddEquipment("EQ1001", EquipType::Weapon, EquipCareer::Warrior)->m_attackVal = 10;
        AddEquipment("EQ1010", EquipType::Weapon, EquipCareer::Archer)->m_attackDis = 25;
        AddEquipment("EQ1018", EquipType::Weapon, EquipCareer::Mage);
        AddEquipment("EQ1088", EquipType::Weapon, EquipCareer::Summoner);
        AddEquipment("EQ1132", EquipType::Weapon, EquipCareer::Assassin);
        AddEquipment("EQ1133", EquipType::Weapon, EquipCareer::Poisoner);
        AddEquipment("EQ1028", EquipType::Armor)->m_defenceVal = 5;
        AddEquipment("EQ1043", EquipType::Armor, EquipCareer::None)->m_mpLimit = 20;
        AddEquipment("EQ1054", EquipType::Shoes)->m_moveSpeed = 0.5f;
        AddEquipment("EQ1082", EquipType::Rings);
        AddEquipment("EQ1108", EquipType::Rings);
        // Pieces for the developer start and the bag rules.
        AddEquipment("EQ2001", EquipType::Weapon, EquipCareer::None, ItemRare::S);
        AddEquipment("EQ2002", EquipType::Armor, EquipCareer::None, ItemRare::S);
        AddEquipment("EQ2003", EquipType::Armor, EquipCareer::None, ItemRare::A);
        AddEquipment("EQ2004", EquipType::Shoes, EquipCareer::Mage, ItemRare::S);
        for (const char* id : {"EM1012", "EM1013", "EM1014", "EM1015", "EM1020"}) fx::AddMaterial(id);
        for (const char* id : {"DR1001", "DR1002", "DR1032"}) fx::AddDrug(id);
        for (const char* id : {"SI1054", "SI1084", "SI1085", "SI1087", "SI1088", "SI1089", "SI1090", "SI1091", "SI1092"})
            fx::AddSpecial(id);
        // The one skill here marked common; the rest keep the default of false.
        fx::AddSkill("SK1001", PlayerCareer::Warrior, true);
        fx::AddSkill("SK1010", PlayerCareer::Warrior);
        fx::AddSkill("SK1032", PlayerCareer::Archer);
        fx::AddSkill("SK1033", PlayerCareer::Summoner);
        fx::AddSkill("SK1037", PlayerCareer::Assassin);
        fx::AddSkill("SK1038", PlayerCareer::Poisoner);
        fx::AddSkill("SK1040", PlayerCareer::Mage);

        // Rows step by 0.5 and columns by 0.1, so the 20 factors all differ and a wrong index
        // shows up: d = 2, c = 3 gives 1 + 1.0 + 0.3 = 2.3.
        for (int d = 0; d < 5; ++d)
            for (int c = 0; c < 4; ++c) GameValue::m_difficultyFactor[d][c] = 1 + d * 0.5f + c * 0.1f;
        // Entry i holds 100 * (i + 1), from 100 up to 9900 at index 98.
        for (int i = 0; i < 99; ++i) GameValue::m_exp[i] = 100 * (i + 1);
        for (int i = 0; i < 5; ++i) GameValue::m_adventureScore[i] = 10 * (i + 1);
    }

    // A hero body in the world, made the local hero.
    CountingHero* MakeHero(engine::Vector3 pos = {}, engine::Vector3 euler = {}) {
        // The returned pointer is for use within the test; do not keep it past World::Clear, which
        // TearDown and FreshRun both call.
        auto* hero = engine::Object::Create("Hero")->AddComponent<CountingHero>();
        hero->transform().SetPosition(pos);
        hero->transform().SetEulerAngles(euler);
        Player::m_playerCtrl = hero;
        return hero;
    }

    // Expects FreshRun to have filled the content tables already. The name is set before Init and
    // the difficulty after it, replacing the Normal that FreshRun left.
    static void StartNewGame(PlayerCareer career, GameDifficulty difficulty, bool isPlus = false, const std::string& name = "hero") {
        Player::m_playerName = name;
        Player::Init(career);
        Player::SetDifficulty(difficulty, isPlus);
    }

    // Reads the newest waiting tip without removing it. No tip gives "", which cannot be told from
    // an empty tip.
    static std::string LastTip() {
        auto& tips = GlobalCtrl::m_listCenterTipsWaiting;
        return tips.empty() ? "" : tips.back();
    }

    // Warnings and worse since SetUp. A FreshRun in the middle of a test does not empty it.
    std::vector<std::string> logs;
};
