/*
 * Turns pointer events into widget state, listener calls and looks. Selectable records whether the
 * pointer is inside or pressed, and its LateUpdate picks the tint from those flags. Toggle::Set
 * and Slider::Set store the new state, update the visuals and then call listeners, so a listener
 * reads the new value. A ToggleGroup and its toggles hold plain pointers to each other, which both
 * destructors and SetGroup keep in step.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"

namespace engine {

// Logs whatever the listener throws and returns normally, so the caller carries on after a failed
// listener.
void InvokeGuarded(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogError(std::string("a widget listener failed: ") + e.what());
    } catch (...) {
        LogError("a widget listener failed with an unknown exception");
    }
}

// --- selectable -----------------------------------------------------------------------

bool Selectable::IsInteractable() const { return m_interactable && CanvasGroup::InteractableOf(object()); }

void Selectable::Awake() {
    if (!RectTransform::Of(object())) object()->AddComponent<RectTransform>();
    if (!targetGraphic) targetGraphic = object()->GetComponent<Graphic>();
}

// The order is the priority: disabled wins over pressed, pressed over highlighted. Asking again on
// each update also picks up a canvas group that has changed whether the widget is interactable.
void Selectable::LateUpdate() {
    if (!targetGraphic) return;
    if (!IsInteractable()) targetGraphic->tint = colors.disabled;
    else if (m_pointerDown) targetGraphic->tint = colors.pressed;
    else if (m_pointerInside) targetGraphic->tint = colors.highlighted;
    else targetGraphic->tint = colors.normal;
}

void Selectable::OnDisable() {
    // A disabled widget may miss the release or exit event, so both flags are cleared here or it
    // could come back looking pressed.
    m_pointerDown = m_pointerInside = false;
    if (targetGraphic) targetGraphic->tint = colors.normal;
}

void Selectable::Select() {
    if (EventSystem::selected() != object()) EventSystem::SetSelected(object());
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != MouseButton::Left || !IsInteractable()) return;
    Select();
    m_pointerDown = true;
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (e.button != MouseButton::Left) return;
    m_pointerDown = false;
}

void Selectable::OnPointerEnter(PointerEventData&) { m_pointerInside = true; }
void Selectable::OnPointerExit(PointerEventData&) { m_pointerInside = false; }

// --- button ---------------------------------------------------------------------------

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != MouseButton::Left) return;
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// --- toggles --------------------------------------------------------------------------

ToggleGroup::~ToggleGroup() {
    for (Toggle* t : m_toggles) t->m_group = nullptr;
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(m_toggles.begin(), m_toggles.end(), [](Toggle* t) { return t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (Toggle* t : m_toggles)
        if (t->isOn()) out.push_back(t);
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool keep = allowSwitchOff;
    // Set refuses to turn off the last toggle of a strict group, so the rule is lifted for the
    // loop. The loop runs over a copy because a listener may change the membership.
    allowSwitchOff = true;
    for (Toggle* t : std::vector<Toggle*>(m_toggles)) t->Set(false, notify);
    allowSwitchOff = keep;
}

void ToggleGroup::NotifyOn(Toggle* on, bool notify) {
    for (Toggle* t : std::vector<Toggle*>(m_toggles))
        if (t != on && t->m_isOn) {
            t->m_isOn = false;
            t->ShowGraphic();
            if (notify) t->onValueChanged.Invoke(false);
        }
}

Toggle::~Toggle() {
    if (m_group) std::erase(m_group->m_toggles, this);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (g == m_group) return;
    if (m_group) std::erase(m_group->m_toggles, this);
    m_group = g;
    if (!g) return;
    g->m_toggles.push_back(this);
    if (m_isOn) g->NotifyOn(this, false);
}

void Toggle::Set(bool on, bool notify) {
    if (on == m_isOn) return;
    // In a group that needs one on, the one that is on stays on.
    if (!on && m_group && !m_group->allowSwitchOff && m_group->isActiveAndEnabled()) {
        bool othersOn = false;
        for (Toggle* t : m_group->m_toggles)
            if (t != this && t->m_isOn) othersOn = true;
        // Leaves without any event, so clicking the only toggle that is on has no effect.
        if (!othersOn) return;
    }
    m_isOn = on;
    ShowGraphic();
    // The others go off first: with A on and B clicked, A's listeners hear false before B's hear
    // true.
    if (on && m_group) m_group->NotifyOn(this, notify);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetEnabled(m_isOn);
}

void Toggle::OnEnable() { ShowGraphic(); }

void Toggle::OnPointerClick(PointerEventData& e) {
    if (e.button != MouseButton::Left || !IsInteractable()) return;
    Set(!m_isOn, true);
}

// --- slider ---------------------------------------------------------------------------

void Slider::SetRange(float min, float max) {
    if (!std::isfinite(min) || !std::isfinite(max)) return;
    m_min = min;
    m_max = max;
    Set(m_value, false);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool w) {
    m_whole = w;
    Set(m_value, false);
    UpdateVisuals();
}

float Slider::Clamp(float v) const {
    if (!std::isfinite(v)) v = m_min;
    // The limits may be given in reverse, which std::clamp does not accept, so they are ordered
    // first.
    float lo = std::min(m_min, m_max), hi = std::max(m_min, m_max);
    v = std::clamp(v, lo, hi);
    return m_whole ? std::round(v) : v;
}

float Slider::normalizedValue() const {
    if (std::fabs(m_max - m_min) < 1e-12f) return 0;
    // Works for a reversed range too: from 10 to 0, a value of 2.5 gives 0.75.
    return std::clamp((m_value - m_min) / (m_max - m_min), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) { SetValue(m_min + (m_max - m_min) * std::clamp(t, 0.0f, 1.0f)); }

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    bool changed = v != m_value;
    m_value = v;
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    // Only the x anchors move: at 0.25 the fill's anchors span the left quarter of its parent and
    // the handle hangs at that point.
    if (fillRect) fillRect->SetAnchors({0, fillRect->anchorMin().y}, {t, fillRect->anchorMax().y});
    if (handleRect) handleRect->SetAnchors({t, handleRect->anchorMin().y}, {t, handleRect->anchorMax().y});
}

void Slider::FromPointer(Vector2 screen) {
    RectTransform* area = nullptr;
    // The area is the parent whose width the handle's or fill's anchors are fractions of, so the
    // pointer maps back to the same place.
    if (handleRect) area = handleRect->parentRect();
    else if (fillRect) area = fillRect->parentRect();
    if (!area) area = RectTransform::Of(object());
    if (!area) return;
    Vector2 l;
    if (!area->ScreenToLocal(screen, l)) return;
    Rect r = area->rect();
    if (r.width <= 0) return;
    // With a width of 200 and a centred pivot r.x is -100, so l.x of 50 gives 0.75; points past
    // the ends are clamped.
    SetNormalizedValue((l.x - r.x) / r.width);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (e.button != MouseButton::Left || !IsInteractable()) return;
    Selectable::OnPointerDown(e);
    FromPointer(e.position);
}

void Slider::OnDrag(PointerEventData& e) {
    if (e.button != MouseButton::Left || !IsInteractable()) return;
    FromPointer(e.position);
}

}  // namespace engine
