#pragma once
// Scenes by name from assets/Scenes/<name>.json. A load requested during a frame completes
// at the start of the next one: every object not kept across loads is destroyed, then the
// scene's objects are made (and started in that frame, before routines resume).
#include <functional>
#include <string>

#include "engine/resources/Json.h"

namespace engine {

class SceneManager {
public:
    static void LoadScene(const std::string& name);
    static const std::string& ActiveSceneName();
    static bool IsLoadPending();
    // Runs a pending load (the app calls it at the start of each frame). Returns whether
    // a scene was loaded.
    static bool ProcessPending();

    // Facilities that build from scene files (static geometry, navigation, named points)
    // register a hook; it runs after the scene's objects are made.
    using LoadHook = std::function<void(const std::string& name, JsonValue root)>;
    static void AddLoadHook(LoadHook hook);
    static void ClearHooks();
};

}  // namespace engine
