#include "game/hero/InstantEffectCtrl.h"

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

InstantEffectCtrl* InstantEffectCtrl::GenOne(const std::string& prefabName, engine::Transform* /*parent*/,
                                             engine::Vector3 /*pos*/, float /*duration*/) {
    // Names come from tables, mods and peers and become "Effect/" + name.
    if (!engine::Resources::IsSafeName(prefabName)) {
        engine::LogWarning("refused effect name \"" + prefabName + "\"");
        return nullptr;
    }
    return nullptr;
}

void InstantEffectCtrl::Recycle() { object()->SetActive(false); }
