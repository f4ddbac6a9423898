#pragma once
// What the travel screens share to lay out their rows: a portrait that shows the NPC's
// picture, or, while the NPC has none, its name's first letter on a plate.
#include <string>

#include "engine/ui/UI.h"

namespace travel {

// A portrait at `pos` of `size` under `parent`, with its letter child "TextInitial".
engine::Image* MakePortrait(engine::Transform* parent, engine::Vector2 pos, float size);
// Shows the picture at `spritePath` when it exists, else the first letter of `name`.
void SetPortrait(engine::Image* portrait, const std::string& spritePath, const std::string& name);

}  // namespace travel
