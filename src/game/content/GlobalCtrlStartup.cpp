// Pictures loaded once at start-up, on the main thread.
#include "engine/render/Sprite.h"
#include "game/content/GamePlace.h"
#include "game/core/GlobalCtrl.h"

void GlobalCtrl::InitAllResource() {
    // The sprite cache keeps them (a missing one is a log line, never a stop).
    for (PlaceType t : {PlaceType::City, PlaceType::Field, PlaceType::Stronghold})
        engine::Sprite::Load(GamePlace::GetTagSpritePath(t));
    engine::Sprite::Load(GamePlace::kSpriteLockPath);
    engine::Sprite::Load(GamePlace::kSpriteCurrentPath);
}
