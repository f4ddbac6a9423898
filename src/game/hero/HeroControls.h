#pragma once
// The hero's three on-screen controls, laid out on the HUD: the movement stick on the left,
// the camera drag area on the right and the attack button in the lower right corner.
namespace engine {
class Transform;
}

// Builds the controls under the HUD's root. The stick's sibling order (1 at rest, 4 while
// pressed) is in front of or behind the other controls.
void BuildHeroControls(engine::Transform* hud);
