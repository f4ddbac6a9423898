// Figures (drawing) follow the animator of their object: the drawing library cannot see
// animators, so this library hands it a source of animation states when it loads.
#include "engine/anim/Animator.h"
#include "engine/render/Figure.h"

namespace engine {
namespace {

bool FromAnimator(const Object& obj, FigureAnimSample& out) {
    const Animator* a = obj.GetComponent<Animator>();
    if (!a || !a->controller() || !a->isActiveAndEnabled() || a->currentStateName().empty()) return false;
    out.state = a->currentStateName();
    out.time = a->stateTime();
    out.length = a->clipLength();
    out.loop = a->clipLoops();
    if (a->isInTransition()) {
        const AnimatorController& c = *a->controller();
        int prev = c.FindState(a->previousStateName());
        if (prev >= 0) {
            out.previous = c.states[prev].name;
            out.previousTime = a->previousStateTime();
            out.previousLength = c.states[prev].length;
            out.previousLoop = c.states[prev].loop;
            out.weight = a->fadeWeight();
        }
    }
    return true;
}

const bool g_installed = [] {
    Figure::SetAnimationSource(FromAnimator);
    return true;
}();

}  // namespace
}  // namespace engine
