/*
 * Scoped enums with every number written out, so adding or reordering names shifts no other value,
 * and turning one into an int takes a cast.
 */
#pragma once
// Enumerations shared by every subsystem, with their stored values.

enum class BattleAttribute { Physic = 0, Water = 1, Fire = 2, Thunder = 3, Dark = 4 };
enum class PlayerCareer { Warrior = 10, Archer = 20, Mage = 30, Summoner = 40, Assassin = 50, Poisoner = 60 };
// PlayerCareer's numbers plus None, so careers can be compared by value: Mage is 30 in both.
enum class EquipCareer { None = 0, Warrior = 10, Archer = 20, Mage = 30, Summoner = 40, Assassin = 50, Poisoner = 60 };
// The values from 10 up match PlayerCareer; 1 to 6 have no counterpart there.
enum class NPCCareer {
    None = 0, AdventureManager = 1, Trader = 2, Cook = 3, Craftsman = 4, Chemist = 5, Doctor = 6,
    Warrior = 10, Archer = 20, Mage = 30, Summoner = 40, Assassin = 50, Poisoner = 60
};
enum class GameDifficulty { VeryEasy = 0, Easy = 1, Normal = 2, Hard = 3, VeryHard = 4 };
enum class ItemRare { D = 0, C = 1, B = 2, A = 3, S = 4 };
// Not interchangeable with ItemRare although letters repeat: A is 4 here but 3 there, because this
// scale starts at E.
enum class CareerLevel { E = 0, D = 1, C = 2, B = 3, A = 4, S = 5 };
enum class EquipType { Weapon = 0, Armor = 1, Shoes = 2, Rings = 3 };
enum class EquipMagic {
    None = 0, Durability = 1, Enhance = 2, WeaponCritical = 3, WeaponRot = 4, ArmorEvade = 5,
    ArmorThorns = 6, WeaponDamage = 7, ArmorFellow = 8
};
enum class SpecialItemType {
    None = 0, Bait = 1, Fish = 2, Seed = 3, Fertilizer = 4, Insecticide = 5, Food = 6, Repair = 7,
    EnchantedStone = 8, ReviveStone = 9
};
enum class PlaceType { City = 0, Field = 1, Stronghold = 2 };
enum class GameSeason { Spring = 0, Summer = 1, Autumn = 2, Winter = 3 };
enum class Language { Chinese = 0, ChineseTc = 1, English = 2 };
enum class MonsterType { Unknow = 0, Robber = 1, Dragon = 2, Undead = 3 };
enum class NPCRace { Human = 0, Elf = 1, Demon = 2, Immortal = 3, DemiHuman = 4 };
enum class NPCGender { Male = 0, Female = 1 };
