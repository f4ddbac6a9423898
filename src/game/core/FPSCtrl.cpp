/*
 * Averages the frame rate over short windows and writes it into a text label that Create builds
 * together with its counter. Create does not set m_instance, so SetShow has no effect until the
 * code that makes the counter stores it there.
 */
#include "game/core/FPSCtrl.h"

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/ui/UI.h"
#include "game/core/GlobalCtrl.h"

FPSCtrl* FPSCtrl::m_instance = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(FPSCtrl::m_instance);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("FPSCtrl", [] { return std::make_unique<FPSCtrl>(); });
    engine::Templates::RegisterBuilder("UIPrefab/TipsFPS", &FPSCtrl::Create);
    return true;
}();
}  // namespace

engine::Object* FPSCtrl::Create(engine::Transform* parent) {
    using namespace engine;
    // Upper left corner of the tips canvas.
    RectTransform* r = ui::CreateRect("TipsFPS", parent, {90, -30}, {160, 40}, {0, 1});
    Text* t = r->object()->AddComponent<Text>();
    t->fontSize = 26;
    t->alignment = TextAnchor::MiddleLeft;
    t->color = Color(0.6f, 1, 0.6f, 1);
    t->raycastTarget = false;
    auto* fps = r->object()->AddComponent<FPSCtrl>();
    fps->m_textFPS = t;
    return r->object();
}

void FPSCtrl::SetShow(bool show) {
    if (m_instance) m_instance->object()->SetActive(show);
}

void FPSCtrl::Update() {
    ++m_frameCount;
    // Unscaled time keeps the reading right while the game's time is slowed or paused.
    m_deltaTime += engine::Time::unscaledDeltaTime;
    if (m_deltaTime >= m_timeInterval) {
        // Divides by the time that really passed, not by the interval: 12 frames in 0.2 s give 60,
        // and a single frame of 0.5 s gives 2.
        if (m_textFPS) m_textFPS->SetText(GlobalCtrl::GetFixed1Str((float)m_frameCount / m_deltaTime));
        m_frameCount = 0;
        m_deltaTime = 0;
    }
}

void FPSCtrl::OnDestroy() {
    if (m_instance == this) m_instance = nullptr;
}
