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
