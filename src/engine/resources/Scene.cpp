/*
 * Switches scenes in two steps: LoadScene only records a name, and ProcessPending, run as the
 * App's scene step, does the load. It reads and checks the scene file, clears the unkept objects,
 * builds the new ones and then calls the load hooks. The state is held in file-level variables
 * without locking.
 */
#include "engine/resources/Scene.h"

#include <vector>

#include "engine/core/App.h"
#include "engine/core/Statics.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"

namespace engine {
namespace {
std::string g_active;
std::string g_pending;
bool g_hasPending = false;
std::vector<SceneManager::LoadHook> g_hooks;
// The frame loads a requested scene at its start.
[[maybe_unused]] const bool g_registered = (App::SetSceneStep(&SceneManager::ProcessPending), true);
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = Statics::Keep(g_active, g_pending, g_hasPending, g_hooks);
}  // namespace

void SceneManager::LoadScene(const std::string& name) {
    // A second request before the load replaces the first.
    g_pending = name;
    g_hasPending = true;
}

const std::string& SceneManager::ActiveSceneName() { return g_active; }
bool SceneManager::IsLoadPending() { return g_hasPending; }
void SceneManager::AddLoadHook(LoadHook hook) { g_hooks.push_back(std::move(hook)); }
void SceneManager::ClearHooks() { g_hooks.clear(); }

bool SceneManager::ProcessPending() {
    if (!g_hasPending) return false;
    // Cleared before the work, so a failed load is not retried and a request made during this one
    // stays pending.
    g_hasPending = false;
    // A copy, because a hook may call LoadScene and overwrite g_pending.
    std::string name = g_pending;
    if (!Resources::IsSafeName(name)) {
        LogError("refused scene name \"" + name + "\"");
        return false;
    }
    auto text = Resources::LoadText("Scenes/" + name);
    if (!text) {
        LogError("scene \"" + name + "\" not found");
        return false;
    }
    std::string err;
    JsonDocument doc = JsonDocument::Parse(*text, &err);
    if (!doc.IsValid() || !doc.Root().IsObject()) {
        LogError("scene \"" + name + "\" is not valid: " + (err.empty() ? "not an object" : err));
        return false;
    }
    // Reached only after the file has parsed, so a refused or broken scene leaves the current one
    // in place.
    World::DestroyUnkept();
    g_active = name;
    JsonValue objects = doc.Root().Get("objects");
    for (size_t i = 0; i < objects.Size(); ++i) Templates::Build(objects[i], nullptr, "Scenes/" + name);
    for (auto& h : g_hooks) {
        // One hook's exception is logged and the remaining hooks still run.
        try {
            h(name, doc.Root());
        } catch (const std::exception& e) {
            LogError("scene \"" + name + "\" hook failed: " + e.what());
        }
    }
    return true;
}

}  // namespace engine
