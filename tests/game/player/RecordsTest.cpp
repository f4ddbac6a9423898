/*
 * Writes player records to bytes, reads them back and compares, for equipment, item stacks, the
 * storage box, buffs and summon upgrades. The tests pass the save version to ReadFromBinary
 * themselves, so bytes can be read as if from an older save to check which fields each version
 * expects. Truncated data, unknown ids and impossible lengths must end in SaveDataError. Sample
 * and ExpectSame supply and compare the piece used by several tests.
 */
#include "PlayerFixture.h"
#include "game/player/SMAddition.h"

class Records : public PlayerTest {
protected:
    // The base SetUp has to come first: it resets the player and fills the tables that the new
    // game starts from.
    void SetUp() override {
        PlayerTest::SetUp();
        StartNewGame(PlayerCareer::Warrior, GameDifficulty::Normal);
    }
};

namespace {
void ExpectSame(const EquipmentObject& a, const EquipmentObject& b) {
    // Compares addresses, not contents: the read must find the very definition held in the table.
    EXPECT_EQ(a.m_equip, b.m_equip);
    EXPECT_EQ(a.m_battleAttribute, b.m_battleAttribute);
    EXPECT_EQ(a.m_useNum, b.m_useNum);
    EXPECT_EQ(a.m_enhanceNum, b.m_enhanceNum);
    EXPECT_EQ(a.m_attackVal, b.m_attackVal);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(a.m_immune[i], b.m_immune[i]);
    EXPECT_EQ(a.m_dodge, b.m_dodge);
    EXPECT_EQ(a.m_magic, b.m_magic);
    EXPECT_EQ(a.m_summonHP, b.m_summonHP);
    EXPECT_EQ(a.m_durabilityNotify[1], b.m_durabilityNotify[1]);
    EXPECT_EQ(a.m_additionEnhanceLimit, b.m_additionEnhanceLimit);
}

EquipmentObject* Sample() {
    EquipmentObject* eo = EquipmentObject::GetOneID("EQ1001");
    eo->m_battleAttribute = BattleAttribute::Thunder;
    eo->m_useNum = 612.5f;
    eo->m_enhanceNum = 7;
    eo->m_attackVal = 123.25f;
    // The last of the five slots, which catches a loop that stops one short.
    eo->m_immune[4] = 9;
    eo->m_dodge = 3;
    eo->m_magic = EquipMagic::WeaponDamage;
    eo->m_summonHP = 40;
    eo->m_durabilityNotify[1] = true;
    eo->m_additionEnhanceLimit = 10;
    return eo;
}
}  // namespace

TEST_F(Records, EquipmentRoundTripAndVersionGates) {
    EquipmentObject* eo = Sample();
    BinaryWriter w;
    eo->WriteToBinary(w);
    // The id takes one length byte plus six characters, so the total is 7 + 128 + 2 = 137. A new
    // field changes this sum and the offsets cut out below.
    EXPECT_EQ(w.bytes().size(), 7u + 4 * 32 + 2);  // id "EQ1001", 32 four-byte items, two bools
    BinaryReader r(w.bytes());
    EquipmentObject* back = EquipmentObject::GetOne(nullptr);
    back->ReadFromBinary(r, 202402200);
    EXPECT_EQ(r.remaining(), 0u);
    ExpectSame(*eo, *back);

    // An old record has neither the summon HP nor the extra limit: both read as 0.
    std::string bytes = w.bytes();
    // The record ends with summon HP (4 bytes), two bools (2) and the extra limit (4). Of 137
    // bytes this keeps the first 127, skips the HP at 127 to 130, and appends the bools at 131 and
    // 132, giving 129.
    std::string old = bytes.substr(0, bytes.size() - 4 - 2 - 4) + bytes.substr(bytes.size() - 6, 2);
    BinaryReader r2(old);
    // The same object is reused on purpose: it still holds 40 and 10 from the first read, so the
    // zeros below prove that absent fields are reset.
    back->ReadFromBinary(r2, 202206189);
    EXPECT_EQ(r2.remaining(), 0u);
    EXPECT_EQ(back->m_summonHP, 0);
    EXPECT_EQ(back->m_additionEnhanceLimit, 0);
    EXPECT_TRUE(back->m_durabilityNotify[1]);
    EXPECT_EQ(back->m_magic, EquipMagic::WeaponDamage);
}

TEST_F(Records, BadEquipmentRecordsFailCleanly) {
    BinaryWriter w;
    Sample()->WriteToBinary(w);
    std::string bytes = w.bytes();
    EquipmentObject* target = EquipmentObject::GetOne(nullptr);
    // The cuts leave nothing at all, stop inside the id, stop inside the four-byte items, and drop
    // just the last byte of the final field.
    for (size_t cut : {size_t(0), size_t(3), size_t(20), bytes.size() - 1}) {
        BinaryReader r(std::string_view(bytes).substr(0, cut));
        EXPECT_THROW(target->ReadFromBinary(r, 202402200), SaveDataError) << cut;
    }
    // The bytes stay intact and only the definition is gone, so the lookup is what fails. The
    // exception is caught by hand because its message must name the id.
    GlobalCtrl::m_dicEquipment.erase("EQ1001");
    BinaryReader r(bytes);
    try {
        target->ReadFromBinary(r, 202402200);
        ADD_FAILURE() << "an unknown id must fail the read";
    } catch (const SaveDataError& e) {
        EXPECT_NE(std::string(e.what()).find("EQ1001"), std::string::npos);
    }
}

TEST_F(Records, StacksKeepTheOffsetFormAndReadOldPlainCounts) {
    BagItem* item = BagItem::GetOne("SI1054", 17);
    // The count is held minus kNumOffset and GetNum adds it back, so code must not read m_num as a
    // count.
    EXPECT_EQ(item->m_num, 17 - BagItem::kNumOffset);
    BinaryWriter w;
    item->WriteToBinary(w);
    BinaryReader r(w.bytes());
    BagItem* back = BagItem::GetOne("", 1);
    back->ReadFromBinary(r, 202402200);
    EXPECT_EQ(back->GetNum(), 17);

    BinaryWriter old;
    old.WriteString("SI1084");
    old.WriteInt32(5);  // a plain count
    BinaryReader r2(old.bytes());
    // Under this older version the stored 5 is a plain count, and the read must convert it for
    // GetNum to return 5 and not 5 plus the offset.
    back->ReadFromBinary(r2, 202206191);
    EXPECT_EQ(back->m_id, "SI1084");
    EXPECT_EQ(back->GetNum(), 5);
}

TEST_F(Records, StorageBoxRoundTrip) {
    StorageBox box;
    // Slots with gaps before them show that positions are kept, not just contents.
    box.m_bagWeapon[2] = Sample();
    box.m_bagRings[24] = EquipmentObject::GetOneID("EQ1082");
    box.m_bagEnhanceMaterial[1] = "EM1012";
    box.m_bagDrug[0] = "DR1001";
    box.m_bagSpecialItem[3] = BagItem::GetOne("SI1054", 40);
    BinaryWriter w;
    box.WriteToBinary(w);

    StorageBox back;
    back.m_bagDrug[5] = "DR1002";  // reading clears the box first
    EquipmentObject* old = EquipmentObject::GetOneID("EQ1028");
    back.m_bagArmor[0] = old;
    BinaryReader r(w.bytes());
    back.ReadFromBinary(r, 202402200);
    EXPECT_EQ(r.remaining(), 0u);
    ASSERT_NE(back.m_bagWeapon[2], nullptr);
    ExpectSame(*box.m_bagWeapon[2], *back.m_bagWeapon[2]);
    EXPECT_EQ(fx::PieceID(back.m_bagRings[24]), "EQ1082");
    EXPECT_EQ(back.m_bagArmor[0], nullptr);  // cleared first: its piece went back to the pool
    // Once pooled, the old piece may be handed out again during the same read, so it can turn up
    // as one of the two pieces loaded.
    EXPECT_TRUE(old->IsInPool() || old == back.m_bagWeapon[2] || old == back.m_bagRings[24]);
    EXPECT_EQ(back.m_bagEnhanceMaterial[1], "EM1012");
    EXPECT_EQ(back.m_bagDrug[5], "");
    EXPECT_EQ(back.m_bagSpecialItem[3]->GetNum(), 40);

    // A box cut short fails and hands back what it had taken.
    std::string cut = w.bytes().substr(0, 60);
    BinaryReader r2(cut);
    size_t pooled = EquipmentObject::m_listEquipObject.size();
    EXPECT_THROW(back.ReadFromBinary(r2, 202402200), SaveDataError);
    // A lower bound, because the two pieces the box still held go back to the pool as well.
    EXPECT_GE(EquipmentObject::m_listEquipObject.size(), pooled);
}

TEST_F(Records, BuffsAndSummonUpgrades) {
    DrugState d;
    d.m_hpRecovery = 1;
    d.m_defenceLeftTime = 8.5f;
    BinaryWriter w;
    d.WriteToBinary(w);
    // The summon upgrades are static, so leftovers are cleared before writing, and cleared again
    // before reading so that the values must come from the bytes.
    SMAddition::Clear();
    SMAddition::m_iceHPNum = 2;
    SMAddition::m_iceHP = 1600;
    SMAddition::WriteToBinary(w);
    // Eight four-byte items for the buffs and sixteen for the upgrades: 32 + 64 = 96 bytes.
    EXPECT_EQ(w.bytes().size(), 8u * 4 + 16u * 4);

    BinaryReader r(w.bytes());
    DrugState back;
    back.ReadFromBinary(r, 202402200);
    EXPECT_EQ(back.m_hpRecovery, 1);
    EXPECT_EQ(back.m_defenceLeftTime, 8.5f);
    SMAddition::Clear();
    SMAddition::ReadFromBinary(r, 202211019);  // too old: nothing is read
    EXPECT_EQ(r.remaining(), 64u);
    // The first version that carries upgrades. The refused read consumed nothing, so the same
    // reader can go on from here.
    SMAddition::ReadFromBinary(r, 202211020);
    EXPECT_EQ(SMAddition::m_iceHP, 1600);
    EXPECT_EQ(SMAddition::m_iceHPNum, 2);
}

TEST_F(Records, ReaderBoundsEveryLength) {
    BinaryWriter w;
    // A length over 127 needs a second length byte, so this covers the multi-byte form.
    w.WriteString(std::string(300, 'x'));
    w.WriteInt32(-1);
    w.WriteDouble(2.5);
    BinaryReader r(w.bytes());
    EXPECT_EQ(r.ReadString().size(), 300u);
    // Saved before the throwing call, so that a second reader can start at the -1 whatever the
    // first one consumed.
    size_t at = r.position();
    EXPECT_THROW(r.ReadCount(INT32_MAX, 1), SaveDataError);  // negative
    BinaryReader r2(std::string_view(w.bytes()).substr(at));
    r2.ReadInt32();
    EXPECT_EQ(r2.ReadDouble(), 2.5);

    BinaryWriter big;
    // A million items of 4 bytes would need 4,000,000 bytes, and only 4 follow the count.
    big.WriteInt32(1000000);
    big.WriteInt32(0);
    BinaryReader r3(big.bytes());
    EXPECT_THROW(r3.ReadCount(INT32_MAX, 4), SaveDataError);  // more items than bytes left

    // Seven bits from each of the first four bytes and four from the last give 0xFFFFFFFF, with no
    // text behind it.
    const char huge[] = {'\xff', '\xff', '\xff', '\xff', '\x0f'};
    BinaryReader r4(std::string_view(huge, sizeof huge));
    EXPECT_THROW(r4.ReadString(), SaveDataError);
    // Each byte says that another follows, while a 32-bit length needs five at most, so the reader
    // must give up.
    const char endless[] = {'\x80', '\x80', '\x80', '\x80', '\x80', '\x80'};
    BinaryReader r5(std::string_view(endless, sizeof endless));
    EXPECT_THROW(r5.ReadString(), SaveDataError);
    // Any nonzero byte counts as true, not just 1.
    EXPECT_EQ(BinaryReader(std::string_view("\x02", 1)).ReadBool(), true);
}
