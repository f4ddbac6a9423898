#pragma once
// The hold-to-drag gesture the item screens share: one pointer held on a filled slot for
// 0.2 s of real time (the world may stand still under the screen) picks the item up, its
// icon follows the pointer, and letting go drops it where the icon is. The drop walks the
// UI under the icon topmost first: the first slot, or the first panel the screen names,
// decides the target. Each screen brings its own rules for what a drop does.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "game/core/UI_Widgets.h"

// A drop target: a slot group and index, or a whole side (index -1).
struct SlotTarget {
    int tag = -1;
    int index = -1;
    bool operator==(const SlotTarget&) const = default;
};

// A panel a drop may land on, found by its object's name. Given the group of the slot the
// item came from, the target, or nothing to end the walk with no move.
struct DropPanel {
    std::string name;
    std::function<std::optional<SlotTarget>(int fromTag)> target;
};

class SlotDrag {
public:
    static constexpr float kHoldSeconds = 0.2f;

    // What the gesture asks of its screen.
    class Screen {
    public:
        virtual ~Screen() = default;
        // Whether the gesture runs at all this frame.
        virtual bool InputAllowed() { return true; }
        // Whether a hold may start on the slot (it holds an item); the screen notes the
        // slot as its selection's when it may.
        virtual bool StartHold(int tag, int index) = 0;
        // The drag begins: the screen selects the item, hides the source slot's icon and
        // returns the icon the pointer carries.
        virtual std::string BeginDrag(int tag, int index) = 0;
        // The drop, with the target found (none when nothing matched).
        virtual void Drop(const std::optional<SlotTarget>& target) = 0;
    };
    enum class Pointer { Touch, Mouse };

    bool m_isDragging = false;   // an item is being dragged
    bool m_isStartDrag = false;  // a hold is being timed
    float m_dragCount = 0;       // seconds left of the hold
    int m_fromTag = -1;
    int m_fromIndex = -1;

    // The screen object whose canvases are ray-cast, the icon that follows the pointer and
    // the panels a drop may land on.
    void Init(engine::Object* raycaster, engine::Image* dragImage, std::vector<DropPanel> panels);
    // No hold, no drag, the icon hidden.
    void Reset();
    bool Busy() const { return m_isDragging || m_isStartDrag; }
    // One frame of the gesture. Touch: exactly one touch holds (the left mouse button counts
    // as one); Mouse: the left button.
    void Step(Screen& screen, Pointer pointer = Pointer::Touch);

    // The target of a drop over `hits` (topmost first) for an item from slot group `fromTag`.
    static std::optional<SlotTarget> Resolve(const std::vector<engine::RaycastResult>& hits, int fromTag,
                                             const std::vector<DropPanel>& panels);

private:
    void Cast(engine::Vector2 screen);
    engine::Weak<engine::Object> m_raycaster;
    engine::Weak<engine::Image> m_imageDrag;
    std::vector<DropPanel> m_panels;
    std::vector<engine::RaycastResult> m_listCastResult;  // reused by every cast
};

// A slot's press area: a button that also reports a double click (the desktop's way to use
// an item).
class UI_SlotButton : public UI_MyButton {
public:
    ZARN_BEHAVIOUR(UI_SlotButton)
    engine::UIEvent<> onDoubleClick;
    void OnPointerClick(engine::PointerEventData& e) override;
};
