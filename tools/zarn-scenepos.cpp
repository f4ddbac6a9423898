// zarn-scenepos: writes each scene's position asset (ScenePos/<name>.bytes) and minimap
// camera asset (SceneMiniMap/<name>.bytes) from the named points and the "minimap" of
// assets/Scenes/<name>.json. Scenes without "points" (menus) get neither.
//
//   zarn-scenepos [--assets DIR] [--check] [NAME...]
//     --assets DIR  the asset folder (default: the game's)
//     --check       write nothing; exit 1 when an asset is missing or out of date
//     NAME...       only these scenes (default: every scene file)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "game/world/SceneAssets.h"
#include "game/world/SceneMiniMap.h"

namespace fs = std::filesystem;

namespace {
int Usage() {
    std::fputs("usage: zarn-scenepos [--assets DIR] [--check] [NAME...]\n", stderr);
    return 2;
}

// Writes (or, checking, compares) one asset. Returns false on a failure or a difference.
bool Put(const std::string& path, const std::string& bytes, bool check, int& changed) {
    auto old = engine::ReadFile(path);
    bool same = old && *old == bytes;
    if (check) {
        if (!same) {
            std::fprintf(stderr, "%s is %s\n", path.c_str(), old ? "out of date" : "missing");
            ++changed;
        }
        return same;
    }
    if (same) return true;
    if (!engine::MakeDirectories(fs::path(path).parent_path().string()) || !engine::WriteFileAtomic(path, bytes)) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    std::printf("wrote %s\n", path.c_str());
    ++changed;
    return true;
}
}  // namespace

int main(int argc, char** argv) {
    std::string assets = engine::Resources::Root();
    bool check = false;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc) assets = argv[++i];
        else if (a == "--check") check = true;
        else if (a == "--help" || a == "-h") return Usage();
        else if (!a.empty() && a[0] == '-') return Usage();
        else names.push_back(a);
    }
    const fs::path scenes = fs::path(assets) / "Scenes";
    if (names.empty()) {
        std::error_code ec;
        for (auto& e : fs::directory_iterator(scenes, ec))
            if (e.is_regular_file() && e.path().extension() == ".json") names.push_back(e.path().stem().string());
        if (ec) {
            std::fprintf(stderr, "cannot read %s: %s\n", scenes.c_str(), ec.message().c_str());
            return 1;
        }
        std::sort(names.begin(), names.end());
    }
    bool ok = true;
    int changed = 0;
    for (const std::string& name : names) {
        if (!engine::Resources::IsSafeName(name)) {
            std::fprintf(stderr, "refused scene name \"%s\"\n", name.c_str());
            ok = false;
            continue;
        }
        const std::string file = (scenes / (name + ".json")).string();
        auto text = engine::ReadFile(file);
        if (!text) {
            std::fprintf(stderr, "%s not found\n", file.c_str());
            ok = false;
            continue;
        }
        std::string err;
        auto doc = engine::JsonDocument::Parse(*text, &err);
        if (!doc.IsValid()) {
            std::fprintf(stderr, "%s is not valid JSON: %s\n", file.c_str(), err.c_str());
            ok = false;
            continue;
        }
        if (!doc.Root().Has("points")) continue;
        std::vector<ScenePoint> points;
        SceneMiniMap mini;
        if (!ReadScenePoints(doc.Root(), points, err) || !SceneMiniMap::FromScene(doc.Root(), mini, err)) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), err.c_str());
            ok = false;
            continue;
        }
        ok &= Put((fs::path(assets) / "ScenePos" / (name + ".bytes")).string(), WriteScenePos(points), check, changed);
        ok &= Put((fs::path(assets) / "SceneMiniMap" / (name + ".bytes")).string(), mini.ToBytes(), check, changed);
    }
    if (!check && ok && changed == 0) std::puts("scene assets are up to date");
    return ok ? 0 : 1;
}
