// The hero's attack and defence values (asked for on every hit) and the per-frame player
// tick, with a fully equipped hero, a long title list and every buff running.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "game/content/Equipment.h"
#include "game/content/GamePlace.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"

namespace {
// Called by each benchmark before its timing loop. The hero lives in static members, and the
// benchmark library may run a function several times with growing iteration counts, so world,
// preferences and equipment table are emptied first and each run starts from the same state.
void SetUpHero(PlayerCareer career) {
    engine::World::Clear();
    engine::Prefs::DeleteAll();
    GlobalCtrl::m_dicEquipment.clear();
    // Indexed by wearing slot. Rings stands twice because slots 3 and 4 both hold one.
    const EquipType types[5] = {EquipType::Weapon, EquipType::Armor, EquipType::Shoes, EquipType::Rings,
                                EquipType::Rings};
    for (int i = 0; i < 5; ++i) {
        auto e = std::make_shared<Equipment>();
        e->m_id = "EQ900" + std::to_string(i);
        e->m_type = types[i];
        e->m_attackVal = 30;
        e->m_defenceVal = 12;
        e->m_hpLimit = 100;
        e->m_mpLimit = 50;
        e->m_will = e->m_agility = e->m_intellect = 3;
        e->m_master[0] = 5;
        e->m_criticalRate = 2;
        e->m_criticalVal = 0.2f;
        e->m_poisonResist = 4;
        // Slot 3, the first ring, gets AddMPConvert; the other four pieces get SummonerAdd, so
        // both effects are worn at once.
        e->m_specialEffect = i == 3 ? EquipEffect::AddMPConvert : EquipEffect::SummonerAdd;
        e->m_specialEffectVal = 1.1f;
        GlobalCtrl::m_dicEquipment[e->m_id] = e;
        // On a repeated call the slot still holds the piece of the call before, which is recycled
        // before the slot is emptied and filled anew.
        if (Player::m_wearingEquip[i]) Player::m_wearingEquip[i]->Recycle();
        Player::m_wearingEquip[i] = nullptr;
        Player::m_wearingEquip[i] = EquipmentObject::GetOne(e);
    }
    // These need the loop above to have filled the slots: 0 is the weapon, 1 the armour.
    Player::m_wearingEquip[0]->m_magic = EquipMagic::WeaponCritical;
    Player::m_wearingEquip[1]->m_magic = EquipMagic::ArmorFellow;
    Player::m_career = career;
    // Wipes all base values at once, so it has to come before the assignments to m_info, including
    // the poison resistance further down.
    Player::m_info = NPCInfo{};
    Player::m_info.m_hpLimit = 5000;
    Player::m_info.m_attackVal = 200;
    Player::m_info.m_defenceVal = 40;
    Player::m_info.m_criticalRate = 10;
    Player::m_info.m_criticalVal = 2;
    Player::m_will = Player::m_agility = Player::m_intellect = 50;
    // Titles the formulas look for are at the end of a long list.
    Player::m_listTitle = {"GT1004", "GT1007", "GT1010", "GT1016", "GT1017", "GT1019", "GT1020",
                           "GT1021", "GT1022", "GT1023", "GT1024", "GT1009", "GT1011", "GT1014"};
    SkillState& s = Player::m_skillState;
    // At 1e9 neighbouring floats are 64 apart, so taking 1/60 off one of these times leaves it
    // unchanged, however many ticks a run makes.
    s.m_attackEnhanceTime = s.m_defenceEnhanceTime = s.m_hpRecoveryTime = s.m_mpRecoveryTime = 1e9f;
    s.m_bigHeartTime = s.m_desperateTime = s.m_sacrificeTime = s.m_berserkerTime = s.m_magicMasterTime = 1e9f;
    s.m_swampLeftTime = 1e9f;
    s.m_swampMoveFactor = 0.8f;
    s.m_attackEnhanceFactor = 0.2f;
    s.m_bigHeartMaxFactor = 2;
    s.m_berserkerAtkNum = 3;
    Player::m_drugState.m_attackLeftTime = Player::m_drugState.m_defenceLeftTime = 1e9f;
    Player::m_drugState.m_hpRecoveryLeftTime = Player::m_drugState.m_mpRecoveryLeftTime = 1e9f;
    // Starts between the 1000 below which BM_PlayerUpdate refills and the 5000 base limit set
    // above.
    Player::SetHP(3000);
    Player::SetMP(100);
    auto place = std::make_shared<GamePlace>();
    place->m_poisonDamage = 0.5f;
    Player::m_curPlace = place;
    Player::m_info.m_poisonResist = 50;
    auto* hero = engine::Object::Create("Hero")->AddComponent<PlayerCtrl>();
    Player::m_playerCtrl = hero;
    // No engine frame runs in these benchmarks, so the length of a tick is set by hand.
    engine::Time::deltaTime = 1.0f / 60;
}

// The career comes in as the benchmark's argument. Both the value and the critical flag go through
// DoNotOptimize, so the compiler can't drop the roll as unused.
void BM_AttackRoll(benchmark::State& state) {
    SetUpHero((PlayerCareer)state.range(0));
    for (auto _ : state) {
        bool critical;
        float a = Player::GetAttackVal(true, critical, false, false, true);
        benchmark::DoNotOptimize(a);
        benchmark::DoNotOptimize(critical);
    }
}
// Gives two result rows, one for each career.
BENCHMARK(BM_AttackRoll)->Arg((int)PlayerCareer::Warrior)->Arg((int)PlayerCareer::Mage)->ArgName("career");

void BM_DefenceVal(benchmark::State& state) {
    SetUpHero(PlayerCareer::Warrior);
    for (auto _ : state) benchmark::DoNotOptimize(Player::GetDefenceVal(true, false, true));
}
BENCHMARK(BM_DefenceVal);

// Unlike the two value benchmarks, this one calls a tick that changes the hero, so health is
// checked after each call, inside the timed loop.
void BM_PlayerUpdate(benchmark::State& state) {
    SetUpHero(PlayerCareer::Mage);
    for (auto _ : state) {
        Player::Update();
        // Keep the hero alive and the buffs running however long the run is.
        if (Player::GetHP() < 1000) Player::SetHP(3000);
        benchmark::DoNotOptimize(Player::m_hp);
    }
}
BENCHMARK(BM_PlayerUpdate);
}  // namespace

BENCHMARK_MAIN();
