#pragma once
// Which packaged model stands for a figure look: assets/Looks/Models.json names, per look,
// a model folder of the installed art set and the files of its five animation states
// (idle, move, attack, skill, die), a tint over the whole model, the colour of its
// team-coloured parts, a height (world units, the figure's) and a turn. A row may start
// from another ("base") and change a part. Without the art set installed, or for a look
// whose model files are damaged, Find returns null and the figure draws its own look: the
// log says so once.
//
//   {"root": "/usr/share/games/megaglest",
//    "models": {"Warrior": {"dir": "techs/.../swordman/models",
//                           "clips": {"idle": "x_standing.g3d", "move": "x_walking.g3d",
//                                     "attack": "x_attacking.g3d", "die": "x_dying.g3d"},
//                           "height": 1.8, "tint": "#ffffff", "team": "#3050c0", "turn": 0}}}
// ("team": false for scenery, whose texture alpha cuts out rather than marks team parts).
// "skill" falls back to "attack", a missing "move" or "attack" to "idle".
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Model;

enum class ModelClip { Idle, Move, Attack, Skill, Die };
inline constexpr int kModelClipCount = 5;

struct ModelLook {
    std::string name;
    std::array<std::shared_ptr<const Model>, kModelClipCount> clips;
    std::array<std::string, kModelClipCount> files;  // absolute paths
    float height = 0;      // world units of the idle model's first frame; 0: the figure look's
    float turn = 0;        // degrees about the up axis so the model faces +z
    Color tint = Color::White();
    Color team{0.25f, 0.35f, 0.8f, 1};
    bool teamParts = true;  // false: the texture's alpha cuts out instead
    // The idle clip's first frame in model units: its feet, its height, the size the look's
    // height stands for (the height, or half the length of a long, low body), half its
    // wider side.
    float lift = 0;        // raises the feet onto the ground
    float modelHeight = 1;
    float modelSize = 1;
    float modelRadius = 0.3f;

    // Model units to world units for a figure of `figureHeight`.
    float ScaleFor(float figureHeight) const { return (height > 0 ? height : figureHeight) / modelSize; }

    const Model* Clip(ModelClip c) const { return clips[(int)c].get(); }

    // The look for a figure look's name (parsing and reading every file of it once).
    static const ModelLook* Find(std::string_view name);
    // Every row's name (tests walk them).
    static std::vector<std::string> Names();
    // The installed art set's folder; empty when the table names none or it is not installed.
    static std::string Root();
    // Tests: another art folder ("" = none installed) instead of the table's.
    static void SetRootForTests(std::string dir);
    // Drops the table and every resolved look.
    static void Clear();
    // The raw data of a row with its base applied: the clip file names, relative to its dir.
    struct Row {
        std::string dir;
        std::array<std::string, kModelClipCount> clips;
        float height = 0;  // 0: the figure look's
        float turn = 0;
        Color tint = Color::White();
        Color team{0.25f, 0.35f, 0.8f, 1};
        bool teamParts = true;
    };
    static bool RowOf(std::string_view name, Row& out, std::vector<std::string>& problems);
};

}  // namespace engine
