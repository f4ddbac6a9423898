/*
 * Follows scene points from JSON scene files through the binary assets into the static tables of
 * PosCtrl, and checks how the minimap camera record is stored and derived. The first tests build
 * an asset in memory, hand it to PosCtrl::ReadScenePos and look at the tables; later ones load
 * real assets and compare them with their scene files. Tables and PosInfo pool are static and
 * outlive a test, so the fixture clears the tables before and after each one. A failed read throws
 * ScenePosError, and points stored before the failure stay in the tables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <limits>

#include "engine/core/Binary.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "game/world/PosCtrl.h"
#include "game/world/SceneAssets.h"
#include "game/world/SceneMiniMap.h"

namespace {

// The type is a raw int32_t and not a PosType, so a test can write values no table takes, such as
// 9 or -1.
struct Rec {
    int32_t type;
    std::string id;
    float x = 0, y = 0, z = 0;
};

std::string Asset(const std::vector<Rec>& recs) {
    std::vector<ScenePoint> pts;
    for (auto& r : recs) {
        ScenePoint p;
        p.type = r.type;
        p.id = r.id;
        p.position = {r.x, r.y, r.z};
        // A quarter turn about y, since sin 45° = cos 45° = 0.7071. A rotation that got lost on
        // the way would read back as something else in RecordsGoToTheirTables.
        p.rotation = {0, 0.7071068f, 0, 0.7071068f};
        pts.push_back(p);
    }
    return WriteScenePos(pts);
}

// Every table a point can land in has to be part of this sum: ExpectAccounted would report the
// points of a forgotten one as lost.
size_t InTables() {
    return PosCtrl::m_dicPlayerPos.size() + PosCtrl::m_dicNPCPos.size() + PosCtrl::m_dicTransPos.size() +
           PosCtrl::m_listRobberPos.size() + PosCtrl::m_listMonsterPos.size() + PosCtrl::m_listMonsterMidPos.size() +
           PosCtrl::m_listMonsterHighPos.size();
}

class ScenePosTest : public ::testing::Test {
protected:
    void SetUp() override { PosCtrl::ClearAll(); }
    void TearDown() override { PosCtrl::ClearAll(); }
    // No point is ever lost: each one made is either free or in a table.
    void ExpectAccounted() { EXPECT_EQ(PosInfo::CreatedCount(), PosInfo::m_listPosInfo.size() + InTables()); }
    // An empty result means the read succeeded. Only ScenePosError is caught, so an exception of
    // another type still fails the test.
    std::string ErrorOf(const std::string& bytes) {
        try {
            PosCtrl::ReadScenePos(bytes, "ScenePos/Test");
        } catch (const ScenePosError& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(ScenePosTest, RecordsGoToTheirTables) {
    // Ten records for seven tables: types 0 and 1 share one dictionary, and type 3 goes to a list,
    // where a repeated id is no conflict.
    PosCtrl::ReadScenePos(Asset({{5, "P1", 1, 2, 3}, {5, "P2", 0, -50, 0}, {0, "N1"}, {1, "B1"}, {6, "T1"}, {2, "R"},
                                 {3, "L1"}, {3, "L1"}, {7, "M"}, {4, "H"}}),
                          "ScenePos/Test");
    EXPECT_EQ(PosCtrl::m_dicPlayerPos.size(), 2u);
    EXPECT_EQ(PosCtrl::m_dicNPCPos.size(), 2u);  // NPC and boss points together
    EXPECT_EQ(PosCtrl::m_dicTransPos.size(), 1u);
    EXPECT_EQ(PosCtrl::m_listRobberPos.size(), 1u);
    EXPECT_EQ(PosCtrl::m_listMonsterPos.size(), 2u);  // the same id twice is kept twice
    EXPECT_EQ(PosCtrl::m_listMonsterMidPos.size(), 1u);
    EXPECT_EQ(PosCtrl::m_listMonsterHighPos.size(), 1u);
    PosInfo* p1 = PosCtrl::m_dicPlayerPos.at("P1");
    EXPECT_EQ(p1->m_pos, engine::Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(p1->m_quat.y, 0.7071068f);
    EXPECT_FLOAT_EQ(p1->m_quat.w, 0.7071068f);
    EXPECT_EQ(PosCtrl::m_dicPlayerPos.begin()->first, "P1");  // asset order
    ExpectAccounted();
}

TEST_F(ScenePosTest, CountZeroLeavesEveryTableEmpty) {
    PosCtrl::ReadScenePos(Asset({{5, "P1"}, {3, "L"}}), "ScenePos/Test");
    ASSERT_EQ(InTables(), 2u);
    // The first read left two points behind. A read replaces the tables and does not add to them,
    // so a count of zero must remove both.
    PosCtrl::ReadScenePos(Asset({}), "ScenePos/Test");
    EXPECT_EQ(InTables(), 0u);
    ExpectAccounted();
}

TEST_F(ScenePosTest, UnknownTypesAreConsumedAndSetAside) {
    // Types 9, -1 and 8 have no table, but their id and floats must still be read, or the next
    // record would start at the wrong byte. L2 follows two such records, so its x of 2 shows that
    // the offset held.
    PosCtrl::ReadScenePos(Asset({{3, "L1", 1}, {9, "odd"}, {-1, "neg"}, {3, "L2", 2}, {8, "", 5}}), "ScenePos/Test");
    ASSERT_EQ(PosCtrl::m_listMonsterPos.size(), 2u);
    EXPECT_EQ(PosCtrl::m_listMonsterPos[1]->m_pos.x, 2);  // read from the right offset
    EXPECT_EQ(InTables(), 2u);
    ExpectAccounted();
}

TEST_F(ScenePosTest, ADuplicateIdStopsReading) {
    struct Case {
        std::vector<Rec> recs;
        // Points still in the tables after the error. In the first case N1 and L are stored, the
        // second N1 stops the read and N2 is never reached, which leaves 2.
        size_t kept;
    } cases[] = {
        {{{0, "N1"}, {3, "L"}, {1, "N1"}, {0, "N2"}}, 2},  // an NPC and a boss point share an id
        {{{5, "P1"}, {5, "P1"}}, 1},
        {{{6, "T1"}, {0, "T1"}, {6, "T1"}}, 2},  // the same id in different dictionaries is fine
    };
    for (auto& c : cases) {
        // Nothing is cleared between the cases, so each read must first drop what the failed one
        // before it left. Otherwise the second case would count 2 + 1 = 3 points instead of 1.
        std::string msg = ErrorOf(Asset(c.recs));
        EXPECT_NE(msg.find("repeats the point id"), std::string::npos) << msg;
        EXPECT_NE(msg.find("ScenePos/Test"), std::string::npos) << msg;
        EXPECT_EQ(InTables(), c.kept);
        ExpectAccounted();
    }
}

TEST_F(ScenePosTest, BrokenAssetsAreRefusedWithAMessage) {
    // Three records, so the cuts below fall in the count, in a type, in an id and in the floats,
    // also after earlier records have already been stored.
    const std::string good = Asset({{5, "P1", 1}, {0, "N1", 2}, {3, "L", 3}});
    // Every shorter prefix: refused, nothing read past the end, nothing lost.
    for (size_t n = 0; n < good.size(); ++n) {
        std::string msg = ErrorOf(good.substr(0, n));
        EXPECT_FALSE(msg.empty()) << n;
        ExpectAccounted();
    }
    // The complete asset still reads after all those failures, so it was the cut and not the
    // content that got the prefixes refused.
    EXPECT_EQ(ErrorOf(good), "");
    engine::BinaryWriter neg;
    neg.WriteInt32(-1);
    EXPECT_NE(ErrorOf(neg.bytes()).find("bad count -1"), std::string::npos);
    engine::BinaryWriter huge;
    // The message must name the count and not a short asset: the count is checked against what the
    // asset can hold before records are read on the strength of it.
    huge.WriteInt32(std::numeric_limits<int32_t>::max());
    EXPECT_NE(ErrorOf(huge.bytes()).find("bad count"), std::string::npos);
    // A string count beyond 32 bits, or beyond the end.
    for (std::string len : {std::string("\xff\xff\xff\xff\xff\x01", 6), std::string("\x7f", 1)}) {
        // One record of type 3, then the id length under test. The explicit sizes keep the zero
        // bytes, at which a plain C string would end. The length 0x7f asks for 127 bytes where
        // only 40 follow.
        std::string bytes = std::string("\x01\x00\x00\x00\x03\x00\x00\x00", 8) + len + std::string(40, '\0');
        EXPECT_NE(ErrorOf(bytes).find("cut short"), std::string::npos);
    }
    engine::BinaryWriter nan;
    nan.WriteInt32(1);
    nan.WriteInt32(5);
    nan.WriteString("P1");
    // A single NaN among seven floats is enough to refuse the point.
    for (int i = 0; i < 7; ++i) nan.WriteFloat(i == 1 ? std::numeric_limits<float>::quiet_NaN() : 0);
    EXPECT_NE(ErrorOf(nan.bytes()).find("not a number"), std::string::npos);
    ExpectAccounted();
    // Missing or refused assets.
    for (std::string name : {"NoSuchScene", "../Json/Drug", ""}) {
        // A missing scene, a path that leaves the folder and an empty name all end in the same
        // exception type, so a caller has one thing to catch.
        EXPECT_THROW(PosCtrl::GetScenePos(name), ScenePosError) << name;
        EXPECT_EQ(InTables(), 0u);
    }
}

TEST_F(ScenePosTest, TheHomeCity) {
    PosCtrl::GetScenePos("GP1001");
    // These two must be ASSERTs, because at() below throws when the key is missing.
    ASSERT_TRUE(PosCtrl::m_dicPlayerPos.count("P1"));
    ASSERT_TRUE(PosCtrl::m_dicPlayerPos.count("P2"));
    // Copied by value: the second load reuses the PosInfo objects, so a pointer kept from the
    // first load could by then hold another point.
    engine::Vector3 p2 = PosCtrl::m_dicPlayerPos.at("P2")->m_pos;
    EXPECT_LE(p2.y, -30);  // indoors
    EXPECT_NEAR(p2.x, 284.6f, 1e-4);
    EXPECT_NEAR(p2.z, -167.55f, 1e-4);
    EXPECT_GT(PosCtrl::m_dicPlayerPos.at("P1")->m_pos.y, -30);
    for (int i = 1; i <= 20; ++i) EXPECT_TRUE(PosCtrl::m_dicNPCPos.count("N" + std::to_string(i))) << i;
    EXPECT_TRUE(PosCtrl::m_dicTransPos.count("T1"));
    EXPECT_TRUE(PosCtrl::m_dicTransPos.count("T2"));
    // Loading it again: the same tables from the same points, and no new ones.
    size_t made = PosInfo::CreatedCount();
    std::vector<PosInfo*> first;
    for (auto& [id, p] : PosCtrl::m_dicNPCPos) first.push_back(p);
    PosCtrl::GetScenePos("GP1001");
    // An unchanged count means the second load took all its points from the free list.
    EXPECT_EQ(PosInfo::CreatedCount(), made);
    EXPECT_EQ(PosCtrl::m_dicNPCPos.size(), first.size());
    EXPECT_EQ(PosCtrl::m_dicPlayerPos.at("P2")->m_pos, p2);
    ExpectAccounted();
}

TEST_F(ScenePosTest, TheFieldAndTheStronghold) {
    PosCtrl::GetScenePos("GP1003");
    EXPECT_FALSE(PosCtrl::m_listMonsterPos.empty());
    EXPECT_FALSE(PosCtrl::m_listMonsterMidPos.empty());
    EXPECT_FALSE(PosCtrl::m_listMonsterHighPos.empty());
    EXPECT_FALSE(PosCtrl::m_listRobberPos.empty());
    EXPECT_TRUE(PosCtrl::m_dicPlayerPos.count("P1"));
    PosCtrl::GetScenePos("GP1007");
    EXPECT_TRUE(PosCtrl::m_dicNPCPos.count("B1"));
    EXPECT_TRUE(PosCtrl::m_dicPlayerPos.count("P1"));
    ExpectAccounted();
}

// The assets under assets/ are what zarn-scenepos makes from the scene files today.
TEST_F(ScenePosTest, AssetsMatchTheirSceneFiles) {
    namespace fs = std::filesystem;
    int scenes = 0;
    for (auto& e : fs::directory_iterator(fs::path(engine::Resources::Root()) / "Scenes")) {
        if (e.path().extension() != ".json") continue;
        std::string name = e.path().stem().string();
        auto doc = engine::JsonDocument::Parse(*engine::ReadFile(e.path().string()));
        ASSERT_TRUE(doc.IsValid()) << name;
        // A scene without points is passed over before both comparisons, so its minimap is not
        // compared either.
        if (!doc.Root().Has("points")) continue;
        ++scenes;
        std::vector<ScenePoint> pts;
        std::string err;
        ASSERT_TRUE(ReadScenePoints(doc.Root(), pts, err)) << name << ": " << err;
        // Whole byte strings are compared, so the order of the points and the exact float bits
        // count. A scene edited without running the tool again fails here.
        EXPECT_EQ(engine::Resources::LoadBytes("ScenePos/" + name), WriteScenePos(pts))
            << name << ": run zarn-scenepos";
        SceneMiniMap m;
        ASSERT_TRUE(SceneMiniMap::FromScene(doc.Root(), m, err)) << name << ": " << err;
        EXPECT_EQ(engine::Resources::LoadBytes("SceneMiniMap/" + name), m.ToBytes()) << name << ": run zarn-scenepos";
    }
    // Without a minimum the test would also pass when the folder holds no scene with points.
    EXPECT_GE(scenes, 3);
}

// The NPC table's points and the place table's boss points exist in the scenes there are.
TEST_F(ScenePosTest, TablePointsExistInTheirScenes) {
    // A missing table becomes an empty array. Without places the loop below never runs, and the
    // final check on the number of checked points reports it.
    auto npcs = engine::JsonDocument::Parse(engine::Resources::LoadText("Json/NPC").value_or("[]"));
    auto places = engine::JsonDocument::Parse(engine::Resources::LoadText("Json/GamePlace").value_or("[]"));
    // Drops empty pieces: "N1@@N2@" gives N1 and N2, and an empty text gives nothing. After the
    // last piece end equals the size, so start moves past it and the loop ends.
    auto split = [](std::string_view s, char c) {
        std::vector<std::string> out;
        size_t start = 0;
        while (start <= s.size()) {
            size_t end = s.find(c, start);
            if (end == std::string_view::npos) end = s.size();
            if (end > start) out.emplace_back(s.substr(start, end - start));
            start = end + 1;
        }
        return out;
    };
    int checked = 0;
    for (size_t i = 0; i < places.Root().Size(); ++i) {
        engine::JsonValue place = places.Root()[i];
        std::string scene = place.Get("sceneName").Str();
        if (!engine::Resources::Exists("ScenePos/" + scene)) continue;  // scenes still to come
        // Replaces the tables, so the lookups below see the points of this scene only.
        PosCtrl::GetScenePos(scene);
        for (auto& boss : split(place.Get("boss").Text(), '@')) {
            // Bosses are separated by '@' and the fields of one boss by '/', with the point id in
            // second place: "x/B1" is looked up as B1.
            auto parts = split(boss, '/');
            ASSERT_GE(parts.size(), 2u) << boss;
            EXPECT_TRUE(PosCtrl::m_dicNPCPos.count(parts[1])) << scene << " boss point " << parts[1];
            ++checked;
        }
        for (size_t k = 0; k < npcs.Root().Size(); ++k) {
            engine::JsonValue npc = npcs.Root()[k];
            if (npc.Get("placeID").Text() != place.Get("id").Text()) continue;
            for (auto& pos : split(npc.Get("pos").Text(), '@')) {
                EXPECT_TRUE(PosCtrl::m_dicNPCPos.count(pos)) << scene << " " << npc.Get("id").Str() << " at " << pos;
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0);
}

// Position takes three floats, rotation four, and the size and the two planes one each: 10 x 4 =
// 40 bytes. The cut to 39 below is therefore the longest input that must fail.
TEST(SceneMiniMapTest, TenFloatsExactlyAsStored) {
    SceneMiniMap m;
    m.m_position = {270, 100, -170};
    m.m_rotation = {0.5f, 0.5f, 0.5f, 2.0f};  // not unit length: kept so
    m.m_orthographicSize = 75;
    m.m_nearClipPlane = 0.3f;
    m.m_farClipPlane = 300;
    std::string bytes = m.ToBytes();
    ASSERT_EQ(bytes.size(), SceneMiniMap::kSize);
    SceneMiniMap r;
    std::string err;
    // Bytes after the record are ignored and are not an error.
    ASSERT_TRUE(SceneMiniMap::Parse(bytes + "extra", r, err));
    EXPECT_EQ(r.m_position, m.m_position);
    EXPECT_EQ(r.m_rotation, m.m_rotation);
    EXPECT_EQ(r.m_orthographicSize, 75);
    EXPECT_FLOAT_EQ(r.m_nearClipPlane, 0.3f);
    EXPECT_EQ(r.m_farClipPlane, 300);
    EXPECT_FALSE(SceneMiniMap::Parse(bytes.substr(0, 39), r, err));
    EXPECT_NE(err.find("39 bytes"), std::string::npos);
    // The demo scenes have theirs; a missing one is a message, not a crash.
    ASSERT_TRUE(SceneMiniMap::Load("GP1001", r, err)) << err;
    EXPECT_FLOAT_EQ(r.m_orthographicSize, 75);
    EXPECT_FALSE(SceneMiniMap::Load("NoSuchScene", r, err));
    EXPECT_FALSE(SceneMiniMap::Load("../x", r, err));
}

TEST(SceneMiniMapTest, FromTheSceneFile) {
    std::string err;
    SceneMiniMap m;
    auto given = engine::JsonDocument::Parse(
        R"({"minimap": {"position": [1, 50, 2], "rotation": [90, 0, 0], "size": 30, "near": 1, "far": 90}})");
    ASSERT_TRUE(SceneMiniMap::FromScene(given.Root(), m, err)) << err;
    EXPECT_EQ(m.m_position, engine::Vector3(1, 50, 2));
    // Three rotation numbers are angles in degrees: 90 about x turns forward from +z to -y.
    EXPECT_NEAR((m.m_rotation * engine::Vector3::Forward()).y, -1, 1e-5);  // looks down
    EXPECT_EQ(m.m_farClipPlane, 90);
    // Without one: over the middle of the ground, seeing all of it.
    auto ground = engine::JsonDocument::Parse(R"({"ground": [{"center": [10, -0.5, 0], "size": [40, 1, 20]}]})");
    ASSERT_TRUE(SceneMiniMap::FromScene(ground.Root(), m, err)) << err;
    EXPECT_EQ(m.m_position.x, 10);
    // The longer side of the ground is 40, so the view must reach at least half of that, 20, from
    // its centre.
    EXPECT_GE(m.m_orthographicSize, 20);
    // Two numbers do not make a position. It is refused by name and not filled up with a zero.
    auto bad = engine::JsonDocument::Parse(R"({"minimap": {"position": [1, 50], "size": 30}})");
    EXPECT_FALSE(SceneMiniMap::FromScene(bad.Root(), m, err));
    EXPECT_NE(err.find("position"), std::string::npos);
}

// A type may be a PosType name or a number in text form. The number 9 passes through although no
// table takes it, because ReadScenePos sets such points aside later. Both the id and the rotation
// may be left out, but not the position.
TEST(ScenePointsTest, TypesByNameOrNumberAndBadEntries) {
    auto doc = engine::JsonDocument::Parse(R"({"points": [
        {"type": "BOSS", "id": "B1", "position": [1, 2, 3], "rotation": [0, 90, 0]},
        {"type": "9", "id": "x", "position": [0, 0, 0], "quaternion": [0, 0, 0, 1]},
        {"type": "MonsterMid", "position": [4, 5, 6]}]})");
    std::vector<ScenePoint> pts;
    std::string err;
    ASSERT_TRUE(ReadScenePoints(doc.Root(), pts, err)) << err;
    ASSERT_EQ(pts.size(), 3u);
    EXPECT_EQ(pts[0].type, (int32_t)PosType::BOSS);
    // The turn of 90 degrees about y takes forward from +z to +x.
    EXPECT_NEAR((pts[0].rotation * engine::Vector3::Forward()).x, 1, 1e-5);
    EXPECT_EQ(pts[1].type, 9);
    EXPECT_EQ(pts[2].type, (int32_t)PosType::MonsterMid);
    EXPECT_EQ(pts[2].id, "");
    for (const char* bad : {R"({"points": [{"type": "Dragon", "position": [0, 0, 0]}]})",
                            R"({"points": [{"type": "NPC", "id": "N1"}]})", R"({"points": 3})"}) {
        // In turn an unknown type name, a missing position and a points value that is no array.
        EXPECT_FALSE(ReadScenePoints(engine::JsonDocument::Parse(bad).Root(), pts, err)) << bad;
        EXPECT_FALSE(err.empty());
    }
}

}  // namespace
