// Loading places through the loading screen: the steps and their progress, the city's
// NPC bodies, a field's monsters, the wait when leaving a field, and what a failing load
// leaves behind.
#include <algorithm>
#include <set>

#include "PlacesFixture.h"
#include "game/content/GameTips.h"
#include "game/content/NPC.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/world/NPCCtrl.h"

namespace {

TEST_F(PlacesTest, TheCityLoadsIndoorsWithABodyOnEachShownNPCsPoint) {
    Load("GP1001", 1);
    ASSERT_EQ(Player::m_curPlace, Place("GP1001"));
    EXPECT_TRUE(Player::m_isIndoor);
    // A city has no monster tiers, so the 70 that a field reports after its low tier is absent
    // here.
    EXPECT_EQ(UI_LoadingUI::m_progressHistory, (std::vector<int>{10, 60, 90}));
    EXPECT_FALSE(UI_LoadingUI::m_UI->object()->activeSelf());
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GP1001");
    EXPECT_TRUE(UI_GameUI::m_UI->object()->activeSelf());

    // m_isShow is added as 0 or 1, which counts the NPCs that should have a body.
    size_t shown = 0;
    for (const auto& npc : Place("GP1001")->m_listNPC) shown += npc->m_isShow;
    ASSERT_EQ(GlobalCtrl::m_listNPCCtrl.size(), shown);
    for (NPCCtrl* body : GlobalCtrl::m_listNPCCtrl) {
        auto it = PosCtrl::m_dicNPCPos.find(body->m_npc->m_posID);
        ASSERT_NE(it, PosCtrl::m_dicNPCPos.end()) << body->m_npc->m_id;
        EXPECT_LT(engine::Vector3::Distance(body->transform().position(), it->second->m_pos), 0.5f) << body->m_npc->m_id;
        EXPECT_TRUE(body->object()->activeSelf());
    }
    // The message part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(PlacesTest, AFieldSpawnsItsTiersOnDistinctPointsAndReportsSeventyAfterTheLowTier) {
    Load("GP1003", 0);
    ASSERT_EQ(Player::m_curPlace, Place("GP1003"));
    EXPECT_FALSE(Player::m_isIndoor);
    EXPECT_EQ(UI_LoadingUI::m_progressHistory, (std::vector<int>{10, 60, 70, 90}));
    // 10 low, 6 mid, 4 high and 5 robber points: at least 6 + 3 + 2 + 3 for sure.
    auto& monsters = GlobalCtrl::m_listMonsterCtrl;
    // The floor is 6 + 3 + 2 + 3 = 14, and the ceiling is every point taken, 10 + 6 + 4 + 5 = 25.
    EXPECT_GE(monsters.size(), 14u);
    EXPECT_LE(monsters.size(), 25u);
    // A set drops equal pairs, so two monsters on one point would make it smaller than the monster
    // list. Height is left out.
    std::set<std::pair<float, float>> spots;
    for (CommonMonsterCtrl* m : monsters) spots.insert({m->transform().position().x, m->transform().position().z});
    EXPECT_EQ(spots.size(), monsters.size()) << "two monsters share a point";
    EXPECT_TRUE(GlobalCtrl::m_listNPCCtrl.empty());
}

TEST_F(PlacesTest, ASecondLoadWhileOneRunsIsIgnored) {
    UI_LoadingUI::LoadPlace(Place("GP1003"), 0, false);
    // Dropped, not queued: once the first load has ended, the place is still GP1003 and the
    // history holds the steps of one load only.
    UI_LoadingUI::LoadPlace(Place("GP1001"), 1, false);
    ASSERT_TRUE(RunUntil([] { return !UI_LoadingUI::IsLoading(); }));
    EXPECT_EQ(Player::m_curPlace, Place("GP1003"));
    EXPECT_EQ(UI_LoadingUI::m_progressHistory, (std::vector<int>{10, 60, 70, 90}));
}

TEST_F(PlacesTest, OnlyLeavingAPlaceThatIsNotACityWaitsHalfASecond) {
    Load("GP1001", 1);
    // There was no place to leave before this first load, so nothing is waited for.
    EXPECT_EQ(UI_LoadingUI::m_lastStats.waitSeconds, 0);
    int fromCity = Load("GP1003", 0);
    EXPECT_EQ(UI_LoadingUI::m_lastStats.waitSeconds, 0);
    int fromField = Load("GP1001", 0);
    EXPECT_EQ(UI_LoadingUI::m_lastStats.waitSeconds, 0.5);
    // 0.5 s at 60 frames per second is 30 frames; 29 leaves one frame of slack for where the wait
    // begins and ends.
    EXPECT_GE(fromField - fromCity, 29);  // half a second at 60 frames per second
    EXPECT_FALSE(Player::m_isIndoor);     // arrival from outside
    EXPECT_TRUE(GlobalCtrl::m_listMonsterCtrl.empty());
}

TEST_F(PlacesTest, ProgressTextIsTheTruncatedPercentOfTheFloat) {
    Load("GP1001", 1);
    UI_LoadingUI* ui = UI_LoadingUI::m_UI;
    // 0.7f is slightly below 0.7. Multiplied by 100 as a float it rounds to 70, but as a double it
    // would be 69.99999 and truncate to 69, so the type used for the product matters here.
    for (auto [val, text] : std::vector<std::pair<float, const char*>>{
             {0.1f, "10%"}, {0.6f, "60%"}, {0.7f, "70%"}, {0.9f, "90%"}, {1.0f, "100%"}}) {
        ui->SetProgress(val);
        EXPECT_EQ(ui->m_textProgress->text(), text) << val;
        EXPECT_FLOAT_EQ(ui->m_sliderProgress->value(), val);
    }
}

// A place made from a table row with another scene name.
std::shared_ptr<GamePlace> Broken(const std::string& id, const std::string& scene) {
    // A copy, so that the new scene name does not reach the row in the shared table.
    auto p = std::make_shared<GamePlace>(*GlobalCtrl::m_dicPlace.at(id));
    p->m_sceneName = scene;
    return p;
}

// The game's assets plus a scene "NoPoints" that has no position asset.
std::string AssetsWithASceneWithoutPoints(const std::string& dir) {
    namespace fs = std::filesystem;
    const fs::path assets = engine::Resources::Root();
    // Everything but Scenes is linked as a whole. Scenes has to be a real directory, because a
    // file is added to it below, and through a link that file would land in the game's own assets.
    for (const auto& e : fs::directory_iterator(assets))
        if (e.path().filename() != "Scenes") fs::create_directory_symlink(e.path(), dir + "/" + e.path().filename().string());
    fs::create_directory(dir + "/Scenes");
    for (const auto& e : fs::directory_iterator(assets / "Scenes"))
        fs::create_symlink(e.path(), dir + "/Scenes/" + e.path().filename().string());
    // A copy of a working scene under a new name: the scene itself can load, and only the lookup
    // of its position asset fails.
    fs::copy_file(assets / "Scenes/GP1003.json", dir + "/Scenes/NoPoints.json");
    // The former root is returned so that the caller can set it again.
    return assets.string();
}

TEST_F(PlacesTest, AFailedLoadShowsTheErrorHidesTheOverlayAndFallsBackToTheHomeCityOnce) {
    std::string root = dataDir + "/assets";
    std::filesystem::create_directory(root);
    // Has to run before SetRoot, since it reads the current root to find the files to link.
    std::string gameAssets = AssetsWithASceneWithoutPoints(root);
    engine::Resources::SetRoot(root);
    // A scene without its position asset; a scene that does not exist.
    for (const char* scene : {"NoPoints", "NoSuchScene"}) {
        SCOPED_TRACE(scene);
        // Without this, the error tip of the first scene would satisfy the check for the second.
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        Load(Broken("GP1003", scene), 0);
        EXPECT_FALSE(UI_LoadingUI::IsLoading());
        EXPECT_TRUE(UI_LoadingUI::m_lastStats.fellBack);
        ASSERT_EQ(Player::m_curPlace, Place("GP1001"));
        // The failed load asked for type 0, but the fallback puts the hero indoors, as a city load
        // of type 1 does.
        EXPECT_TRUE(Player::m_isIndoor);
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "GP1001");
        EXPECT_FALSE(GlobalCtrl::m_listNPCCtrl.empty());
        EXPECT_NE(Tips().find("错误："), std::string::npos) << Tips();
    }
    // Set back before the next load, and before the teardown deletes the linked tree.
    engine::Resources::SetRoot(gameAssets);
    // The game is not stuck: the next load works.
    Load("GP1003", 0);
    EXPECT_EQ(Player::m_curPlace, Place("GP1003"));
    EXPECT_FALSE(UI_LoadingUI::m_lastStats.fellBack);
}

TEST_F(PlacesTest, WhenTheHomeCityFailsTooTheGameReturnsToTheStartScreen) {
    auto home = GlobalCtrl::m_dicPlace.at("GP1001");
    // The fallback takes the home city from the table, so replacing the row makes the second
    // attempt fail as well.
    GlobalCtrl::m_dicPlace["GP1001"] = Broken("GP1001", "NoSuchHome");
    Load(Broken("GP1003", "NoSuchField"), 0);
    // Load returns as soon as loading has ended; two more frames let the change to the start
    // screen take effect.
    Frames(2);
    EXPECT_FALSE(UI_LoadingUI::IsLoading());
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "StartMenu");
    EXPECT_EQ(Player::m_curPlace, nullptr);
    EXPECT_FALSE(UI_GameUI::m_UI->object()->activeSelf());
    GlobalCtrl::m_dicPlace["GP1001"] = home;
}

// The home city as a mod might give it: its first NPC has no look.
std::shared_ptr<GamePlace> HomeWithAnNPCWithoutALook() {
    auto city = std::make_shared<GamePlace>(*GlobalCtrl::m_dicPlace.at("GP1001"));
    // The copied city has its own list, but the entries still point to the table's NPCs. The NPC
    // is therefore copied too before it is changed.
    auto faceless = std::make_shared<NPC>(*city->m_listNPC.front());
    faceless->m_id = "NPC9003";
    faceless->m_iconID = "";
    faceless->m_isShow = true;
    // Placed first, so that filling the city meets it before the sound NPCs.
    city->m_listNPC.insert(city->m_listNPC.begin(), faceless);
    return city;
}

// A failure after the scene is up (here filling the city) gives the place up like any
// earlier step: the home city once, and the start screen when the home itself fails.
TEST_F(PlacesTest, AFailureWhileFillingTheSceneTakesTheSameWayBack) {
    const std::string tip = "错误：NPC<NPC9003>的模型<>不存在";
    // The faulty city is passed in directly while the table keeps its good row, so the fallback
    // can succeed.
    Load(HomeWithAnNPCWithoutALook(), 1);
    EXPECT_FALSE(UI_LoadingUI::IsLoading());
    EXPECT_TRUE(UI_LoadingUI::m_lastStats.fellBack);
    // Compares pointers: the current place must be the table's row, not the faulty copy that was
    // asked for.
    ASSERT_EQ(Player::m_curPlace, Place("GP1001"));
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->object()->activeSelf());
    EXPECT_TRUE(UI_GameUI::m_UI->object()->activeSelf());
    EXPECT_NE(Tips().find(tip), std::string::npos) << Tips();

    auto home = GlobalCtrl::m_dicPlace.at("GP1001");
    // Now the table's row is faulty too, so the home city itself fails and only the start screen
    // is left.
    GlobalCtrl::m_dicPlace["GP1001"] = HomeWithAnNPCWithoutALook();
    GlobalCtrl::m_listCenterTipsWaiting.clear();
    Load(GlobalCtrl::m_dicPlace.at("GP1001"), 1);
    Frames(2);
    EXPECT_FALSE(UI_LoadingUI::IsLoading());
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "StartMenu");
    EXPECT_EQ(Player::m_curPlace, nullptr);
    EXPECT_FALSE(UI_GameUI::m_UI->object()->activeSelf());
    EXPECT_NE(Tips().find(tip), std::string::npos) << Tips();
    GlobalCtrl::m_dicPlace["GP1001"] = home;
}

TEST_F(PlacesTest, APlaceWithoutASceneNeverLoadsAndAnEmptyTipListShowsNoTip) {
    // Calls LoadPlace directly, without running a frame: the refusal has to be immediate, with the
    // loading state never set.
    UI_LoadingUI::LoadPlace(Broken("GP1003", ""), 0, false);
    EXPECT_FALSE(UI_LoadingUI::IsLoading());
    EXPECT_TRUE(Logged("has no scene"));
    EXPECT_EQ(Player::m_curPlace, nullptr);

    GlobalCtrl::m_listTips.clear();
    Load("GP1001", 1);
    EXPECT_EQ(Player::m_curPlace, Place("GP1001"));
    EXPECT_EQ(UI_LoadingUI::m_UI->m_textTipsName->text(), "");
    EXPECT_EQ(UI_LoadingUI::m_UI->m_textTipsDescription->text(), "");
}

TEST_F(PlacesTest, AFailingBossBlockShowsItsTipAndTheLoadGoesOn) {
    auto place = std::make_shared<GamePlace>(*Place("GP1007"));
    // The parts are split at '/', and the second one names the point. This one is in no scene, so
    // placing the boss fails.
    place->m_listBoss = {"MON1001/NoSuchPoint/100"};
    Load(place, 0);
    EXPECT_EQ(Player::m_curPlace, place);
    EXPECT_NE(Tips().find("错误：首领点位<NoSuchPoint>不存在"), std::string::npos) << Tips();
    EXPECT_TRUE(GlobalCtrl::m_listMonsterCtrl.empty());  // the block ended before the tiers
    // 70 belongs to the low tier, which was not reached; 90 still follows because only the monster
    // block was given up.
    EXPECT_EQ(UI_LoadingUI::m_progressHistory, (std::vector<int>{10, 60, 90}));
}

}  // namespace

namespace {
TEST_F(PlacesTest, AnNPCWhosePointTheSceneLacksGetsTheTipAndStaysListed) {
    auto city = std::make_shared<GamePlace>(*Place("GP1001"));
    auto lost = std::make_shared<NPC>(*city->m_listNPC.front());
    // Bodies are pooled per NPC, so a new ID gives this copy a body of its own instead of the one
    // the original uses.
    lost->m_id = "NPC9002";
    lost->m_posID = "N99";
    lost->m_isShow = true;
    // Added last, so that its body is the last one in m_listNPCCtrl, where the checks below look
    // for it.
    city->m_listNPC.push_back(lost);
    Load(city, 1);
    EXPECT_EQ(Player::m_curPlace, city);
    // Built after the load, because the tip quotes the number of points that the loaded scene
    // registered.
    std::string tip = "错误：" + lost->m_name.GetStr() + "点位<N99>不存在，m_dicNPCPos.Count=" +
                      std::to_string(PosCtrl::m_dicNPCPos.size());
    EXPECT_NE(Tips().find(tip), std::string::npos) << Tips();
    ASSERT_EQ(GlobalCtrl::m_listNPCCtrl.back()->m_npc, lost);
    EXPECT_EQ(GlobalCtrl::m_listNPCCtrl.back()->transform().position().y, 0);  // not moved: a new body stays where it was made
}
}  // namespace

namespace {
TEST_F(PlacesTest, EveryPlaceOfTheTableLoadsWithItsPointsAndPopulation) {
    for (const auto& [id, place] : GlobalCtrl::m_dicPlace) {
        // LoadPlace refuses a row without a scene, so such a row cannot become the current place.
        if (place->m_sceneName.empty()) continue;
        SCOPED_TRACE(id);
        // Errors and tips pile up over the whole test; clearing both ties a failure to the place
        // named in the trace.
        errors.clear();
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        // Each load leaves the place before it, so the loop also shows that nothing of one place
        // remains to disturb the next.
        Load(place, 0);
        ASSERT_EQ(Player::m_curPlace, place);
        EXPECT_FALSE(UI_LoadingUI::m_lastStats.fellBack);
        EXPECT_TRUE(PosCtrl::m_dicPlayerPos.count("P1"));
        EXPECT_EQ(Tips().find("错误"), std::string::npos) << Tips();
        if (place->m_type == PlaceType::City) {
            EXPECT_FALSE(GlobalCtrl::m_listNPCCtrl.empty());
        } else {
            // Holds in both directions: a place with monsters or bosses in its row must spawn
            // some, and one with neither must stay empty.
            EXPECT_EQ(GlobalCtrl::m_listMonsterCtrl.empty(), place->m_listMonster.empty() && place->m_listBoss.empty());
        }
        for (const std::string& boss : place->m_listBoss) {
            // The second part is the point's name; boss points are looked up among the NPC points.
            auto parts = GlobalCtrl::TranStringToList(boss, '/');
            EXPECT_TRUE(PosCtrl::m_dicNPCPos.count(parts[1])) << boss;
        }
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
}
}  // namespace
