// The demo world against the monster kinds: every kind is built, has a row and stands in
// some place; every monster id the code names exists with its role.
#include <map>
#include <set>
#include <sstream>

#include "KindsFixture.h"
#include "game/content/GamePlace.h"

namespace monsters {
namespace {

class WorldKindsTest : public KindsTest {
protected:
    void SetUp() override {
        KindsTest::SetUp();
        GlobalCtrl::InitAllDictionary(true);
    }
    // Which kind a row's monster fights as: its spawned body's class.
    std::string KindOf(const std::string& id) {
        CommonMonsterCtrl* m = CommonMonsterCtrl::GetOne(id, false, nullptr);
        if (!m) return "";
        std::string name = m->ClassName();
        m->Recycle();
        return name;
    }
    // The ids each place lists, monsters and bosses.
    static std::map<std::string, std::string> PlacedIDs() {
        std::map<std::string, std::string> where;  // id -> the first place naming it
        for (const auto& [placeID, place] : GlobalCtrl::m_dicPlace)
            for (const auto* list : {&place->m_listMonster, &place->m_listBoss})
                for (const std::string& entry : *list) where.emplace(entry.substr(0, entry.find('/')), placeID);
        return where;
    }
};

TEST_F(WorldKindsTest, EveryKindIsBuiltHasARowAndStandsInSomePlace) {
    ASSERT_EQ(std::size(kKinds), 112u);
    std::map<std::string, std::string> placed = PlacedIDs();
    std::map<std::string, std::set<std::string>> rowsOfKind;  // class -> ids
    for (const auto& [id, monster] : GlobalCtrl::m_dicMonster) rowsOfKind[KindOf(id)].insert(id);
    std::vector<std::string> missing;
    for (const char* kind : kKinds) {
        std::string cls = std::string("M_") + kind + "Ctrl";
        std::unique_ptr<engine::Behaviour> b = engine::Templates::CreateBehaviour(cls);
        bool built = dynamic_cast<CommonMonsterCtrl*>(b.get()) != nullptr;
        auto rows = rowsOfKind.find(cls);
        bool hasRow = rows != rowsOfKind.end();
        bool isPlaced = false;
        if (hasRow)
            for (const std::string& id : rows->second) isPlaced |= placed.count(id) > 0;
        if (!built || !hasRow || !isPlaced)
            missing.push_back(std::string(kind) + (!built ? " (no class)" : !hasRow ? " (no row)" : " (in no place)"));
    }
    std::ostringstream list;
    for (const std::string& m : missing) list << "\n  " << m;
    EXPECT_TRUE(missing.empty()) << missing.size() << " kinds are not in the world:" << list.str();
    // A place naming an id the table lacks would spawn nothing there.
    for (const auto& [id, place] : placed) EXPECT_TRUE(GlobalCtrl::m_dicMonster.count(id)) << place << " names " << id;
}

TEST_F(WorldKindsTest, EveryMonsterTheCodeNamesExistsWithItsRole) {
    struct Named {
        const char* id;
        const char* kind;  // the class it fights as
        bool boss;
    } named[] = {
        {"MON1001", "M_BalrogCtrl", true},           // its kill under 650 s gives a title
        {"MON1161", "M_PitLordCtrl", true},          // the same
        {"MON1044", "M_DeathAngelCtrl", true},       // the same
        {"MON1034", "M_LuciferCtrl", true},          // the demon king: his kill gives the hero's title
        {"MON1160", "M_SkeletonCaptainCtrl", false},  // the death predictor's sons
        {"MON1120", "M_FishWarriorCtrl", false},     // the turtle's three sons
        {"MON1121", "M_FishMageCtrl", false},
        {"MON1122", "M_OctopusCtrl", false},
    };
    for (const Named& n : named) {
        auto it = GlobalCtrl::m_dicMonster.find(n.id);
        ASSERT_NE(it, GlobalCtrl::m_dicMonster.end()) << n.id;
        EXPECT_EQ(it->second->m_isBoss, n.boss) << n.id;
        EXPECT_EQ(KindOf(n.id), n.kind) << n.id;
    }
    // The demon king waits in his castle.
    auto castle = GlobalCtrl::m_dicPlace.find("GP1023");
    ASSERT_NE(castle, GlobalCtrl::m_dicPlace.end());
    bool king = false;
    for (const std::string& boss : castle->second->m_listBoss) king |= boss.rfind("MON1034/", 0) == 0;
    EXPECT_TRUE(king);
}

}  // namespace
}  // namespace monsters
