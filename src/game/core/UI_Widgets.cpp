/*
 * Implements the sliding panel, the sounding button and toggle, and a builder for a read-only
 * progress bar. The panel's OnEnable computes an offset start and a movement vector, and Update
 * follows that vector home. The button and toggle filter a press before playing its sound.
 */
#include "game/core/UI_Widgets.h"

#include "engine/ui/UI.h"

#include "engine/core/Time.h"
#include "game/core/GlobalCtrl.h"

namespace {
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_MoveCtrl", [] { return std::make_unique<UI_MoveCtrl>(); });
    engine::Templates::RegisterBehaviour("UI_MyButton", [] { return std::make_unique<UI_MyButton>(); });
    engine::Templates::RegisterBehaviour("UI_MyToggle", [] { return std::make_unique<UI_MyToggle>(); });
    return true;
}();
}  // namespace

void UI_MoveCtrl::OnEnable() {
    // Home is read only once, because a panel enabled again in mid-slide would otherwise take its
    // displaced position as home.
    if (!m_hasHome) {
        m_rectTransform = engine::RectTransform::Of(object());
        if (!m_rectTransform) return;
        m_originalPos = m_rectTransform->anchoredPosition();
        m_hasHome = true;
    }
    engine::Vector2 size = m_rectTransform->size();
    float s = GlobalCtrl::m_screenScale;
    engine::Vector2 start = m_originalPos;
    // For Left, a panel 400 wide at scale 1 starts 200 left of home, giving a movement of +200 in
    // x.
    switch (m_pos) {
        case GameDirection::Up: start.y += size.y * 0.5f * s; break;
        case GameDirection::Down: start.y -= size.y * 0.5f * s; break;
        case GameDirection::Left: start.x -= size.x * 0.5f * s; break;
        case GameDirection::Right: start.x += size.x * 0.5f * s; break;
    }
    m_rectTransform->SetAnchoredPosition(start);
    m_isMoving = true;
    m_moveVec = m_originalPos - start;
}

void UI_MoveCtrl::Update() {
    if (!m_isMoving || !m_rectTransform) return;
    // Five times the movement per second covers the whole way in 0.2 s: with 200 to go and 0.02 s
    // a frame, each frame moves 20.
    engine::Vector2 pos = m_rectTransform->anchoredPosition() + m_moveVec * (5 * engine::Time::unscaledDeltaTime);
    engine::Vector2 left = m_originalPos - pos;
    // A negative dot product means this step passed home, so a long frame snaps to it instead of
    // overshooting.
    if (left.Magnitude() < 1 || engine::Vector2::Dot(m_moveVec, left) < 0) {
        pos = m_originalPos;
        m_isMoving = false;
    }
    m_rectTransform->SetAnchoredPosition(pos);
}

void UI_MyButton::OnPointerDown(engine::PointerEventData& e) {
    if (!IsInteractable() || e.button == engine::MouseButton::Right) return;
    SoundManager::Play(m_soundType);
    engine::Button::OnPointerDown(e);
}

void UI_MyToggle::OnPointerDown(engine::PointerEventData& e) {
    if (!IsInteractable() || e.button == engine::MouseButton::Right) return;
    SoundManager::Play(SoundType::TogglePress);
}

engine::Slider* CreateProgressBar(const std::string& name, engine::Transform* parent, engine::Vector2 pos,
                                  engine::Vector2 size, engine::Color back, float max) {
    using namespace engine;
    Image* bar = ui::CreateImage(name, parent, pos, size, back);
    RectTransform* fill = ui::CreateRect("Fill", &bar->transform(), {0, 0}, {0, 0});
    // Both anchors sit on the left edge and span the full height, so with a zero size delta the
    // fill starts with no width.
    fill->SetAnchors({0, 0}, {0, 1});
    fill->SetPivot({0, 0.5f});
    fill->SetSizeDelta({0, 0});
    auto* fillImg = fill->object()->AddComponent<Image>();
    fillImg->color = Color(0.95f, 0.78f, 0.35f, 1);
    fillImg->raycastTarget = false;
    auto* slider = bar->object()->AddComponent<Slider>();
    slider->fillRect = fill;
    slider->SetRange(0, max);
    slider->SetInteractable(false);
    // The bar is never interactable, so a white disabled colour keeps its back image from being
    // tinted.
    slider->colors.disabled = Color::White();
    slider->targetGraphic = bar;
    return slider;
}
