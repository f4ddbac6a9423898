// A new game of every career on every difficulty with the shipped tables.
#include <gtest/gtest.h>

#include "engine/prefs/Prefs.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "game/content/Equipment.h"
#include "game/content/Skill.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"
#include "game/player/StorageBox.h"

TEST(DemoContent, NewGameOfEveryCareerOnEveryDifficulty) {
    // The tables are looked up under this root, so it has to be set before InitAllDictionary.
    engine::Resources::SetRoot(ZARN_ASSET_DIR);
    GlobalCtrl::InitAllDictionary(true);
    // Stops on a build error, since the checks below depend on these tables.
    ASSERT_FALSE(GlobalCtrl::m_contentError.has_value()) << "the demo tables do not build";
    for (int d = 0; d < 5; ++d)
        for (PlayerCareer c : {PlayerCareer::Warrior, PlayerCareer::Archer, PlayerCareer::Mage, PlayerCareer::Summoner,
                               PlayerCareer::Assassin, PlayerCareer::Poisoner}) {
            SCOPED_TRACE(std::to_string(d) + "/" + std::to_string((int)c));
            // Clears saved values such as lives, so that no pass starts from what the one before
            // it left.
            engine::Prefs::DeleteAll();
            Player::m_playerName = "hero";
            Player::Init(c);
            // Only the last difficulty passes true as the second argument; the other four run
            // without it.
            Player::SetDifficulty((GameDifficulty)d, d == 4);
            // An assert and not an expect, because the next lines read through these pointers.
            for (EquipmentObject* eo : Player::m_wearingEquip) ASSERT_NE(eo, nullptr) << "starting gear missing";
            EXPECT_TRUE(Player::m_wearingEquip[0]->m_equip->FitsCareer(c));
            EXPECT_EQ(Player::m_wearingEquip[0]->m_equip->m_type, EquipType::Weapon);
            EXPECT_EQ(Player::m_wearingEquip[1]->m_equip->m_type, EquipType::Armor);
            EXPECT_EQ(Player::m_wearingEquip[2]->m_equip->m_type, EquipType::Shoes);
            EXPECT_EQ(Player::m_wearingEquip[3]->m_equip->m_type, EquipType::Rings);
            EXPECT_EQ(Player::m_wearingEquip[4]->m_equip->m_type, EquipType::Rings);
            const std::string& skill = Player::m_wearingSkill[1];
            if (!skill.empty()) {
                EXPECT_EQ(GlobalCtrl::m_dicSkill.count(skill), 1u) << skill;
            }
            // The full limit has a floor of 100, so only a higher value shows that real statistics
            // were counted.
            EXPECT_GT(Player::GetHPLimit(true), 100);
            EXPECT_EQ(Player::GetHP(), Player::GetHPLimit(true));
            std::string id;
            EXPECT_TRUE(Player::CheckBagID(id)) << id;
            EXPECT_TRUE(engine::JsonDocument::Parse(Player::DumpJson()).IsValid());
        }
    // The developer start fills the bags from the same tables without unknown ids.
    Player::m_playerName = "青竹问月夜披甲";
    // Init follows the name, because the name decides the extras of the new game.
    Player::Init(PlayerCareer::Mage);
    Player::SetDifficulty(GameDifficulty::Normal, false);
    std::string id;
    EXPECT_TRUE(Player::CheckBagID(id)) << id;
    // With empty bags the id check would pass without proving anything.
    EXPECT_NE(Player::m_bagWeapon[0], nullptr);
}
