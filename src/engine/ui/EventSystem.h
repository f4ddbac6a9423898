#pragma once
// Pointer events of the UI. Every frame the mouse (three buttons) or, on a touch screen,
// each finger is ray-cast against the canvases; the topmost hit (highest canvas sort
// order, then the graphic drawn last) receives the events, which go to the first object
// from the hit upwards that handles them:
//   enter/exit       as the pointer comes over or leaves an object (and its parents)
//   down             when pressed; up to the same object when released
//   click            when released over the object that got the press
//   begin/drag/end   once the pressed pointer moved past the drag threshold; a drag
//                    taken by a parent (a scroll list) cancels the press of the child
//   drop             on the object under a dragged pointer when it is released
//   scroll           the wheel, to the hovered object
//   select/deselect  the selected element (pressing a widget selects it; pressing
//                    anything else clears the selection)
// Handlers throwing are logged with the object's path; the others still run.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/input/Input.h"

namespace engine {

class Graphic;
class Canvas;
class DrawList;

struct RaycastResult {
    Object* object = nullptr;  // the graphic's object (its tag and name tell what it is)
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;  // the canvas layer it was found in
    int sortOrder = 0;
    int depth = 0;  // drawing order inside the canvas (higher is on top)
    Vector2 screenPosition;
};

struct PointerEventData {
    int pointerId = -1;  // -1 the mouse; otherwise a finger's id
    MouseButton button = MouseButton::Left;
    Vector2 position;       // screen pixels
    Vector2 delta;          // since the last event
    Vector2 pressPosition;
    Vector2 scrollDelta;
    int clickCount = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    // A handler of the potential-drag event may clear it to start dragging at once.
    bool useDragThreshold = true;
    Weak<Object> pointerEnter;  // the object hovered
    Weak<Object> pointerPress;  // the object that received down
    Weak<Object> rawPointerPress;
    Weak<Object> pointerClick;
    Weak<Object> pointerDrag;
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
};

// Handler interfaces; widgets and game behaviours implement the ones they need.
class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class InitializePotentialDragHandler {
public:
    virtual ~InitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class DropHandler {
public:
    virtual ~DropHandler() = default;
    virtual void OnDrop(PointerEventData& e) = 0;
};
class ScrollHandler {
public:
    virtual ~ScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};
class SelectHandler {
public:
    virtual ~SelectHandler() = default;
    virtual void OnSelect() = 0;
};
class DeselectHandler {
public:
    virtual ~DeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

class EventSystem {
public:
    // Adds the frame hook that turns this frame's input into pointer events (after the
    // input hook) and the canvas drawing pass.
    static void Install();
    // Forgets pointers and the selection (tests, scene changes of tests).
    static void Reset();
    // Processes this frame's pointers; the frame hook calls it.
    static void Process();
    // Pushes every canvas, bottom layer first, into a draw list for a target of the given
    // height in pixels (the canvas pass calls it with the frame's list).
    static void Draw(DrawList& list, float targetHeight);

    // Every UI element under a screen point, topmost first (clears `out`).
    static void RaycastAll(Vector2 screen, std::vector<RaycastResult>& out);
    // Only the canvas layers under one raycaster's object.
    static void Raycast(const Object* raycasterObject, Vector2 screen, std::vector<RaycastResult>& out);
    // The topmost element under a point, or null.
    static Object* Pick(Vector2 screen);
    // Whether a pointer (the mouse, or any finger) is over a UI element now.
    static bool IsPointerOverUI();

    static Object* selected();
    static void SetSelected(Object* obj);

    // Pixels a pressed pointer must move before a drag begins.
    static float dragThreshold;

    // The first object from `obj` upwards with an enabled component implementing T.
    template <typename T>
    static Object* FindHandler(Object* obj) {
        for (Object* o = obj; o; o = o->transform().parent() ? o->transform().parent()->object() : nullptr)
            if (HandlerOn<T>(o)) return o;
        return nullptr;
    }
    template <typename T>
    static T* HandlerOn(Object* o) {
        for (auto& c : o->components())
            if (auto* h = dynamic_cast<T*>(c.get()))
                if (IsLive(c.get())) return h;
        return nullptr;
    }
    // Calls `f` on each live handler T of `obj`, guarded.
    template <typename T>
    static void Send(Object* obj, const char* what, const std::function<void(T&)>& f) {
        if (!obj) return;
        std::vector<Component*> snapshot;
        for (auto& c : obj->components())
            if (dynamic_cast<T*>(c.get())) snapshot.push_back(c.get());
        for (Component* c : snapshot) {
            if (obj->IsDestroyed() || !IsLive(c)) continue;
            Guard(obj, what, [&] { f(*dynamic_cast<T*>(c)); });
        }
    }

    // Calls f, logging an exception with the object's path.
    static void Guard(Object* obj, const char* what, const std::function<void()>& f);

private:
    static bool IsLive(const Component* c);
};

}  // namespace engine
