#pragma once
// One owned piece of equipment: its definition, element, wear, enhancement count, its own
// copy of every stat, an enchantment and two durability warnings. Pieces are pooled and
// never destroyed: whoever drops a piece recycles it.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "game/content/CommonItem.h"
#include "game/core/Enums.h"

class Equipment;
class EnhanceMaterial;
#include "game/player/BinaryIO.h"

class EquipmentObject : public CommonItem {
public:
    std::shared_ptr<Equipment> m_equip;
    BattleAttribute m_battleAttribute = BattleAttribute::Physic;
    float m_useNum = 0;  // wear: uses since new or repaired
    int m_enhanceNum = 0;
    float m_attackVal = 0;
    float m_defenceVal = 0;
    float m_moveSpeed = 0;
    float m_hpLimit = 0;
    float m_mpLimit = 0;
    float m_hpRecovery = 0;
    float m_mpRecovery = 0;
    float m_master[5] = {};
    float m_immune[5] = {};
    float m_lifeSteal = 0;
    float m_poisonDamage = 0;
    float m_poisonResist = 0;
    float m_criticalRate = 0;
    float m_criticalVal = 0;
    float m_will = 0;
    float m_agility = 0;
    float m_intellect = 0;
    float m_dodge = 0;
    float m_summonHP = 0;
    EquipMagic m_magic = EquipMagic::None;
    bool m_durabilityNotify[2] = {};  // [0] the 40 % warning was shown, [1] the 10 % one
    int m_additionEnhanceLimit = 0;

    // Recycled pieces, taken from the front and returned to the back.
    static std::deque<EquipmentObject*> m_listEquipObject;

    // A piece of the definition with that id; null (with a log line) for an unknown id.
    static EquipmentObject* GetOneID(const std::string& equipID);
    // A piece from the pool (or a new one), initialised from `equip` when given; with null
    // it keeps whatever it holds for Copy or ReadFromBinary to overwrite.
    static EquipmentObject* GetOne(const std::shared_ptr<Equipment>& equip);
    // Back to the pool unless it is there already; nothing is reset.
    void Recycle();
    bool IsInPool() const { return m_inPool; }

    // GetOne never hands out a pooled piece that a slot still holds. Scanning every slot
    // for each piece made a load quadratic in the pieces, so while a save is read (where
    // only the reader fills slots, and only through GetOne) the held pieces are marked in
    // one pass, and marked again only when a piece marked as held comes up. Nestable.
    class LoadScope {
    public:
        LoadScope();
        ~LoadScope();
        LoadScope(const LoadScope&) = delete;
        LoadScope& operator=(const LoadScope&) = delete;
    };

    void Init(const std::shared_ptr<Equipment>& equip);
    void Copy(const EquipmentObject& eo);

    int GetDurability() const;
    int GetEnhanceLimit() const;
    bool CanEnhance(bool isAttribute) const;
    bool ExecuteEnhance(const EnhanceMaterial& mat);
    float GetAttackVal() const { return m_attackVal * GetUseFactor(); }
    float GetUseFactor() const;
    void AddUseNum();
    void RefreshDurabilityNotify();
    bool CanExchange() const;
    void ClearEnhance();
    void ClearEnchant();

    void WriteToBinary(BinaryWriter& writer) const;
    // Throws SaveDataError for a definition id the equipment table lacks.
    void ReadFromBinary(BinaryReader& reader, int versionNo);

    std::string GetID() const override;
    std::string GetName() const override;
    int GetPrice(float factor) const override;
    std::string GetSpritePath() const override;
    std::string GetRareStr() const override;
    std::string GetDescription() const override;
    bool CanUse() const override;
    bool CanAbandon() const override { return true; }
    int GetTypeInt() const override;
    int GetSortType() const override;

private:
    static bool IsHeld(EquipmentObject* eo);
    static void MarkHeld();

    bool m_inPool = false;
    uint32_t m_heldMark = 0;  // the marking it was last seen held in, or handed out after
};
