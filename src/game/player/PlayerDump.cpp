// A JSON view of the player model for play scripts, tests and bug reports.
#include <cmath>

#include "engine/resources/Json.h"
#include "game/core/JsonOut.h"
#include "game/content/Equipment.h"
#include "game/content/GamePlace.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/BagItem.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"

namespace {
using Out = JsonOut;

// Both a free slot and a piece without a definition come out as "".
std::string PieceID(const EquipmentObject* eo) { return eo && eo->m_equip ? eo->m_equip->m_id : std::string(); }

// Free slots are written too, so a position in the array is the slot index in the bag.
template <typename Bag>
void Pieces(Out& o, const char* key, const Bag& bag) {
    o.Key(key);
    o.Open('[');
    for (const EquipmentObject* eo : bag) o.Str(PieceID(eo));
    o.Close(']');
}

// What upgrading changed on each piece: "" for an empty slot.
template <typename Bag>
void Upgrades(Out& o, const char* key, const Bag& bag) {
    o.Key(key);
    o.Open('[');
    for (const EquipmentObject* eo : bag) {
        // Keeps the entries aligned with those of Pieces for the same bag. A piece without a
        // definition still gets an object, with "" as its id.
        if (!eo) {
            o.Str("");
            continue;
        }
        o.Open('{');
        o.Key("id"), o.Str(PieceID(eo));
        o.Key("enhanceNum"), o.Int(eo->m_enhanceNum);
        o.Key("magic"), o.Int((int)eo->m_magic);
        o.Key("battleAttribute"), o.Int((int)eo->m_battleAttribute);
        o.Key("attackVal"), o.Num(eo->m_attackVal);
        o.Close('}');
    }
    o.Close(']');
}

// Takes any range of strings, so it serves the id bags, the worn skills and the title list alike.
template <typename Bag>
void Ids(Out& o, const char* key, const Bag& bag) {
    o.Key(key);
    o.Open('[');
    for (const std::string& id : bag) o.Str(id);
    o.Close(']');
}
}  // namespace

// Writes one object from top to bottom. Each key needs exactly one value or one opened block after
// it, and each Open needs its matching Close, or the text stops being valid JSON. Key names are
// what readers of the dump look up, so renaming one breaks them.
std::string Player::DumpJson() {
    Out o;
    o.Open('{');
    // The comma operator runs left to right, so the key is written before its value.
    o.Key("name"), o.Str(m_playerName);
    // Enums go out as their numbers; renumbering one changes the meaning of the dump.
    o.Key("career"), o.Int((int)m_career);
    o.Key("gender"), o.Int((int)m_gender);
    o.Key("difficulty"), o.Int((int)m_difficulty);
    o.Key("isPlus"), o.Bool(m_isPlus);
    o.Key("gameState"), o.Int(m_gameState);
    o.Key("day"), o.Int(m_day);
    o.Key("date"), o.Str(GetCurrentDate());
    // No current place is written as "".
    o.Key("place"), o.Str(m_curPlace ? m_curPlace->m_id : std::string());
    o.Key("money"), o.Int(GetMoney());
    o.Key("magicStone"), o.Int(GetMagicStone());
    o.Key("strength"), o.Int(GetStrength());
    o.Key("strengthLimit"), o.Int(m_strengthLimit);
    o.Key("life"), o.Int(GetLife());
    o.Key("level"), o.Int(m_info.m_level);
    o.Key("exp"), o.Int(m_exp);
    o.Key("careerLevel"), o.Int((int)m_careerLevel);
    o.Key("adventureScore"), o.Int(m_adventureScore);
    // From here to defence the values come from getters, while the "base" block below holds the
    // stored fields. The top-level hpLimit and the one inside base can therefore differ.
    o.Key("hp"), o.Num(GetHP());
    o.Key("mp"), o.Num(GetMP());
    o.Key("hpLimit"), o.Num(GetHPLimit(true));
    o.Key("mpLimit"), o.Num(GetMPLimit(true));
    // GetAttackVal needs a variable for this argument; its value is not read afterwards.
    bool critical = false;
    o.Key("attack"), o.Num(GetAttackVal(true, critical, true, false, false));
    o.Key("defence"), o.Num(GetDefenceVal(true, false, true));
    o.Key("quickTest"), o.Bool(m_quickTest);
    o.Key("hasPet"), o.Bool(m_hasPet);
    // Written even when hasPet is false, so readers find the same keys in either case.
    o.Key("pet");
    o.Open('{');
    o.Key("element"), o.Int((int)m_petInfo.m_battleAttribute);
    o.Key("attackVal"), o.Num(m_petInfo.m_attackVal);
    o.Key("poisonDamage"), o.Num(m_petInfo.m_poisonDamage);
    o.Key("criticalRate"), o.Num(m_petInfo.m_criticalRate);
    o.Key("criticalVal"), o.Num(m_petInfo.m_criticalVal);
    o.Key("upgradePoint"), o.Int(m_petInfo.m_upgradePoint);
    o.Key("enhanceNum"), o.Int(m_petInfo.m_enhanceNum);
    o.Close('}');
    // These are the fields that AddExp raises on a level-up, before whatever the getters work out
    // from them.
    o.Key("base");
    o.Open('{');
    o.Key("hpLimit"), o.Num(m_info.m_hpLimit);
    o.Key("mpLimit"), o.Num(m_info.m_mpLimit);
    o.Key("hpRecovery"), o.Num(m_info.m_hpRecovery);
    o.Key("mpRecovery"), o.Num(m_info.m_mpRecovery);
    o.Key("attackVal"), o.Num(m_info.m_attackVal);
    o.Key("defenceVal"), o.Num(m_info.m_defenceVal);
    o.Key("will"), o.Num(m_will);
    o.Key("agility"), o.Num(m_agility);
    o.Key("intellect"), o.Num(m_intellect);
    o.Key("master");
    o.Open('[');
    for (float v : m_master) o.Num(v);
    o.Close(']');
    o.Key("immune");
    o.Open('[');
    for (float v : m_info.m_immune) o.Num(v);
    o.Close(']');
    o.Key("poisonResist"), o.Num(m_info.m_poisonResist);
    o.Key("criticalRate"), o.Num(m_info.m_criticalRate);
    o.Key("criticalVal"), o.Num(m_info.m_criticalVal);
    o.Key("dodge"), o.Num(m_info.m_dodge);
    o.Close('}');
    Pieces(o, "wearingEquip", m_wearingEquip);
    Ids(o, "wearingSkill", m_wearingSkill);
    Pieces(o, "bagWeapon", m_bagWeapon);
    // Weapons are the only bag listed twice: once as plain ids and once with their upgrade values.
    Upgrades(o, "bagWeaponUpgrades", m_bagWeapon);
    Pieces(o, "bagArmor", m_bagArmor);
    Pieces(o, "bagShoes", m_bagShoes);
    Pieces(o, "bagRings", m_bagRings);
    Ids(o, "bagEnhanceMaterial", m_bagEnhanceMaterial);
    Ids(o, "bagDrug", m_bagDrug);
    o.Key("bagSpecialItem");
    o.Open('[');
    // A stack needs both id and number, so used slots are objects and free ones are "", again one
    // entry per slot.
    for (const BagItem* item : m_bagSpecialItem) {
        if (!item) {
            o.Str("");
            continue;
        }
        o.Open('{');
        o.Key("id"), o.Str(item->m_id);
        o.Key("num"), o.Int(item->GetNum());
        o.Close('}');
    }
    o.Close(']');
    Ids(o, "bagSkill", m_bagSkill);
    o.Key("skillExp");
    o.Open('{');
    // Skill ids become the keys of this object, so its members vary with the skills that have an
    // entry.
    for (const auto& [id, e] : m_dicSkillExp) o.Key(id), o.Int(e);
    o.Close('}');
    o.Key("storageBoxes");
    o.Open('[');
    // Lists only which boxes exist; their contents are not dumped.
    for (const auto& [key, box] : m_dicStorageBox) o.Str(key);
    o.Close(']');
    Ids(o, "titles", m_listTitle);
    o.Close('}');
    return o.s;
}
