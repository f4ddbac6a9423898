#pragma once
// What a scene file's static part looks like: when a scene loads, its "ground", "walls"
// and "props" (the keys the scene geometry reads for collision and navigation) become
// drawable shapes under the object "LevelLook", and its "lights" set the sun and ambient
// light (RenderSettings). The collision side is the world library's; this side only draws.
//
// Extra keys of an entry, read here only:
//   "look": "tree"|"pine"|"deadtree"|"house"|"fire"|"plain"   dressing around the shape
//           (without it, names such as "Oak2", "Tree1", "DeadTree1", "Brazier1" and
//           "CampFire" are dressed as such)
//   "visible": false                                           collision only
//   "model": path, "modelTurn": degrees, "modelHeight": units  a model of the installed art
//           set fitted into the shape (by its footprint, or by height when given) instead of it
//   "texture": path, "tile": units, "tint": [r,g,b]            a repeating art-set texture
// Top-level "backdrop" (ground far past the place's own, under it) and "dressing" (models
// that only show: trees, bushes, rocks); without the art set only the backdrop's colour shows.
// The scene file's "sky": [r,g,b] is the colour the scene's cameras clear to (sky()).
// A bad entry is skipped with a log line naming the scene and the entry.
#include <string>

#include "engine/core/Math.h"
#include "engine/resources/Json.h"

namespace engine {

class Object;

class SceneLook {
public:
    // Adds the scene load hook (again after SceneManager::ClearHooks).
    static void Install();
    // Builds the look of a parsed scene file (the hook calls this; tests may too).
    static void Build(const std::string& sceneName, JsonValue root);
    // The object holding the look of the scene built last (null before any).
    static Object* root();
    // The sky colour of the scene built last (a default blue when it names none).
    static Color sky();
};

}  // namespace engine
