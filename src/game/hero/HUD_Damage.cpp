#include "game/hero/HUD_Damage.h"

HUD_Damage* HUD_Damage::GetOne(engine::Transform* /*parent*/, const std::string& /*str*/, int /*fontSize*/,
                               float /*height*/, int /*type*/, float /*duration*/) {
    return nullptr;
}
