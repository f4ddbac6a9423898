/*
 * Turns mouse or finger input into pointer events on scene objects and draws the canvases. Process
 * picks touches or the mouse, ray-casts the position through the canvas layers from the top down,
 * updates the hover, then runs Press, Release and Drag on the buttons concerned. What has to last
 * between frames, such as the press target, the drag state and the last click, sits in g_pointers;
 * the selection sits in g_selected. The order matters: Hover runs before Press so that enter
 * precedes down, and Drag runs after the frame's presses because it measures from the press
 * position.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <map>
#include <unordered_set>

#include "engine/core/App.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Reused.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Walk.h"

namespace engine {

// Drag compares squared lengths and holds back only below this, so a move of exactly 10 pixels
// already starts a drag.
float EventSystem::dragThreshold = 10;

namespace {
// The mouse shares g_pointers with the fingers, which are keyed by fingerId; ProcessTouches skips
// this key when it erases pointers.
constexpr int64_t kMouseKey = INT64_MIN;

// lastClick and lastClickTime are not cleared on release, because the next press needs them to
// tell a double click.
struct ButtonState {
    PointerEventData data;
    bool pressed = false;
    Weak<Object> lastClick;
    double lastClickTime = -1;
};

// A finger uses buttons[0] only. The seen flag is the mark of the sweep in ProcessTouches: an
// entry without it is let go and erased.
struct PointerState {
    Weak<Object> hover;
    ButtonState buttons[kMouseButtonCount];
    bool seen = false;
};

std::map<int64_t, PointerState> g_pointers;
Weak<Object> g_selected;
int g_drawPass = -1;
// Far outside any window, so the first frame counts as a mouse move and gets a ray cast.
Vector2 g_lastMouse{-1e9f, -1e9f};

Object* ParentOf(Object* o) { return o->transform().parent() ? o->transform().parent()->object() : nullptr; }

// The static vector keeps its capacity between calls; the front hit is returned by value, so a
// later cast cannot change it. Nothing hit gives a result with a null object.
RaycastResult Top(Vector2 pos) {
    static std::vector<RaycastResult> hits;
    EventSystem::RaycastAll(pos, hits);
    return hits.empty() ? RaycastResult{} : hits.front();
}

// Sends exits and enters only for the part of the two parent chains that differs. Going from C
// (parents B, A) to D (parent A), the common object is A: C and B get exit, D gets enter and A
// hears nothing. Both walks run from the deepest object upwards. A null target has no common
// object, so the whole old chain gets exit.
void Hover(PointerState& p, Object* now) {
    Object* old = p.hover.Get();
    if (old == now) return;
    std::unordered_set<Object*> oldChain;
    for (Object* o = old; o; o = ParentOf(o)) oldChain.insert(o);
    Object* common = nullptr;
    for (Object* o = now; o; o = ParentOf(o))
        if (oldChain.count(o)) {
            common = o;
            break;
        }
    PointerEventData& d = p.buttons[0].data;
    d.pointerEnter.Reset(now);
    // Each button keeps its own event data, so the hovered object is copied to all; the enter and
    // exit events themselves carry the data of button 0.
    for (auto& b : p.buttons) b.data.pointerEnter.Reset(now);
    for (Object* o = old; o && o != common; o = ParentOf(o))
        EventSystem::Send<PointerExitHandler>(o, "OnPointerExit", [&](PointerExitHandler& h) { h.OnPointerExit(d); });
    // Stored between the two walks: exit handlers run while the old hover is still recorded, enter
    // handlers with the new one.
    p.hover.Reset(now);
    for (Object* o = now; o && o != common; o = ParentOf(o))
        EventSystem::Send<PointerEnterHandler>(o, "OnPointerEnter", [&](PointerEnterHandler& h) { h.OnPointerEnter(d); });
}

void Press(ButtonState& b, const RaycastResult& hit, Vector2 pos, MouseButton button, int pointerId) {
    PointerEventData& d = b.data;
    d.pointerId = pointerId;
    d.button = button;
    d.position = d.pressPosition = pos;
    d.delta = {};
    d.dragging = false;
    d.eligibleForClick = true;
    d.useDragThreshold = true;
    d.pointerCurrentRaycast = d.pointerPressRaycast = hit;
    Object* go = hit.object;

    // Only clears a selection that belongs to another object; selecting the pressed one is left to
    // its own handlers. If neither a handler nor a selection exists, both sides are null and
    // nothing happens.
    Object* sel = EventSystem::FindHandler<SelectHandler>(go);
    if (sel != EventSystem::selected()) EventSystem::SetSelected(nullptr);

    d.rawPointerPress.Reset(go);
    Object* press = EventSystem::FindHandler<PointerDownHandler>(go);
    Object* click = EventSystem::FindHandler<PointerClickHandler>(go);
    // An object that handles clicks but not down still counts as pressed, so it can receive up and
    // be cancelled by a parent's drag. The down event below searches again, since this fallback
    // may not handle it.
    if (!press) press = click;
    double now = Time::unscaledTime;
    // Counts on when the same object was clicked less than 0.3 seconds ago, in unscaled time. A
    // click released at 1.0 and a press at 1.2 give a count of 2; a press at 1.4 starts again at
    // 1.
    if (press && b.lastClick.Get() == press && now - b.lastClickTime < 0.3) ++d.clickCount;
    else d.clickCount = 1;
    d.pointerPress.Reset(press);
    d.pointerClick.Reset(click);
    if (Object* down = EventSystem::FindHandler<PointerDownHandler>(go))
        EventSystem::Send<PointerDownHandler>(down, "OnPointerDown", [&](PointerDownHandler& h) { h.OnPointerDown(d); });
    Object* drag = EventSystem::FindHandler<DragHandler>(go);
    d.pointerDrag.Reset(drag);
    // Sent at the press, before Drag first reads useDragThreshold, so a handler can still clear
    // it. Press sets the flag back to true each time.
    if (drag)
        EventSystem::Send<InitializePotentialDragHandler>(
            drag, "OnInitializePotentialDrag", [&](InitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    b.pressed = true;
}

// Ends a press in a fixed order: up, click, drop, end of drag. Up goes to the object pressed, even
// if the pointer has since left it. The targets are cleared last because the handlers receive this
// same data.
void Release(ButtonState& b, const RaycastResult& hit, Vector2 pos) {
    PointerEventData& d = b.data;
    d.delta = pos - d.position;
    d.position = pos;
    d.pointerCurrentRaycast = hit;
    if (Object* press = d.pointerPress.Get())
        EventSystem::Send<PointerUpHandler>(press, "OnPointerUp", [&](PointerUpHandler& h) { h.OnPointerUp(d); });
    // Compares the click handlers, not the graphics hit: a press on a button's label and a release
    // on its icon both lead up to the button and so make a click.
    Object* clickNow = EventSystem::FindHandler<PointerClickHandler>(hit.object);
    Object* click = d.pointerClick.Get();
    if (click && click == clickNow && d.eligibleForClick) {
        b.lastClick.Reset(click);
        b.lastClickTime = Time::unscaledTime;
        EventSystem::Send<PointerClickHandler>(click, "OnPointerClick", [&](PointerClickHandler& h) { h.OnPointerClick(d); });
    }
    // The dragging flag is still set during both events, and the drop target hears of the drop
    // before the dragged object hears of the end.
    if (d.dragging) {
        if (Object* drop = EventSystem::FindHandler<DropHandler>(hit.object))
            EventSystem::Send<DropHandler>(drop, "OnDrop", [&](DropHandler& h) { h.OnDrop(d); });
        if (Object* drag = d.pointerDrag.Get())
            EventSystem::Send<EndDragHandler>(drag, "OnEndDrag", [&](EndDragHandler& h) { h.OnEndDrag(d); });
    }
    d.pointerPress.Reset(nullptr);
    d.rawPointerPress.Reset(nullptr);
    d.pointerClick.Reset(nullptr);
    d.pointerDrag.Reset(nullptr);
    d.dragging = false;
    b.pressed = false;
}

// Position and delta are updated even when nothing is dragged or the threshold is not reached, so
// the next delta covers one step only.
void Drag(ButtonState& b, Vector2 pos) {
    PointerEventData& d = b.data;
    d.delta = pos - d.position;
    d.position = pos;
    Object* drag = d.pointerDrag.Get();
    if (!drag) return;
    if (!d.dragging) {
        float t = EventSystem::dragThreshold;
        // Pressed at (100, 100) and moved to (106, 108), the squared distance is 36 + 64 = 100,
        // which is not below 10 * 10, so the drag begins.
        if (d.useDragThreshold && (pos - d.pressPosition).SqrMagnitude() < t * t) return;
        d.dragging = true;
        // The drag moves from where the pointer was pressed.
        d.delta = pos - d.pressPosition;
        EventSystem::Send<BeginDragHandler>(drag, "OnBeginDrag", [&](BeginDragHandler& h) { h.OnBeginDrag(d); });
        Object* press = d.pointerPress.Get();
        if (press && press != drag) {
            // A parent took the gesture: the child is released without a click.
            EventSystem::Send<PointerUpHandler>(press, "OnPointerUp", [&](PointerUpHandler& h) { h.OnPointerUp(d); });
            d.pointerPress.Reset(nullptr);
            d.rawPointerPress.Reset(nullptr);
        }
        // Needed when the dragged object is also the pressed one: its press stays recorded, and
        // without this the release would still click it.
        d.eligibleForClick = false;
    }
    // A held pointer that rests sends no OnDrag. With the threshold switched off, OnBeginDrag can
    // therefore come some frames before the first OnDrag.
    if (!(d.delta == Vector2{}))
        EventSystem::Send<DragHandler>(drag, "OnDrag", [&](DragHandler& h) { h.OnDrag(d); });
}

void ProcessMouse() {
    PointerState& p = g_pointers[kMouseKey];
    Vector2 pos = Input::mousePosition();
    // A mouse resting with no buttons needs no ray cast (the hover stays as it was).
    bool busy = !(pos == g_lastMouse) || !(Input::mouseScrollDelta() == Vector2{});
    for (int i = 0; i < kMouseButtonCount; ++i) {
        auto mb = (MouseButton)i;
        // A held button keeps the frame busy, so a resting mouse still gets its hover updated
        // during a press.
        busy = busy || p.buttons[i].pressed || Input::GetMouseButtonDown(mb) || Input::GetMouseButtonUp(mb);
    }
    g_lastMouse = pos;
    if (!busy) return;
    RaycastResult hit = Top(pos);
    Hover(p, hit.object);
    for (int i = 0; i < kMouseButtonCount; ++i) {
        auto mb = (MouseButton)i;
        ButtonState& b = p.buttons[i];
        if (Input::GetMouseButtonDown(mb)) {
            // A second down without an up in between closes the old press first, so its handlers
            // get their up before the new down.
            if (b.pressed) Release(b, hit, pos);
            Press(b, hit, pos, mb, -1);
        }
        // Tested after the down, so a press and release within one frame still make a full click.
        if (Input::GetMouseButtonUp(mb) && b.pressed) Release(b, hit, pos);
    }
    for (auto& b : p.buttons)
        if (b.pressed) Drag(b, pos);
    Vector2 wheel = Input::mouseScrollDelta();
    if (!(wheel == Vector2{})) {
        if (Object* target = EventSystem::FindHandler<ScrollHandler>(hit.object)) {
            // A copy, so the wheel delta and any change by the handler do not stay in the left
            // button's data.
            PointerEventData d = p.buttons[0].data;
            d.position = pos;
            d.scrollDelta = wheel;
            EventSystem::Send<ScrollHandler>(target, "OnScroll", [&](ScrollHandler& h) { h.OnScroll(d); });
        }
    }
}

void ProcessTouches() {
    // Marks all pointers as unseen; the loop over the touches sets the mark again, and the sweep
    // at the end removes the rest.
    for (auto& [id, p] : g_pointers) p.seen = false;
    for (const Touch& t : Input::touches()) {
        PointerState& p = g_pointers[t.fingerId];
        p.seen = true;
        ButtonState& b = p.buttons[0];
        RaycastResult hit = Top(t.position);
        if (t.phase == TouchPhase::Began) {
            Hover(p, hit.object);
            Press(b, hit, t.position, MouseButton::Left, (int)t.fingerId);
        } else {
            Hover(p, hit.object);
        }
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            if (b.pressed) Release(b, hit, t.position);
            Hover(p, nullptr);  // a lifted finger leaves what it was over
            // Lets the sweep below erase the ended finger in this same frame. Its press and hover
            // are already closed, so no event is sent twice.
            p.seen = false;
        } else if (b.pressed) {
            Drag(b, t.position);
        }
    }
    // Fingers that vanished without an end (focus loss) are let go where they were.
    for (auto it = g_pointers.begin(); it != g_pointers.end();) {
        if (it->first == kMouseKey || it->second.seen) {
            ++it;
            continue;
        }
        for (auto& b : it->second.buttons)
            if (b.pressed) Release(b, {}, b.data.position);
        Hover(it->second, nullptr);
        it = g_pointers.erase(it);
    }
}

}  // namespace

// A Behaviour has its own enabled state to respect; other components count as live while their
// object is active in the hierarchy.
bool EventSystem::IsLive(const Component* c) {
    if (auto* b = dynamic_cast<const Behaviour*>(c)) return b->isActiveAndEnabled();
    return c->object() && c->object()->activeInHierarchy();
}

void EventSystem::Guard(Object* obj, const char* what, const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogError(std::string(what) + " of " + obj->Path() + " failed: " + e.what());
    } catch (...) {
        LogError(std::string(what) + " of " + obj->Path() + " failed with an unknown exception");
    }
}

void EventSystem::Install() {
    App::AddHook(FramePhase::BeginFrame, [] { Process(); });
    // Installing again replaces the drawing pass, so the canvases are not drawn twice.
    if (g_drawPass >= 0) Renderer::RemovePass(g_drawPass);
    g_drawPass = Renderer::AddPass(1000, [] {
        // Headless the canvases are still laid out each frame, as read-outs of widget
        // places expect; only the list nobody would see is left unbuilt.
        if (Renderer::skipsDrawLists()) UIPass layout;
        else Draw(Renderer::canvas(), (float)Window::height());
    });
}

void EventSystem::Draw(DrawList& list, float h) {
    UIPass pass;
    Reused<Canvas*> layers;
    Canvas::Layers(*layers);
    for (Canvas* layer : *layers) {
        UIDrawContext ctx;
        ctx.list = &list;
        ctx.targetHeight = h;
        const Rect screen{0, 0, (float)Window::width(), h};
        ui::WalkLayer(layer, [&](Graphic& g, const ui::WalkState& s) {
            if (s.alpha <= 0) return;
            // Nothing of it would land inside its mask or the window: neither drawn nor batched.
            const Rect& clip = s.hasClip ? s.clip : screen;
            Rect b = g.DrawBounds();
            // Strict comparisons keep a graphic that only touches the edge. Bounds and clip are
            // both in screen space here, with y upwards.
            if (b.x > clip.x + clip.width || b.x + b.width < clip.x || b.y > clip.y + clip.height ||
                b.y + b.height < clip.y)
                return;
            ctx.alpha = s.alpha;
            // The draw list measures y downwards, so the clip is flipped: at height 600, a mask
            // with y 100 and height 200 starts at 600 - 300 = 300.
            ctx.clip = s.hasClip ? Clip::To({s.clip.x, h - (s.clip.y + s.clip.height), s.clip.width, s.clip.height})
                                 : Clip::None();
            // Caught for each graphic, so one that fails leaves the others of the layer drawn.
            try {
                g.Draw(ctx);
            } catch (const std::exception& e) {
                LogError("Draw of " + g.object()->Path() + " failed: " + e.what());
            }
        }, nullptr, &screen);
    }
}

// Drops the state silently: no up, exit or deselect is sent to the objects involved.
void EventSystem::Reset() {
    g_pointers.clear();
    g_lastMouse = {-1e9f, -1e9f};
    g_selected.Reset(nullptr);
}

void EventSystem::Process() {
    // Finger entries left over after the last touch still need ProcessTouches, which releases and
    // erases them; the mouse takes over once they are gone.
    bool fingerPointers = std::any_of(g_pointers.begin(), g_pointers.end(), [](auto& p) { return p.first != kMouseKey; });
    if (Input::fingersActive() || fingerPointers) ProcessTouches();
    else ProcessMouse();
}

namespace {
// Expects the layers bottom first and goes through them backwards, so the hits of a higher layer
// come out first.
void RaycastLayers(const std::vector<Canvas*>& layers, Vector2 screen, std::vector<RaycastResult>& out) {
    Reused<RaycastResult> reusedHits;
    std::vector<RaycastResult>& layerHits = *reusedHits;
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        Canvas* layer = *it;
        // The nearest raycaster at or above the layer decides whether it takes pointers.
        GraphicRaycaster* ray = nullptr;
        for (const Transform* t = &layer->transform(); t && !ray; t = t->parent())
            ray = t->object()->GetComponent<GraphicRaycaster>();
        // The search stops at the nearest raycaster even if it is disabled, so a disabled one
        // closes the layer although an enabled one sits further up.
        if (!ray || !ray->isActiveAndEnabled()) continue;
        layerHits.clear();
        int depth = 0;
        ui::WalkLayer(layer, [&](Graphic& g, const ui::WalkState& s) {
            // Counted before the tests, so graphics that are not hit take a number too: hits on
            // the first and third graphic have depths 1 and 3.
            ++depth;
            if (!g.raycastTarget || !s.blocks) return;
            if (s.hasClip && !(screen.x >= s.clip.x && screen.x <= s.clip.x + s.clip.width && screen.y >= s.clip.y &&
                               screen.y <= s.clip.y + s.clip.height))
                return;
            if (!g.HitTest(screen)) return;
            layerHits.push_back({g.object(), &g, layer, layer->sortOrder(), depth, screen});
        }, &screen);
        // The walk goes in drawing order, so it is reversed here to put the graphic drawn last in
        // front.
        out.insert(out.end(), layerHits.rbegin(), layerHits.rend());
    }
}
}  // namespace

void EventSystem::RaycastAll(Vector2 screen, std::vector<RaycastResult>& out) {
    out.clear();
    UIPass pass;
    Reused<Canvas*> layers;
    Canvas::Layers(*layers);
    RaycastLayers(*layers, screen, out);
}

void EventSystem::Raycast(const Object* raycasterObject, Vector2 screen, std::vector<RaycastResult>& out) {
    out.clear();
    if (!raycasterObject) return;
    UIPass pass;
    std::vector<Canvas*> layers;
    // Takes the object's own canvas and those below it, keeping the order of Layers(), on which
    // RaycastLayers relies.
    for (Canvas* c : Canvas::Layers())
        if (&c->transform() == &raycasterObject->transform() || c->transform().IsChildOf(&raycasterObject->transform()))
            layers.push_back(c);
    RaycastLayers(layers, screen, out);
}

Object* EventSystem::Pick(Vector2 screen) { return Top(screen).object; }

// Casts anew instead of reading the stored hover. While fingers are active the mouse position is
// not considered.
bool EventSystem::IsPointerOverUI() {
    if (Input::fingersActive()) {
        for (const Touch& t : Input::touches())
            if (Pick(t.position)) return true;
        return false;
    }
    return Pick(Input::mousePosition()) != nullptr;
}

Object* EventSystem::selected() { return g_selected.Get(); }

void EventSystem::SetSelected(Object* obj) {
    Object* old = g_selected.Get();
    if (old == obj) return;
    // Stored before the events, so OnDeselect already sees the new selection. If that handler
    // selects something else, the check below drops the outdated OnSelect.
    g_selected.Reset(obj);
    if (old) Send<DeselectHandler>(old, "OnDeselect", [](DeselectHandler& h) { h.OnDeselect(); });
    if (obj && g_selected.Get() == obj) Send<SelectHandler>(obj, "OnSelect", [](SelectHandler& h) { h.OnSelect(); });
}

namespace {
// Each test case starts from this as a fresh process has it (engine/core/Statics.h).
const bool kFreshStatics = (Statics::OnReset(&EventSystem::Reset), true);
}  // namespace

}  // namespace engine
