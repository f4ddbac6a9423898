#pragma once
// Interactive widgets: buttons, toggles (with groups) and sliders.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/resources/Templates.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Listeners of a widget event, called in the order added; one that throws is logged.
template <typename... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener l) { m_listeners.push_back(std::move(l)); }
    void RemoveAllListeners() { m_listeners.clear(); }
    size_t listenerCount() const { return m_listeners.size(); }
    void Invoke(Args... args) const {
        auto copy = m_listeners;  // listeners may add or remove listeners
        for (auto& l : copy) Call([&] { l(args...); });
    }

private:
    static void Call(const std::function<void()>& f);
    std::vector<Listener> m_listeners;
};
void InvokeGuarded(const std::function<void()>& f);
template <typename... Args>
void UIEvent<Args...>::Call(const std::function<void()>& f) {
    InvokeGuarded(f);
}

// A widget that can be pressed, selected and switched off. Its target graphic is tinted
// by state (normal, hovered, pressed, disabled).
class Selectable : public Behaviour,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public PointerEnterHandler,
                   public PointerExitHandler,
                   public SelectHandler,
                   public DeselectHandler {
public:
    bool interactable() const { return m_interactable; }
    void SetInteractable(bool v) { m_interactable = v; }
    // Interactable and no canvas group above forbids it.
    bool IsInteractable() const;
    Graphic* targetGraphic = nullptr;

    struct Colors {
        Color normal = Color::White();
        Color highlighted{0.96f, 0.96f, 0.96f, 1};
        Color pressed{0.78f, 0.78f, 0.78f, 1};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    } colors;

    bool isPointerDown() const { return m_pointerDown; }
    bool isPointerInside() const { return m_pointerInside; }

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect() override {}
    void OnDeselect() override {}

    void Select();

protected:
    bool m_interactable = true;
    bool m_pointerDown = false;
    bool m_pointerInside = false;
};

class Button : public Selectable, public PointerClickHandler {
public:
    ZARN_BEHAVIOUR(Button)
    UIEvent<> onClick;
    // Left-button clicks of an interactable button call onClick.
    void OnPointerClick(PointerEventData& e) override;
    // Calls onClick as a click would (scripts, keyboard shortcuts).
    void Press();
};

class Toggle;

// At most one toggle of a group is on; with allowSwitchOff none may be.
class ToggleGroup : public Behaviour {
public:
    ZARN_BEHAVIOUR(ToggleGroup)
    ~ToggleGroup() override;
    bool allowSwitchOff = false;
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);
    const std::vector<Toggle*>& toggles() const { return m_toggles; }

private:
    friend class Toggle;
    void NotifyOn(Toggle* t, bool notify);
    std::vector<Toggle*> m_toggles;
};

class Toggle : public Selectable, public PointerClickHandler {
public:
    ZARN_BEHAVIOUR(Toggle)
    ~Toggle() override;
    UIEvent<bool> onValueChanged;
    // Shown while on (its enabled flag follows the toggle).
    Graphic* graphic = nullptr;

    bool isOn() const { return m_isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    ToggleGroup* group() const { return m_group; }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool m_isOn = false;
    ToggleGroup* m_group = nullptr;
};

// A value between min and max, shown by a fill rectangle (and a handle), dragged left to
// right.
class Slider : public Selectable, public DragHandler, public InitializePotentialDragHandler {
public:
    ZARN_BEHAVIOUR(Slider)
    UIEvent<float> onValueChanged;
    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;

    float minValue() const { return m_min; }
    float maxValue() const { return m_max; }
    void SetRange(float min, float max);
    bool wholeNumbers() const { return m_whole; }
    void SetWholeNumbers(bool w);

    float value() const { return m_value; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }
    void OnEnable() override { UpdateVisuals(); }

private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void FromPointer(Vector2 screen);
    void UpdateVisuals();
    float m_min = 0, m_max = 1, m_value = 0;
    bool m_whole = false;
};

}  // namespace engine
