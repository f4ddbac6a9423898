/*
 * Makes a road block from scene data and keeps it in GlobalCtrl::m_dicObstacle under its id until
 * the block is destroyed.
 */
#include "game/world/ObstacleCtrl.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "game/core/GlobalCtrl.h"

ZARN_REGISTER_BEHAVIOUR(ObstacleCtrl);

namespace {
// The reader runs while the scene's objects are made, active or not.
const bool kReader = [] {
    engine::Templates::RegisterComponentReader("obstacle", [](engine::Object& obj, engine::JsonValue d) {
        auto* o = obj.AddComponent<ObstacleCtrl>();
        o->m_id = d.Get("id").Str();
        if (o->m_id.empty()) throw std::runtime_error("a road block needs an \"id\"");
        o->Register();
    });
    return true;
}();
}  // namespace

bool ObstacleCtrl::Register() {
    auto it = GlobalCtrl::m_dicObstacle.find(m_id);
    // An entry that Get() reports as null, or that is this block itself, is not a duplicate, so
    // registering the same block again just rewrites its entry.
    if (it != GlobalCtrl::m_dicObstacle.end() && it->second.Get() && it->second.Get() != this) {
        engine::LogError("road block id \"" + m_id + "\" is used twice in this scene (" + object()->name() + ")");
        return false;
    }
    GlobalCtrl::m_dicObstacle[m_id] = this;
    return true;
}

void ObstacleCtrl::OnDestroy() {
    auto it = GlobalCtrl::m_dicObstacle.find(m_id);
    // A block refused as a duplicate has the same id as the registered one, so without the
    // identity check its destruction would remove the other block's entry.
    if (it != GlobalCtrl::m_dicObstacle.end() && it->second.Get() == this) GlobalCtrl::m_dicObstacle.erase(it);
}
