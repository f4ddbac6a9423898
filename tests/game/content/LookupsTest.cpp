// Item lookups across the tables, the label texts and the mod picture path rule.
#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

#include "ContentFixture.h"
#include "engine/core/Files.h"
#include "game/content/Drug.h"
#include "game/content/EnhanceMaterial.h"
#include "game/content/Equipment.h"
#include "game/content/ModManager.h"
#include "game/content/Skill.h"
#include "game/content/GoodsItem.h"

namespace {

// Fills GlobalCtrl's static tables and settings by hand, then checks what its lookups return for
// an id, a label or a picture name. The Lookups tests put items straight into the dictionaries and
// switch m_language to compare the texts. The ModPictures tests build a real temporary folder,
// point ModManager::m_modPath at it and resolve names against the files inside. Neither fixture
// empties the item tables itself, so an entry added by one test is not removed by its TearDown.
class Lookups : public ::testing::Test {
protected:
    // The language is a static shared by every test in the process, and one test here leaves it at
    // a value outside the three languages.
    void TearDown() override { GlobalCtrl::m_language = Language::English; }
    // Takes an int so that a loop can run through 0, 1 and 2, and so that a number matching no
    // language can be set as well.
    static void Lang(int l) { GlobalCtrl::m_language = static_cast<Language>(l); }
};

// Sets the three fields that the lookups report and leaves the rest as constructed. The table and
// the returned pointer share one object, so a later change through either is seen by both.
template <typename T>
std::shared_ptr<T> Add(Dic<T>& dic, const std::string& id, int price, ItemRare rare) {
    auto item = std::make_shared<T>();
    item->m_id = id;
    item->m_price = price;
    item->m_rare = rare;
    dic[id] = item;
    return item;
}

// Every table gets its own price and rarity, so a lookup that reads the wrong table shows up as a
// wrong value.
TEST_F(Lookups, ItemsAcrossTheFiveTables) {
    Add(GlobalCtrl::m_dicEquipment, "EQ1", 10, ItemRare::S);
    Add(GlobalCtrl::m_dicDrug, "DR1", 20, ItemRare::A);
    Add(GlobalCtrl::m_dicEnhanceMaterial, "EM1", 30, ItemRare::B);
    Add(GlobalCtrl::m_dicSpecialItem, "SI1", 40, ItemRare::C);
    // The skill gets no price or rarity here. Its lookups are expected to give 0 and D, the same
    // answers as for the unknown id XX1, so only GetCommonItem tells the two apart.
    auto skill = std::make_shared<Skill>();
    skill->m_id = "SK1";
    GlobalCtrl::m_dicSkill["SK1"] = skill;
    struct Case {
        const char* id;
        int price;
        ItemRare rare;
    } cases[] = {{"EQ1", 10, ItemRare::S}, {"DR1", 20, ItemRare::A}, {"EM1", 30, ItemRare::B},
                 {"SI1", 40, ItemRare::C}, {"SK1", 0, ItemRare::D},  {"XX1", 0, ItemRare::D}};
    for (const Case& c : cases) {
        EXPECT_EQ(GlobalCtrl::GetItemPrice(c.id), c.price) << c.id;
        EXPECT_EQ(GlobalCtrl::GetItemRare(c.id), c.rare) << c.id;
        CommonItem* item = GlobalCtrl::GetCommonItem(c.id);
        // The comparison goes through std::string because == on two const char* values would
        // compare addresses, not text.
        if (std::string(c.id) == "XX1") {
            EXPECT_EQ(item, nullptr);
        } else {
            // The assertion ends the test on null, since the next line dereferences the item.
            ASSERT_NE(item, nullptr) << c.id;
            EXPECT_EQ(item->GetID(), c.id);
        }
    }
    // Comparing addresses shows that the lookup hands out the object held by the table, not a
    // copy.
    EXPECT_EQ(GlobalCtrl::GetCommonItem("SK1"), skill.get());
    // A shared id is found in the first table of the order.
    Add(GlobalCtrl::m_dicSpecialItem, "DR1", 99, ItemRare::D);
    // DR1 now exists as a drug priced 20 and as a special item priced 99. The result 20 shows that
    // the drug table is asked first.
    EXPECT_EQ(GlobalCtrl::GetItemPrice("DR1"), 20);
    EXPECT_EQ(GlobalCtrl::GetCommonItem("DR1"), GlobalCtrl::m_dicDrug.at("DR1").get());
}

// Runs each label under all three languages. A true flag on the gender and race calls gives the
// simplified text whatever the language is, while on the career level it adds the word for level.
// Pet names and the ArmorFellow text exist in simplified Chinese alone and are empty elsewhere.
TEST_F(Lookups, LabelsInEachLanguage) {
    struct Case {
        // A function rather than a finished string, because the label has to be built again after
        // each change of language.
        std::function<std::string()> label;
        const char* zh;
        const char* tc;
        const char* en;
    } cases[] = {
        {[] { return GlobalCtrl::GetGenderStr(NPCGender::Female, false); }, "女", "女", "Female"},
        {[] { return GlobalCtrl::GetGenderStr(NPCGender::Male, true); }, "男", "男", "男"},
        {[] { return GlobalCtrl::GetRaceStr(NPCRace::Elf, false); }, "精灵族", "精靈族", "Elf"},
        {[] { return GlobalCtrl::GetRaceStr(NPCRace::DemiHuman, false); }, "亚人族", "亞人族", "Demi Human"},
        {[] { return GlobalCtrl::GetRaceStr(NPCRace::DemiHuman, true); }, "亚人族", "亚人族", "亚人族"},
        {[] { return GlobalCtrl::GetAttributeStr(BattleAttribute::Thunder); }, "雷系", "雷系", "Thunder"},
        {[] { return GlobalCtrl::GetPetName(BattleAttribute::Water); }, "水龙", "", ""},
        {[] { return GlobalCtrl::GetRareStr(ItemRare::B); }, "★★★", "★★★", "★★★"},
        {[] { return GlobalCtrl::GetRareStr(static_cast<ItemRare>(5)); }, "", "", ""},
        {[] { return GlobalCtrl::GetCareerLevelStr(CareerLevel::S, true); }, "S级", "S級", "S-level"},
        {[] { return GlobalCtrl::GetCareerLevelStr(CareerLevel::E, false); }, "E", "E", "E"},
        {[] { return GlobalCtrl::GetCareerLevelStr(static_cast<CareerLevel>(6), true); }, "", "", ""},
        {[] { return GlobalCtrl::GetEnchantStr(EquipMagic::WeaponRot); }, "攻击时无视对方30%防御力",
         "攻擊時無視對方30%防禦力", "Ignore 30% defence of enemies while attacking."},
        {[] { return GlobalCtrl::GetEnchantStr(EquipMagic::ArmorFellow); }, "自己和所有同伴的防御力提高15点", "", ""},
        {[] { return GlobalCtrl::GetEnchantStr(EquipMagic::None); }, "", "", ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The order must match the numbers passed to Lang: 0 is simplified Chinese, 1 traditional
        // Chinese and 2 English.
        const char* want[3] = {c.zh, c.tc, c.en};
        for (int l = 0; l < 3; ++l) {
            Lang(l);
            EXPECT_EQ(c.label(), want[l]) << "case " << i << " language " << l;
        }
    }
    // No language has the number 9. Texts chosen by language come back empty or lose their
    // translated part, while the gender text with a true flag stays the same because it ignores
    // the language.
    Lang(9);
    EXPECT_EQ(GlobalCtrl::GetAttributeStr(BattleAttribute::Fire), "");
    EXPECT_EQ(GlobalCtrl::GetCareerLevelStr(CareerLevel::A, true), "A");  // the letter alone
    EXPECT_EQ(GlobalCtrl::GetGenderStr(NPCGender::Male, true), "男");
    EXPECT_EQ(GlobalCtrl::GetPetSpritePath(BattleAttribute::Dark), "Image/PetCG/DragonDark");
}

// Gives each test its own mod folder on disk with one .png and one .dat picture under Pic.
class ModPictures : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep test processes running at the same time
        // from sharing a folder or deleting each other's files.
        m_dir = std::filesystem::temp_directory_path() /
                ("zarn-modpic-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(m_dir / "Pic");
        engine::WriteFileAtomic((m_dir / "Pic" / "Sword.png").string(), "png");
        engine::WriteFileAtomic((m_dir / "Pic" / "Shield.dat").string(), "dat");
        // This file really exists one level above Pic. If "../secret" were followed, it would be
        // found, so an empty result proves a refusal and not just a missing file.
        engine::WriteFileAtomic((m_dir / "secret.png").string(), "x");
        // The trailing slash matters because the expected paths are made by appending "Pic/..."
        // directly to m_modPath.
        ModManager::m_modPath = m_dir.string() + "/";
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::filesystem::path m_dir;
};

// Callers pass a bare name and the lookup supplies the folder and the extension. A name with
// neither file gives an empty string.
TEST_F(ModPictures, PngThenDatThenNothing) {
    EXPECT_EQ(GlobalCtrl::GetModPicturePath("Sword"), ModManager::m_modPath + "Pic/Sword.png");
    EXPECT_EQ(GlobalCtrl::GetModPicturePath("Shield"), ModManager::m_modPath + "Pic/Shield.dat");
    EXPECT_EQ(GlobalCtrl::GetModPicturePath("Axe"), "");
}

TEST_F(ModPictures, NamesThatLeaveThePicFolderAreRefused) {
    // Any separator is refused, even in "sub/Sword", which would stay below Pic. The list also
    // covers a backslash, an absolute path, the parent folder alone and an empty name.
    for (const char* bad : {"../secret", "sub/Sword", "..", "/etc/passwd", "a\\b", ""}) {
        // A fresh capture for each name makes every refusal log its own message.
        test::LogCapture log;
        EXPECT_EQ(GlobalCtrl::GetModPicturePath(bad), "") << bad;
        EXPECT_TRUE(log.Contains("refused")) << bad;
    }
}

TEST_F(ModPictures, ItemPicturesFallBackToTheModThenTheDefault) {
    auto drug = std::make_shared<Drug>();
    drug->m_iconID = "Sword";
    // Pic/Sword.png exists at this point, yet the default is returned: with m_state at 0 the mod
    // folder does not count.
    ModManager::m_state = 0;
    EXPECT_EQ(drug->GetSpritePath(), "Image/Default/Potion");  // no mod loaded
    ModManager::m_state = 1;
    EXPECT_EQ(drug->GetSpritePath(), ModManager::m_modPath + "Pic/Sword.png");
    // A refused name does not surface as an error to the caller. The item shows its default
    // picture and the refusal is left in the log.
    drug->m_iconID = "../secret";
    test::LogCapture log;
    EXPECT_EQ(drug->GetSpritePath(), "Image/Default/Potion");
    EXPECT_FALSE(log.m_lines.empty());
    SpecialItem item;
    item.m_iconID = "Shield";
    EXPECT_EQ(item.GetSpritePath(), ModManager::m_modPath + "Pic/Shield.dat");
    EnhanceMaterial stone;
    // A valid name without a file also ends at the default, and each kind has its own: Stone here,
    // Potion for the drug.
    stone.m_iconID = "Nothing";
    EXPECT_EQ(stone.GetSpritePath(), "Image/Default/Stone");
}

}  // namespace
