// The bytes of the career file: primitives, the preview header, the NPC and pet records,
// and hand-built files of every version gate read with the older files' values.
#include <cstring>
#include <string>

#include "HandBuilt.h"
#include "SavesFixture.h"
#include "engine/core/Binary.h"
#include "game/player/PetInfo.h"
#include "game/content/Equipment.h"
#include "game/content/NPC.h"
#include "game/player/BagItem.h"
#include "game/player/EquipmentObject.h"
#include "game/player/GameLog.h"
#include "game/player/SaveInfo.h"
#include "game/player/StorageBox.h"
#include "game/story/GameTrigger.h"

namespace {

// Pins the binary layout of the career file, from single values through whole records to complete
// files. Writers are compared with byte strings spelled out by hand, shown as hex so that a
// mismatch can be read, and readers are fed bytes of older versions to see which fields they fill
// and which they leave or reset. The larger tests put a hand-built file on disk, start a different
// game to dirty the global state, load the file and then inspect the model or write it out again.
// A change of layout therefore has to be matched here and in the hand-built files.
std::string Hex(const std::string& bytes) {
    static const char* d = "0123456789abcdef";
    std::string s;
    // The unsigned type matters: with a signed char, a byte such as 0x98 would be negative and
    // index outside the digit table. Here it gives 9, then 8.
    for (unsigned char c : bytes) {
        s += d[c >> 4];
        s += d[c & 15];
        s += ' ';
    }
    return s;
}

std::string Bytes(std::initializer_list<int> list) {
    std::string s;
    // Each int is cut to one byte, so characters, small numbers and values such as 0xe5 can be
    // mixed in one list. Zero bytes are kept too, where a C string literal would end at the first
    // one.
    for (int b : list) s += (char)b;
    return s;
}

}  // namespace

// Strings carry a length in bytes, not characters, written in groups of 7 bits, lowest first, with
// the top bit set while more follow. So 127 fits in 0x7f, 128 becomes 0x80 0x01, and 16384, which
// is 1 << 14, needs three bytes. Numbers are little-endian: 202402200 is 0x0c106998 and is stored
// as 98 69 10 0c.
TEST(SaveBytes, Primitives) {
    struct Case {
        const char* what;
        void (*write)(engine::BinaryWriter&);
        std::string expect;
    };
    const Case cases[] = {
        {"empty string", [](engine::BinaryWriter& w) { w.WriteString(""); }, Bytes({0})},
        {"ASCII", [](engine::BinaryWriter& w) { w.WriteString("Mage"); }, Bytes({4, 'M', 'a', 'g', 'e'})},
        {"Chinese", [](engine::BinaryWriter& w) { w.WriteString("存档"); },
         Bytes({6, 0xe5, 0xad, 0x98, 0xe6, 0xa1, 0xa3})},
        {"127 bytes", [](engine::BinaryWriter& w) { w.WriteString(std::string(127, 'a')); }, Bytes({0x7f}) + std::string(127, 'a')},
        {"128 bytes", [](engine::BinaryWriter& w) { w.WriteString(std::string(128, 'a')); },
         Bytes({0x80, 0x01}) + std::string(128, 'a')},
        {"16384 bytes", [](engine::BinaryWriter& w) { w.WriteString(std::string(16384, 'a')); },
         Bytes({0x80, 0x80, 0x01}) + std::string(16384, 'a')},
        {"int32", [](engine::BinaryWriter& w) { w.WriteInt32(202402200); }, Bytes({0x98, 0x69, 0x10, 0x0c})},
        {"negative int32", [](engine::BinaryWriter& w) { w.WriteInt32(-2); }, Bytes({0xfe, 0xff, 0xff, 0xff})},
        {"float32", [](engine::BinaryWriter& w) { w.WriteFloat(284.6f); }, Bytes({0xcd, 0x4c, 0x8e, 0x43})},
        {"float64", [](engine::BinaryWriter& w) { w.WriteDouble(1.5); }, Bytes({0, 0, 0, 0, 0, 0, 0xf8, 0x3f})},
        {"bools", [](engine::BinaryWriter& w) { w.WriteBool(true); w.WriteBool(false); }, Bytes({1, 0})},
    };
    for (const Case& c : cases) {
        engine::BinaryWriter w;
        c.write(w);
        EXPECT_EQ(Hex(w.bytes()), Hex(c.expect)) << c.what;
    }
    // Reading: any non-zero byte is true; the 7-bit length across a byte boundary.
    std::string in = Bytes({2, 0x80, 0x01}) + std::string(128, 'z');
    // The first byte is 2, which must read as true. The next two give a length of 0 + (1 << 7) =
    // 128, and AtEnd proves that nothing was left over or read twice.
    engine::BinaryReader r(in);
    EXPECT_TRUE(r.ReadBool());
    EXPECT_EQ(r.ReadString(), std::string(128, 'z'));
    EXPECT_TRUE(r.AtEnd());
}

TEST_F(SavesTest, PreviewHeaderBytes) {
    Player::m_playerName = "Al";
    Player::m_day = 5;
    Player::m_difficulty = GameDifficulty::Hard;
    Player::m_careerLevel = CareerLevel::B;
    Player::m_gameState = 1;
    Player::m_isPlus = true;
    ModManager::m_state = 1;
    ModManager::m_modName = "M";
    engine::BinaryWriter w;
    SaveInfo::SavePreviewInfo(w);
    // In order: the length-prefixed name, then four-byte values for day 5, difficulty Hard (3),
    // career level B (3) and game state 1, then mod state 1, the mod name, and one byte for the
    // plus flag.
    EXPECT_EQ(Hex(w.bytes()), Hex(Bytes({2, 'A', 'l', 5, 0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 'M', 1})));

    // Each gate: the fields a version lacks keep what the record held.
    struct Case {
        int version;
        bool hasMod;
        bool hasPlus;
    };
    // The versions stand in pairs around the two gates: the mod fields start at 202207200 and the
    // plus flag at 202210290. The player's own plus flag further into the file has an earlier
    // gate, 202210280, so the two must not be merged.
    for (Case c : {Case{202207199, false, false}, Case{202207200, true, false}, Case{202210289, true, false},
                   Case{202210290, true, true}}) {
        std::string bytes = Bytes({2, 'A', 'l', 5, 0, 0, 0, 3, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0});
        if (c.hasMod) bytes += Bytes({1, 0, 0, 0, 1, 'M'});
        if (c.hasPlus) bytes += Bytes({1});
        SaveInfo info;
        // A marker value: a reader that cleared or filled the mod name for a version without it
        // would lose this text.
        info.m_modName = "kept";
        engine::BinaryReader r(bytes);
        info.ReadFromBinary(r, c.version);
        // Reading too few bytes for a version would shift every later field of the career file, so
        // the end position is checked as well as the values.
        EXPECT_TRUE(r.AtEnd()) << c.version;
        EXPECT_EQ(info.m_name, "Al");
        EXPECT_EQ(info.m_difficulty, GameDifficulty::Hard);
        EXPECT_EQ(info.m_careerLevel, CareerLevel::B);
        EXPECT_EQ(info.m_modState, c.hasMod ? 1 : 0) << c.version;
        EXPECT_EQ(info.m_modName, c.hasMod ? "M" : "kept") << c.version;
        EXPECT_EQ(info.m_isPlus, c.hasPlus) << c.version;
    }
}

TEST_F(SavesTest, NPCRecordBytes) {
    auto& npc = GlobalCtrl::m_dicNPC.begin().value();
    // Clearing first makes the fields this test does not set predictable; they are the 24 zero
    // bytes expected between the favor and the interact count.
    npc->ClearRuntimeData();
    npc->m_showPossibilityRuntime = 60;
    npc->m_isShow = false;
    npc->m_posID = "P1";
    npc->m_favor = 30;
    npc->m_interactNum = 2;
    npc->m_dicSelNum["DR1001"] = 3;
    engine::BinaryWriter w;
    npc->WriteToBinary(w);
    // Probability 60, one byte for the show flag, the position id, favor 30, the 24 zero bytes,
    // interact count 2, then the number of purchase entries, the key with its count of 3, and a
    // last 0 meaning no weapon.
    std::string expect = Bytes({60, 0, 0, 0, 0, 2, 'P', '1', 30, 0, 0, 0}) + std::string(24, '\0') +
                         Bytes({2, 0, 0, 0, 1, 0, 0, 0, 6, 'D', 'R', '1', '0', '0', '1', 3, 0, 0, 0, 0});
    EXPECT_EQ(Hex(w.bytes()), Hex(expect));

    // With a weapon the flag is 1 and the piece record follows; both read back.
    npc->m_weapon = EquipmentObject::GetOneID("EQ1001");
    npc->m_weapon->m_enhanceNum = 4;
    engine::BinaryWriter w2;
    npc->WriteToBinary(w2);
    // Nothing before the weapon flag changed, so the flag sits where the shorter record ended.
    EXPECT_EQ(w2.bytes()[expect.size() - 1], 1);
    // Without this the checks below could pass on values still in the object rather than on what
    // was read.
    npc->ClearRuntimeData();
    EXPECT_EQ(npc->m_weapon, nullptr);
    engine::BinaryReader r(w2.bytes());
    npc->ReadFromBinary(r, SaveLoadManager::m_versionNo);
    EXPECT_TRUE(r.AtEnd());
    ASSERT_NE(npc->m_weapon, nullptr);
    EXPECT_EQ(npc->m_weapon->m_equip->m_id, "EQ1001");
    EXPECT_EQ(npc->m_weapon->m_enhanceNum, 4);
    EXPECT_EQ(npc->m_posID, "P1");
    EXPECT_EQ(npc->m_dicSelNum.at("DR1001"), 3);

    // The same purchase twice is damage.
    std::string twice = Bytes({60, 0, 0, 0, 0, 0}) + std::string(32, '\0') +
                        Bytes({2, 0, 0, 0, 1, 'A', 1, 0, 0, 0, 1, 'A', 2, 0, 0, 0, 0});
    engine::BinaryReader r2(twice);
    // The record is otherwise well formed: the 32 zero bytes cover favor, the untouched fields and
    // the interact count, then come two entries, both keyed A. The repeated key is what has to
    // raise the error, instead of one count quietly replacing the other.
    EXPECT_THROW(npc->ReadFromBinary(r2, SaveLoadManager::m_versionNo), engine::BinaryError);
}

TEST_F(SavesTest, PetRecordIsTwentyEightBytes) {
    PetInfo pet;
    pet.m_battleAttribute = BattleAttribute::Dark;
    pet.m_attackVal = 50;
    pet.m_poisonDamage = 0;
    pet.m_criticalRate = 5;
    pet.m_criticalVal = 1.5f;
    pet.m_upgradePoint = 1;
    pet.m_enhanceNum = 7;
    engine::BinaryWriter w;
    pet.WriteToBinary(w);
    // Seven four-byte fields make 28 bytes. The attribute, upgrade point and enhance number are
    // integers and the other four are floats: 50 is 0x42480000, 5 is 0x40a00000 and 1.5 is
    // 0x3fc00000, all stored low byte first.
    EXPECT_EQ(Hex(w.bytes()), Hex(Bytes({4, 0, 0, 0, 0, 0, 0x48, 0x42, 0, 0, 0, 0, 0, 0, 0xa0, 0x40, 0, 0, 0xc0, 0x3f,
                                         1, 0, 0, 0, 7, 0, 0, 0})));
    PetInfo back;
    engine::BinaryReader r(w.bytes());
    back.ReadFromBinary(r, 202402200);
    EXPECT_EQ(back.m_battleAttribute, BattleAttribute::Dark);
    EXPECT_EQ(back.m_criticalVal, 1.5f);
    EXPECT_EQ(back.m_enhanceNum, 7);
}

// A hand-built file of the current version reads into the model, and the model writes
// it back byte for byte (the two reserved rows become 0, the repeated drop id goes).
TEST_F(SavesTest, HandBuiltCurrentFileWritesBackTheSameBytes) {
    // The input differs from the clean file in just these two options, so the comparison shows
    // that loading and saving normalises both.
    handbuilt::Options dirty;
    dirty.reserved = 77;
    dirty.duplicateDrop = true;
    WriteBytes(PlayerCareer::Mage, handbuilt::Write(dirty).bytes);
    // A Warrior is made before the Mage file is loaded, so a field the loader skipped would show
    // up in the output with the wrong run's value.
    NewGame(PlayerCareer::Warrior);
    ASSERT_TRUE(SaveLoadManager::Load(PlayerCareer::Mage)) << LastTip();
    hero->transform().SetPosition(Player::m_tmpPos);  // as place loading does
    handbuilt::File clean = handbuilt::Write(handbuilt::Options{});
    std::string again = SaveLoadManager::WriteCareerFile(true);
    ASSERT_GE(again.size(), clean.playerEnd);
    // The comparison stops at playerEnd; the bytes after that offset are not checked here.
    EXPECT_EQ(Hex(again.substr(0, clean.playerEnd)), Hex(clean.bytes.substr(0, clean.playerEnd)));
}

// One hand-built file per gate: the rows it lacks get the older files' values.
TEST_F(SavesTest, VersionGatesGiveOlderFilesTheirValues) {
    struct Case {
        int version;
        const char* sixthSkill;
        float summonHP;
        int stackNum;
        bool rewardsTaken;  // rows 107, 108
        bool plus;
        int realDay, adsReward, vedioClose;
        size_t randomNum;
        int deathAttackNum;  // first summon upgrade
        bool logFlag, jumpChest, hasPet;
    };
    // Each gate by its last older version and its first newer one.
    const Case cases[] = {
        {202203240, "", 0, 40, false, false, 3, 15, 15, 0, 0, false, false, false},
        {202206189, "", 0, 40, false, false, 3, 15, 15, 0, 0, false, false, false},
        {202206190, "", 8, 40, false, false, 3, 15, 15, 0, 0, false, false, false},
        {202206191, "", 8, 40, false, false, 3, 15, 15, 0, 0, false, false, false},
        {202206192, "", 8, 40, false, false, 3, 15, 15, 0, 0, false, false, false},
        {202206199, "", 8, 40, false, false, 3, 15, 15, 0, 0, false, false, false},
        {202206200, "SK1002", 8, 40, false, false, 3, 15, 15, 0, 0, false, false, false},
        {202207199, "SK1002", 8, 40, false, false, 3, 15, 15, 0, 0, false, false, false},
        {202207200, "SK1002", 8, 40, false, false, 3, 15, 15, 0, 0, false, false, false},
        {202208049, "SK1002", 8, 40, false, false, 3, 15, 15, 0, 0, false, false, false},
        {202208050, "SK1002", 8, 40, false, false, 3, 15, 15, 0, 0, false, false, false},
        {202210019, "SK1002", 8, 40, false, false, 3, 15, 15, 0, 0, false, false, false},
        {202210020, "SK1002", 8, 40, true, false, 3, 15, 15, 0, 0, false, false, false},
        {202210279, "SK1002", 8, 40, true, false, 3, 15, 15, 0, 0, false, false, false},
        {202210280, "SK1002", 8, 40, true, true, 3, 15, 15, 0, 0, false, false, false},
        {202210299, "SK1002", 8, 40, true, true, 3, 15, 15, 0, 0, false, false, false},
        {202210300, "SK1002", 8, 40, true, true, 3, 15, 15, 0, 0, false, false, false},
        {202211019, "SK1002", 8, 40, true, true, 3, 15, 15, 0, 0, false, false, false},
        {202211020, "SK1002", 8, 40, true, true, 3, 15, 15, 0, 1, false, false, false},
        {202211229, "SK1002", 8, 40, true, true, 3, 15, 15, 0, 1, false, false, false},
        {202211230, "SK1002", 8, 40, true, true, 4, 21, 21, 0, 1, false, false, false},
        {202211259, "SK1002", 8, 40, true, true, 4, 21, 21, 0, 1, false, false, false},
        {202211260, "SK1002", 8, 40, true, true, 4, 21, 22, 0, 1, false, false, false},
        {202301309, "SK1002", 8, 40, true, true, 4, 21, 22, 0, 1, false, false, false},
        {202301310, "SK1002", 8, 40, true, true, 4, 21, 22, 2, 1, false, false, false},
        {202303159, "SK1002", 8, 40, true, true, 4, 21, 22, 2, 1, false, false, false},
        {202303160, "SK1002", 8, 40, true, true, 4, 21, 22, 2, 1, true, false, false},
        {202309109, "SK1002", 8, 40, true, true, 4, 21, 22, 2, 1, true, false, false},
        {202309110, "SK1002", 8, 40, true, true, 4, 21, 22, 2, 1, true, true, false},
        {202402199, "SK1002", 8, 40, true, true, 4, 21, 22, 2, 1, true, true, false},
        {202402200, "SK1002", 8, 40, true, true, 4, 21, 22, 2, 1, true, true, true},
    };
    // A failed ASSERT leaves the whole test, so the versions after it are not tried. The trace
    // puts the version into each failure message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        handbuilt::Options o;
        o.version = c.version;
        WriteBytes(PlayerCareer::Mage, handbuilt::Write(o).bytes);
        // The run before: a pet, a sixth skill and upgrades that an old file must not keep.
        NewGame(PlayerCareer::Warrior);
        // These leftovers tell a reset from a skipped field. For 202203240 the skill must become
        // empty, the upgrade count 0 and the random list empty, while the pet's attack value of
        // 999 must survive.
        Player::m_wearingSkill[5] = "SK1040";
        Player::m_hasPet = true;
        Player::m_petInfo.m_attackVal = 999;
        SMAddition::m_deathAttackNum = 9;
        Player::m_listRandomVal = {0.5f};
        UI_LogUI::m_state = true;
        // The money counter is kept in Prefs. Setting it to 1 shows that the load replaces it with
        // the file's 4321.
        engine::Prefs::SetInt("money", 1);

        ASSERT_TRUE(SaveLoadManager::Load(PlayerCareer::Mage)) << LastTip();
        EXPECT_EQ(Player::m_wearingSkill[5], c.sixthSkill);
        ASSERT_NE(Player::m_wearingEquip[0], nullptr);
        EXPECT_EQ(Player::m_wearingEquip[0]->m_summonHP, c.summonHP);
        // This gate falls between 202208049 and 202208050 and has no column in the table, so the
        // expected value is worked out from the version.
        EXPECT_EQ(Player::m_wearingEquip[0]->m_additionEnhanceLimit, c.version > 202208049 ? 10 : 0);
        ASSERT_NE(Player::m_bagSpecialItem[2], nullptr);
        EXPECT_EQ(Player::m_bagSpecialItem[2]->GetNum(), c.stackNum);
        EXPECT_EQ(Player::m_hasGetEquip, c.rewardsTaken);
        EXPECT_EQ(Player::m_hasGetLevel, c.rewardsTaken);
        EXPECT_EQ(Player::m_isPlus, c.plus);
        // Another gate without a column: files up to 202210299 load with the flag false, and those
        // from 202210300 on with true.
        EXPECT_EQ(Player::m_isInvalid, c.version > 202210299);
        EXPECT_EQ(Player::m_realDay, c.realDay);
        // The date shares its gate with the real day, so a real day of 3 marks a file without
        // either row and the date must then be 0.
        EXPECT_EQ(Player::m_curRealDate, c.realDay == 3 ? 0 : 20230101);
        EXPECT_EQ(Player::m_adsRewardNum, c.adsReward);
        // Three stages: 15 before 202211230, then 21, the same as the ads reward, up to 202211259,
        // and from 202211260 a value of its own, 22.
        EXPECT_EQ(Player::m_vedioClose, c.vedioClose);
        EXPECT_EQ(Player::m_listRandomVal.size(), c.randomNum);
        EXPECT_EQ(SMAddition::m_deathAttackNum, c.deathAttackNum);
        // The ice value arrives with the same gate as the death attack count, so it is 800 when
        // that count is 1 and 0 in older files.
        EXPECT_EQ(SMAddition::m_iceHP, c.deathAttackNum ? 800 : 0);
        EXPECT_EQ(UI_LogUI::m_state, c.logFlag);
        EXPECT_EQ(Player::m_jumpChestUI, c.jumpChest);
        EXPECT_EQ(Player::m_hasPet, c.hasPet);
        EXPECT_EQ(Player::m_petInfo.m_attackVal, c.hasPet ? 60 : 999);  // untouched without a pet record

        // The rows every version has.
        EXPECT_EQ(Player::m_playerName, "旧档");
        EXPECT_EQ(Player::m_career, PlayerCareer::Mage);
        EXPECT_EQ(Player::m_gender, NPCGender::Female);
        EXPECT_EQ(Player::m_race, NPCRace::Elf);
        EXPECT_EQ(Player::m_difficulty, GameDifficulty::Hard);
        EXPECT_EQ(Player::m_difficultAttackFactor[1], 2.5f);
        EXPECT_EQ(Player::m_costTime, 3600.5);
        EXPECT_EQ(Player::GetLife(), 7);
        EXPECT_EQ(Player::GetMoney(), 4321);
        EXPECT_EQ(Player::GetMagicStone(), 12);
        EXPECT_EQ(Player::GetStrength(), 55);
        ASSERT_EQ(Player::m_listLog.size(), 1u);
        EXPECT_EQ(Player::m_listLog[0]->m_description, "日记");
        EXPECT_EQ(Player::m_wearingEquip[0]->m_equip->m_id, "EQ1018");
        EXPECT_EQ(Player::m_wearingEquip[0]->m_battleAttribute, BattleAttribute::Fire);
        EXPECT_EQ(Player::m_wearingEquip[0]->m_magic, EquipMagic::Enhance);
        // The file fills only the first equipment slot; an empty one must load as null, not as a
        // blank piece.
        for (int i = 1; i < 5; ++i) EXPECT_EQ(Player::m_wearingEquip[i], nullptr);
        EXPECT_EQ(Player::m_bagEnhanceMaterial[0], "EM1001");
        EXPECT_EQ(Player::m_bagDrug[1], "DR1001");
        EXPECT_EQ(Player::m_bagSkill[3], "SK1003");
        EXPECT_EQ(Player::m_bagWeapon[0], nullptr);
        EXPECT_EQ(Player::m_dicStorageBox.at("102")->m_bagDrug[4], "DR1002");
        EXPECT_EQ(Player::m_dicSkillExp.at("SK1001"), 150);
        EXPECT_EQ(Player::m_info.m_level, 7);
        EXPECT_EQ(Player::m_info.m_hpLimit, 420);
        EXPECT_EQ(Player::m_info.m_immune[4], 10);
        // Current HP is 400 while the limit is 420, so a load that refilled the player to the
        // limit would be caught.
        EXPECT_EQ(Player::GetHP(), 400);
        EXPECT_EQ(Player::GetMP(), 200);
        EXPECT_EQ(Player::m_drugState.m_attackLeftTime, 10);
        EXPECT_EQ(Player::m_careerLevel, CareerLevel::C);
        EXPECT_EQ(Player::m_coupleID, "NPC1003");
        EXPECT_EQ(Player::m_dicMissionCD.at("MI1001"), 3);
        EXPECT_EQ(Player::m_dicKillNum.at("MO1001"), 4);
        EXPECT_EQ(Player::m_manualHitNum[2], 8);
        ASSERT_EQ(Player::m_dicTransferInfo.at("GP1001").size(), 1u);
        EXPECT_EQ(Player::m_dicTransferInfo.at("GP1001")[0].m_name, "家");
        EXPECT_EQ(Player::m_listTriggerOnce, std::vector<std::string>{"TR1001"});
        ASSERT_NE(Player::m_curPlace, nullptr);
        EXPECT_EQ(Player::m_curPlace->m_id, "GP1002");
        EXPECT_FALSE(Player::m_isIndoor);
        EXPECT_EQ(Player::m_listVisitedPlace.size(), 2u);
        EXPECT_EQ(Player::m_godTrailAttack, 1.5f);
        EXPECT_EQ(Player::m_tmpPos, (engine::Vector3{10, 0, 20}));
        EXPECT_EQ(CameraCtrl::m_cameraDis, 12);
        // NPCs: the one in the file is read, the others are cleared; unknown triggers drop.
        EXPECT_EQ(GlobalCtrl::m_dicNPC.at("NPC1001")->m_favor, 30);
        EXPECT_EQ(GlobalCtrl::m_dicNPC.at("NPC1001")->m_showPossibilityRuntime, 80);
        EXPECT_EQ(GlobalCtrl::m_dicNPC.at("NPC1002")->m_favor, 0);
        EXPECT_EQ(GlobalCtrl::m_dicTrigger.at("TR1002")->m_triggerNum, 3);
        // TR1001 is in the list of triggers fired once, yet its own count stays 0: the two records
        // are read separately.
        EXPECT_EQ(GlobalCtrl::m_dicTrigger.at("TR1001")->m_triggerNum, 0);
    }
}
