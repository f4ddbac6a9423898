#pragma once
// What the three on-screen controls share: the camera frame that 2D input is taken in,
// whether the keyboard and mouse may steer the hero now, and the keys they read.
#include "engine/core/Math.h"

namespace HeroInput {
// y times the camera focus's forward plus x times its right, on the ground (not
// normalised); the world axes when there is no focus.
engine::Vector3 CameraFrame(engine::Vector2 input);
// The HUD is the current screen: no menu or dialog is open over it.
bool KeysActive();
// The keyboard's push of the move stick: W A S D and the arrow keys, each axis -1..1.
engine::Vector2 KeyStick();
// Space or J held.
bool AttackKeyHeld();
// One of the keys that play the hero (the move keys, Space, J, 1-6) went down this frame.
bool PlayKeyDown();
}  // namespace HeroInput
