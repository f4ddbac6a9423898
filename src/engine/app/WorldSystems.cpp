/*
 * Installs physics, agents, animators and scene geometry; agents come first so their hook is added
 * before the animators' one.
 */
#include "engine/app/WorldSystems.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/SceneGeometry.h"
#include "engine/physics/Physics.h"

namespace engine {

void InstallWorldSystems() {
    Physics::Install();
    NavMeshAgent::Install();
    Animator::Install();
    SceneGeometry::Install();
}

}  // namespace engine
