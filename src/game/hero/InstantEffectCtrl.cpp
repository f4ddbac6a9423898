#include "game/hero/InstantEffectCtrl.h"

InstantEffectCtrl* InstantEffectCtrl::GenOne(const std::string& /*prefabName*/, engine::Transform* /*parent*/,
                                             engine::Vector3 /*pos*/, float /*duration*/) {
    return nullptr;
}

void InstantEffectCtrl::Recycle() { object()->SetActive(false); }
