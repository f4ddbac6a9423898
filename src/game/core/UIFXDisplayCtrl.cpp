/*
 * Shows a short crafting effect by running two timers in real time. Show creates the rig on first
 * use, has GenOne make or wake the effect under it, then places the screen image and restarts the
 * rig's timer. Each effect switches itself off after one second, and the rig hides itself and the
 * image after 1.2. Objects are reused, so later calls mostly reactivate what exists.
 */
#include "game/core/UIFXDisplayCtrl.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/resources/Templates.h"

using engine::Object;

const std::array<const char*, 6> UIFXCtrl::m_prefabName = {"Cook", "Enhance", "Forge", "Synthesis", "Repair",
                                                           "Exchange"};
std::array<UIFXCtrl*, 6> UIFXCtrl::m_UIFXCtrl{};
UIFXDisplayCtrl* UIFXDisplayCtrl::m_instance = nullptr;
engine::Weak<engine::RawImage> UIFXDisplayCtrl::m_imageUIFX;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UIFXCtrl::m_UIFXCtrl, UIFXDisplayCtrl::m_instance,
                                                 UIFXDisplayCtrl::m_imageUIFX);

const engine::Vector3 kRigPosition{0, -200, 0};

// A template that the effects' art provides, or an empty object that keeps the timing
// until the art exists.
Object* Make(const std::string& path, const char* name, engine::Transform* parent) {
    // Falls back to an empty object without behaviours, which is why the callers add the component
    // themselves when GetComponent finds none.
    if (engine::Templates::Exists(path)) return engine::Templates::Instantiate(path, parent);
    return Object::Create(name, parent);
}

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UIFXCtrl", [] { return std::make_unique<UIFXCtrl>(); });
    engine::Templates::RegisterBehaviour("UIFXDisplayCtrl", [] { return std::make_unique<UIFXDisplayCtrl>(); });
    engine::Templates::RegisterBuilder("UIPrefab/UIFXImage", [](engine::Transform* parent) {
        Object* o = Object::Create("UIFXImage", parent);
        auto* r = o->AddComponent<engine::RectTransform>();
        r->SetSizeDelta({512, 512});
        auto* img = o->AddComponent<engine::RawImage>();
        // The image is for display only, so it must not catch clicks meant for the controls
        // beneath it.
        img->raycastTarget = false;
        return o;
    });
    return true;
}();
}  // namespace

// ---- one effect ----

UIFXCtrl* UIFXCtrl::GenOne(UIFXType type) {
    int i = (int)type;
    // The bounds check guards both six-entry arrays, and the rig must exist because its transform
    // is the parent.
    if (i < 0 || i >= 6 || !UIFXDisplayCtrl::m_instance) return nullptr;
    UIFXCtrl* fx = m_UIFXCtrl[i];
    if (!fx) {
        Object* o = Make(std::string("UIFX/") + m_prefabName[i], m_prefabName[i],
                         &UIFXDisplayCtrl::m_instance->transform());
        if (!o) return nullptr;
        o->transform().SetLocalPosition({0, 0, 0});
        fx = o->GetComponent<UIFXCtrl>();
        if (!fx) fx = o->AddComponent<UIFXCtrl>();
        m_UIFXCtrl[i] = fx;
    } else {
        // A finished effect was left inactive by its Update, so it has to be woken before it plays
        // again.
        fx->object()->SetActive(true);
    }
    fx->Play();
    return fx;
}

void UIFXCtrl::Play() {
    // Shorter than the rig's 1.2 s, so the effect ends before the rig is hidden. Playing again
    // while active starts the second over.
    m_leftTime = 1;
    // The particle systems of the effect's template play here once particles exist.
}

void UIFXCtrl::Update() {
    if (m_leftTime <= 0) return;
    m_leftTime -= engine::Time::unscaledDeltaTime;
    if (m_leftTime <= 0) object()->SetActive(false);
}

void UIFXCtrl::OnDestroy() {
    // The slots hold raw pointers, so a destroyed effect must be removed or GenOne would reuse a
    // dead object.
    for (auto& slot : m_UIFXCtrl)
        if (slot == this) slot = nullptr;
}

// ---- the rig ----

void UIFXDisplayCtrl::Show(UIFXType type, engine::Vector2 pos) {
    if (!m_instance) {
        Object* o = Make("UIFXDisplay", "UIFXDisplay", nullptr);
        if (!o) return;
        Object::DontDestroyOnLoad(o);
        o->transform().SetPosition(kRigPosition);
        m_instance = o->GetComponent<UIFXDisplayCtrl>();
        if (!m_instance) m_instance = o->AddComponent<UIFXDisplayCtrl>();
    }
    // Hide leaves the rig inactive, so it is woken before the effect under it is started.
    m_instance->object()->SetActive(true);
    UIFXCtrl::GenOne(type);
    // The image belongs to another canvas and is held weakly; when it is absent the effect still
    // runs without it.
    if (engine::RawImage* img = m_imageUIFX.Get()) {
        img->SetEnabled(true);
        // Clear until the effect camera draws into it: without its picture it is a blank square.
        img->color.a = img->texture ? 1.0f : 0.0f;
        img->transform().SetPosition({pos.x, pos.y, 0});
    }
    // A repeat restarts the time rather than adding to it: called again after 0.7 s, the effect
    // stays up until 1.9 s after the first call.
    m_instance->m_showTime = 1.2f;
}

void UIFXDisplayCtrl::Update() {
    if (m_showTime <= 0) return;
    m_showTime -= engine::Time::unscaledDeltaTime;
    if (m_showTime <= 0) Hide();
}

void UIFXDisplayCtrl::Hide() {
    object()->SetActive(false);
    if (engine::RawImage* img = m_imageUIFX.Get()) img->SetEnabled(false);
}

void UIFXDisplayCtrl::OnDestroy() {
    if (m_instance == this) m_instance = nullptr;
}
