// The population rules of fields on scenes of our own: guaranteed and chance spawns per
// tier, the tier codes, empty weight tables, bosses by percent, and errors ending the
// block.
#include "engine/core/Random.h"
#include <map>

#include "PlacesFixture.h"
#include "game/content/Monster.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/world/SceneAssets.h"

namespace {

class SpawnTest : public PlacesTest {
protected:
    // Points of one type at x = 0, 10, 20, ... and an NPC point "B1".
    void Scene(PosType type, int count) {
        std::vector<ScenePoint> pts;
        for (int i = 0; i < count; ++i) pts.push_back({(int32_t)type, "", {10.0f * i, 0, 0}, {}});
        pts.push_back({(int32_t)PosType::NPC, "B1", {0, 0, 50}, {}});
        PosCtrl::ReadScenePos(WriteScenePos(pts), "test");
    }
    // Populates a field of these entries and returns the x of each monster; the monsters
    // go back to their pools.
    static std::vector<float> Populate(std::vector<std::string> monsters, std::vector<std::string> bosses = {}) {
        GamePlace place;
        place.m_type = PlaceType::Field;
        place.m_listMonster = std::move(monsters);
        place.m_listBoss = std::move(bosses);
        UI_LoadingUI::PopulateField(place, nullptr);
        std::vector<float> xs;
        for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl) {
            xs.push_back(m->transform().position().x);
            m->Recycle();
        }
        GlobalCtrl::m_listMonsterCtrl.clear();
        return xs;
    }
};

TEST_F(SpawnTest, EachTierGetsSixTenthsOfItsPointsForSureAndTheRestBySixInTen) {
    struct Case {
        int points, atLeast;
    };
    for (Case c : {Case{1, 0}, Case{2, 1}, Case{5, 3}, Case{10, 6}}) {
        SCOPED_TRACE(c.points);
        Scene(PosType::Monster, c.points);
        int runs = 300, total = 0;
        for (int run = 0; run < runs; ++run) {
            std::vector<float> xs = Populate({"MON1002/1/0"});
            ASSERT_GE((int)xs.size(), c.atLeast);
            ASSERT_LE((int)xs.size(), c.points);
            std::sort(xs.begin(), xs.end());
            ASSERT_EQ(std::adjacent_find(xs.begin(), xs.end()), xs.end()) << "two on one point";
            total += (int)xs.size() - c.atLeast;
        }
        // Each point left over has a 6-in-10 chance.
        double rate = (double)total / runs / (c.points - c.atLeast);
        EXPECT_NEAR(rate, 0.6, 0.08);
    }
}

TEST_F(SpawnTest, TierCodesPickTheirPointListsAndAnEmptyTableSpawnsNothing) {
    struct Case {
        const char* tier;
        PosType points;
        bool spawns;
    };
    for (Case c : {Case{"0", PosType::Monster, true}, Case{"3", PosType::MonsterMid, true},
                   Case{"1", PosType::MonsterHigh, true}, Case{"2", PosType::Robber, true},
                   Case{"3", PosType::Monster, false}, Case{"0", PosType::MonsterMid, false},
                   Case{"7", PosType::Monster, false}}) {
        SCOPED_TRACE(std::string("tier ") + c.tier + " points " + std::to_string((int)c.points));
        Scene(c.points, 10);
        EXPECT_EQ(!Populate({std::string("MON1002/5/") + c.tier}).empty(), c.spawns);
    }
    Scene(PosType::Monster, 10);
    EXPECT_TRUE(Populate({}).empty());
}

TEST_F(SpawnTest, PicksFollowTheWeights) {
    Scene(PosType::Monster, 10);
    std::map<std::string, int> kinds;
    for (int run = 0; run < 100; ++run) {
        UI_LoadingUI::PopulateField(*[] {
            auto p = std::make_shared<GamePlace>();
            p->m_type = PlaceType::Field;
            p->m_listMonster = {"MON1002/1/0", "MON1003/3/0"};
            return p;
        }(), nullptr);
        for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl) {
            ++kinds[m->m_monster->m_id];
            m->Recycle();
        }
        GlobalCtrl::m_listMonsterCtrl.clear();
    }
    double share = (double)kinds["MON1003"] / (kinds["MON1002"] + kinds["MON1003"]);
    EXPECT_NEAR(share, 0.75, 0.06);
}

TEST_F(SpawnTest, BossesByPercentAndErrorsEndTheBlockWithATip) {
    Scene(PosType::Monster, 2);
    for (int run = 0; run < 100; ++run) {
        ASSERT_TRUE(Populate({}, {"MON1001/B1/0"}).empty());
        std::vector<float> xs = Populate({}, {"MON1001/B1/100"});
        ASSERT_EQ(xs.size(), 1u);
    }
    struct Case {
        std::vector<std::string> monsters, bosses;
        const char* tip;
    };
    for (const Case& c : {Case{{"MON1002/1/0"}, {"MON1001/B9/100"}, "错误：首领点位<B9>不存在"},
                          Case{{"MON1002/1/0", "MON1002/2/0"}, {}, "错误：怪物<MON1002>在同一层级中重复"},
                          Case{{"MON9999/1/0"}, {}, "错误：怪物<MON9999>不存在"},
                          Case{{"MON1002/x/0"}, {}, "错误：条目<MON1002/x/0>的数值<x>不是整数"}}) {
        SCOPED_TRACE(c.tip);
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        EXPECT_TRUE(Populate(c.monsters, c.bosses).empty());
        // The tip once for each spawn the error met: the second point's chance spawn is a
        // roll of the engine's generator, whose draws depend on what ran before.
        const std::string tips = Tips(), one = std::string(c.tip) + "|";
        EXPECT_TRUE(tips == one || tips == one + one) << tips;
    }
    // A duplicate in another tier is fine; spawning stops only at the error.
    GlobalCtrl::m_listCenterTipsWaiting.clear();
    EXPECT_FALSE(Populate({"MON1002/1/0", "MON1002/1/3"}).empty());
    EXPECT_EQ(Tips(), "");
}

}  // namespace
