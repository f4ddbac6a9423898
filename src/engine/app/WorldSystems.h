#pragma once
// Plugs the world facilities into the frame and scene loading: the physics step (FixedStep
// hook), navigation agents then animators (Animate hooks) and the scene geometry and
// navigation mesh of every scene load. Call once after App::Init (and again after the
// app's or the scene manager's hooks were cleared).
namespace engine {
void InstallWorldSystems();
}  // namespace engine
