// Packaged models: the G3D reader against every file of the installed art set and against
// damaged files, the model cache, the looks table, and figures drawing a model (two frames
// and a blend per instance) or, without one, their own parts.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Figure.h"
#include "engine/render/G3D.h"
#include "engine/render/Model.h"
#include "engine/render/ModelLook.h"
#include "engine/render/Renderer3D.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// A G3D file of one mesh: a triangle over `frames` frames (frame f raised by f), with a
// texture name.
struct G3DWriter {
    std::string b;
    template <class T>
    void put(T v) {
        b.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    void name(const std::string& s) {
        std::string n = s;
        n.resize(64, '\0');
        b += n;
    }
    static std::string Triangle(uint32_t frames = 2, uint32_t badIndex = 0) {
        G3DWriter w;
        w.b = "G3D";
        w.put<uint8_t>(4);
        w.put<uint16_t>(1);
        w.put<uint8_t>(0);
        w.name("tri");
        w.put<uint32_t>(frames);
        w.put<uint32_t>(3);
        w.put<uint32_t>(3);
        for (float f : {1.f, 1.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f}) w.put(f);  // colours, power, opacity
        w.put<uint32_t>(1);  // team colour
        w.put<uint32_t>(1);  // a diffuse texture
        w.name("skin.png");
        for (uint32_t f = 0; f < frames; ++f)
            for (float v : {-0.5f, 0.f, 0.f, 0.5f, 0.f, 0.f, 0.f, 2.f, 0.f}) w.put(v + (v == 2.f ? (float)f : 0));
        for (uint32_t f = 0; f < frames; ++f)
            for (int i = 0; i < 3; ++i)
                for (float v : {0.f, 0.f, 1.f}) w.put(v);
        for (float v : {0.f, 0.f, 1.f, 0.f, 0.5f, 1.f}) w.put(v);
        for (uint32_t i : {0u, 1u, badIndex ? badIndex : 2u}) w.put(i);
        return w.b;
    }
};

void Write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Clear();
        Time::Reset();
        ForgetFileProblems();
        SetLogSink(
            [](LogLevel, std::string_view m, void* self) { static_cast<ModelTest*>(self)->lines.emplace_back(m); },
            this);
    }
    void TearDown() override {
        SetLogSink(nullptr, nullptr);
        if (!oldRoot.empty()) Resources::SetRoot(oldRoot);
        ModelLook::Clear();
        Model::ClearCache();
        FigureLook::ClearLibrary();
        World::Clear();
        Time::Reset();
        if (!dir.empty()) fs::remove_all(dir);
    }
    // A game asset folder of its own: a figure look "Tri" whose model is the triangle, and a
    // look "Broken" whose model file is damaged.
    void OwnAssets(const std::string& broken) {
        dir = fs::temp_directory_path() / ("zarn-models-" + std::to_string(getpid()));
        Write(dir / "art/m/tri.g3d", G3DWriter::Triangle(4));
        Write(dir / "art/m/broken.g3d", broken);
        Write(dir / "assets/Looks/Figures.json", R"({"Tri": {"height": 3}, "Broken": {"height": 1.5}})");
        Write(dir / "assets/Looks/Models.json",
              R"({"root": ")" + (dir / "art").string() +
                  R"(", "models": {"Tri": {"dir": "m", "clips": {"idle": "tri.g3d", "attack": "tri.g3d"},
                     "tint": [1, 0.5, 0.5], "team": [0, 1, 0]},
                   "Broken": {"dir": "m", "clips": {"idle": "broken.g3d"}}}})");
        oldRoot = Resources::Root();
        Resources::SetRoot((dir / "assets").string());
        ModelLook::Clear();
        FigureLook::ClearLibrary();
    }
    size_t LinesWith(const std::string& what) const {
        size_t n = 0;
        for (const auto& l : lines) n += l.find(what) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;
    fs::path dir;
    std::string oldRoot;
};

TEST_F(ModelTest, EveryModelOfTheInstalledArtSetParses) {
    const std::string root = ModelLook::Root();
    if (root.empty()) GTEST_SKIP() << "the art set (Debian package megaglest-data) is not installed";
    size_t files = 0, read = 0;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        if (e.path().extension() != ".g3d") continue;
        ++files;
        SCOPED_TRACE(e.path().string());
        std::string bytes = ReadFileBounded(e.path().string(), 64u << 20);
        G3DModel m;
        std::string error;
        if (bytes.size() > 3 && bytes[3] != 4) {
            // The set keeps a few files of older versions: refused by name.
            EXPECT_FALSE(ParseG3D(bytes, m, error));
            EXPECT_NE(error.find("version"), std::string::npos) << error;
            continue;
        }
        ASSERT_TRUE(ParseG3D(bytes, m, error)) << error;
        ++read;
        size_t sum = 7;
        for (const G3DMesh& mesh : m.meshes) {
            ASSERT_EQ(mesh.positions.size(), (size_t)mesh.frames * mesh.vertices * 3);
            ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
            ASSERT_TRUE(mesh.uvs.empty() || mesh.uvs.size() == (size_t)mesh.vertices * 2);
            for (uint32_t i : mesh.indices) ASSERT_LT(i, mesh.vertices);
            // Every byte is accounted for (the texture names by what the sizes leave).
            sum += 64 + 12 + 32 + 8 + mesh.positions.size() * 8 + mesh.uvs.size() * 4 + mesh.indices.size() * 4;
        }
        EXPECT_EQ((bytes.size() - sum) % 64, 0u);
    }
    EXPECT_GT(files, 1000u);
    EXPECT_GT(read, files - 10);
}

TEST_F(ModelTest, DamagedFilesAreRefusedWithTheirReason) {
    const std::string good = G3DWriter::Triangle();
    G3DModel m;
    std::string error;
    ASSERT_TRUE(ParseG3D(good, m, error)) << error;
    ASSERT_EQ(m.meshes.size(), 1u);
    EXPECT_EQ(m.meshes[0].texture, "skin.png");
    EXPECT_EQ(m.meshes[0].frames, 2u);
    EXPECT_TRUE(m.meshes[0].properties & G3DMesh::kTeamColor);

    auto with = [&](size_t at, auto v) {
        std::string b = good;
        std::memcpy(&b[at], &v, sizeof v);
        return b;
    };
    const size_t counts = 7 + 64;  // the mesh's frame count
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "signature"},
        {"another format", "PNG" + good.substr(3), "signature"},
        {"an older version", with(3, (uint8_t)3), "version 3"},
        {"cut in the header", good.substr(0, 5), "header"},
        {"cut in the counts", good.substr(0, counts + 6), "counts"},
        {"cut in the vertices", good.substr(0, good.size() - 40), "remain"},
        {"one byte short", good.substr(0, good.size() - 1), "remain"},
        {"a byte too many", good + "x", "follow the last mesh"},
        {"huge frame count", with(counts, (uint32_t)0xffffffffu), "remain"},
        {"no frames", with(counts, (uint32_t)0), "frames"},
        {"half a triangle", with(counts + 8, (uint32_t)4), "whole triangles"},
        {"index past the vertices", G3DWriter::Triangle(2, 7), "index 7"},
        {"a position not finite", with(counts + 12 + 40 + 64, nan), "position that is not finite"},
        {"no meshes but data", with(4, (uint16_t)0), "follow the last mesh"},
        {"too many meshes", with(4, (uint16_t)5000), "meshes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        error.clear();
        G3DModel out;
        EXPECT_FALSE(ParseG3D(c.bytes, out, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_TRUE(out.meshes.empty());
    }
}

TEST_F(ModelTest, FiguresDrawTheirModelBetweenTwoFramesOrTheirPartsWhenItIsDamaged) {
    OwnAssets(G3DWriter::Triangle().substr(0, 200));
    FigureLook look;
    ASSERT_TRUE(FigureLook::Named("Tri", look));
    Object* cam = Object::Create("Cam");
    cam->transform().SetPosition({0, 2, -6});
    auto* camera = cam->AddComponent<Camera>();
    Object* o = Object::Create("Tri");
    auto* f = o->AddComponent<Figure>(look);
    ASSERT_NE(f->modelLook(), nullptr);
    EXPECT_EQ(f->partCount(), 0u);
    // The model stands on the ground at the look's height: 2 model units high, so scale 1.5.
    EXPECT_FLOAT_EQ(f->bodyHeight(), 3);
    EXPECT_FLOAT_EQ(f->bodyRadius(), 0.5f * 1.5f);
    EXPECT_NEAR(f->HeadTop().y, 3, 1e-4);
    // A health bar sits over the model's head, not at the height the body was given.
    EXPECT_GT(Figure::BarPoint(f, {}, 2).y, 3);

    // Three eighths through a looping idle of four frames: halfway from frame 1 to 2.
    f->Play("Idle", 0, 1.5f, true);
    Time::time += 0.5625;
    RenderQueue q;
    Render3DStats st;
    Renderer3D::Collect(*camera, q, st);
    ASSERT_EQ(q.morphBucketCount(), 1u);
    const auto& b = q.morphBuckets()[0];
    EXPECT_EQ(b.frameA, 1u);
    EXPECT_EQ(b.frameB, 2u);
    ASSERT_EQ(b.instances.size(), 1u);
    EXPECT_NEAR(b.instances[0].blendTeam[0], 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(b.instances[0].blendTeam[2], 1);  // the team colour's green
    EXPECT_FLOAT_EQ(b.instances[0].color[1], b.instances[0].color[0] * 0.5f);  // the tint
    // Near its end a loop blends its last frame back into its first.
    Time::time += 0.75;
    Renderer3D::Collect(*camera, q, st);
    EXPECT_EQ(q.morphBuckets()[0].frameA, 3u);
    EXPECT_EQ(q.morphBuckets()[0].frameB, 0u);

    // Two figures of the same model share its one reading.
    const size_t read = Model::cachedCount();
    o->AddComponent<Figure>(look);
    EXPECT_EQ(Model::cachedCount(), read);

    // A damaged model is refused with one line, and its figure keeps its own parts.
    FigureLook broken;
    ASSERT_TRUE(FigureLook::Named("Broken", broken));
    auto* g = Object::Create("Broken")->AddComponent<Figure>(broken);
    auto* g2 = Object::Create("Broken2")->AddComponent<Figure>(broken);
    EXPECT_EQ(g->modelLook(), nullptr);
    EXPECT_EQ(g2->modelLook(), nullptr);
    EXPECT_GT(g->partCount(), 10u);
    EXPECT_FLOAT_EQ(Figure::BarPoint(g, {1, 0, 1}, 2).y, 2);  // without a model: the body's height
    EXPECT_FLOAT_EQ(Figure::BarPoint(g, {1, 0, 1}, 0.5f).y, g->bodyHeight());  // or the figure's, when taller
    EXPECT_FLOAT_EQ(Figure::BarPoint(nullptr, {1, 0, 1}, 2).y, 2);
    EXPECT_EQ(LinesWith("broken.g3d"), 1u);
    EXPECT_EQ(LinesWith("refused"), 1u);
}

TEST_F(ModelTest, WithoutTheArtSetFiguresKeepTheirLooksAndTheLogSaysSoOnce) {
    OwnAssets(G3DWriter::Triangle());
    ModelLook::SetRootForTests((dir / "not-installed").string());
    FigureLook look;
    ASSERT_TRUE(FigureLook::Named("Tri", look));
    auto* a = Object::Create("A")->AddComponent<Figure>(look);
    auto* b = Object::Create("B")->AddComponent<Figure>(look);
    EXPECT_EQ(a->modelLook(), nullptr);
    EXPECT_GT(b->partCount(), 10u);
    EXPECT_EQ(LinesWith("not installed"), 1u);
}

TEST_F(ModelTest, TheLooksTableGivesEveryFigureLookAModelWhoseClipsExist) {
    auto text = Resources::LoadText("Looks/Figures");
    ASSERT_TRUE(text);
    JsonDocument figures = JsonDocument::Parse(*text);
    ASSERT_TRUE(figures.IsValid());
    const std::string root = ModelLook::Root();
    std::set<std::string> files;
    for (auto& [name, value] : figures.Root().Members()) {
        SCOPED_TRACE(std::string(name));
        ModelLook::Row row;
        std::vector<std::string> problems;
        ASSERT_TRUE(ModelLook::RowOf(name, row, problems));
        EXPECT_TRUE(problems.empty()) << problems.front();
        for (const std::string& clip : row.clips)
            if (!clip.empty()) files.insert(row.dir + "/" + clip);
    }
    if (root.empty()) GTEST_SKIP() << "the art set (Debian package megaglest-data) is not installed: rows checked, files not";
    for (const std::string& f : files) {
        SCOPED_TRACE(f);
        std::string error;
        auto m = Model::Read(root + "/" + f, error, false);
        ASSERT_TRUE(m) << error;
    }
    for (auto& [name, value] : figures.Root().Members()) {
        const ModelLook* look = ModelLook::Find(name);
        ASSERT_NE(look, nullptr) << name;
    }
    // Every texture a model names is found (a missing one says so).
    EXPECT_EQ(LinesWith("missing"), 0u);
}

}  // namespace
