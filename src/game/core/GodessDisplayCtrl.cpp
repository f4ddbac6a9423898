/*
 * Keeps a single model rig across scene loads. Show builds it on the first call and only
 * reactivates it later, Hide deactivates it without destroying it, and OnDestroy clears the shared
 * pointer so that the next Show builds a new one.
 */
#include "game/core/GodessDisplayCtrl.h"

#include "engine/core/Statics.h"

GodessDisplayCtrl* GodessDisplayCtrl::m_instance = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(GodessDisplayCtrl::m_instance);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("GodessDisplayCtrl", [] { return std::make_unique<GodessDisplayCtrl>(); });
    return true;
}();
}  // namespace

void GodessDisplayCtrl::Show() {
    if (m_instance) {
        m_instance->object()->SetActive(true);
        return;
    }
    engine::Object* o = engine::Templates::Exists("GodessDisplay") ? engine::Templates::Instantiate("GodessDisplay")
                                                                     : engine::Object::Create("GodessDisplay");
    if (!o) return;
    engine::Object::DontDestroyOnLoad(o);
    o->transform().SetPosition({0, -200, 0});
    m_instance = o->GetComponent<GodessDisplayCtrl>();
    if (!m_instance) m_instance = o->AddComponent<GodessDisplayCtrl>();
}

void GodessDisplayCtrl::Hide() {
    if (m_instance) m_instance->object()->SetActive(false);
}
