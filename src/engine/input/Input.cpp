/*
 * Turns SDL events and scripted events into one input picture that stays the same for a whole
 * frame. HandleSdlEvent converts each SDL event it handles into InputEvents on a queue; BeginFrame
 * clears the previous frame's edges and deltas, runs the feeders, applies the queue in order and
 * then rebuilds the touch list. The query methods only read the result, which lives in the single
 * State object g. A pushed event is therefore invisible until the next BeginFrame, and the
 * window's events must be polled before that hook runs to count in the same frame.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <bitset>
#include <cctype>
#include <cmath>
#include <map>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/render/Window.h"

namespace engine {

// HandleSdlEvent passes SDL scancodes on unchanged as key codes, so the Key constants have to
// equal them; these asserts spot-check each group of constants at compile time.
static_assert(Key::A == SDL_SCANCODE_A && Key::Z == SDL_SCANCODE_Z && Key::Alpha0 == SDL_SCANCODE_0);
static_assert(Key::Escape == SDL_SCANCODE_ESCAPE && Key::Space == SDL_SCANCODE_SPACE);
static_assert(Key::F11 == SDL_SCANCODE_F11 && Key::Up == SDL_SCANCODE_UP && Key::KeypadEnter == SDL_SCANCODE_KP_ENTER);
static_assert(Key::LeftShift == SDL_SCANCODE_LSHIFT && Key::RightAlt == SDL_SCANCODE_RALT);
// Keys and joystick buttons share the same bitsets, so an overlap would make a key press read as a
// pad button.
static_assert(SDL_NUM_SCANCODES >= kJoystickButton0, "scancodes must stay below the joystick buttons");

namespace {

// Axis names in the order of PadState::axes.
enum Axis { LeftX, LeftY, RightX, RightY, DPadX, DPadY, LT, RT, AxisCount };
// The order must match enum Axis, because an index found here is used directly in PadState::axes.
const std::vector<std::string> kAxisNames = {
    "LeftStickHorizontal",          "LeftStickVertical",          "RightStickHorizontal_Android",
    "RightStickVertical_Android",   "DPadHorizontal_Android",     "DPadVertical_Android",
    "LT_Android",                   "RT_Android"};

// Tries exact names first, then names without the suffix: both "LT_Android" and "LT" give 6.
// Unknown names give -1, which callers must check before indexing.
int AxisIndex(std::string_view name) {
    for (int i = 0; i < AxisCount; ++i)
        if (kAxisNames[i] == name) return i;
    // The same names without the platform suffix.
    for (int i = 0; i < AxisCount; ++i) {
        std::string_view full = kAxisNames[i];
        // The suffix is 8 characters long; the size test comes first so that the subtraction
        // cannot wrap around on a shorter name.
        if (full.size() > 8 && full.substr(full.size() - 8) == "_Android" && full.substr(0, full.size() - 8) == name)
            return i;
    }
    return -1;
}

// Kept separately for each pad, so that one pad going idle does not wipe out what another still
// holds.
struct PadState {
    std::array<float, AxisCount> axes{};
    std::bitset<kJoystickButtonCount> buttons;
};

// Held keys and buttons, pad values, the mouse position and live fingers last from frame to frame;
// edges, deltas, wheel and edits are cleared by BeginFrame. Reset replaces the whole object, so a
// new field needs a default that suits a fresh start.
struct State {
    // One frame may set both down and up for a key, when its press and release arrive in the same
    // queue; held then ends false.
    std::bitset<kKeyCodeCount> held, down, up;
    Vector2 mouse, mouseDelta, wheel;
    bool mouseFromTouch = false;
    std::array<bool, kMouseButtonCount> mouseHeld{}, mouseDown{}, mouseUp{};
    std::vector<Touch> fingers;  // real touches
    std::vector<Touch> touches;  // what touches() answers this frame
    std::map<int, PadState> pads;  // by pad id; -1 is scripted input
    std::vector<TextEdit> edits;
    std::vector<InputEvent> queue;
    std::vector<Input::Feeder> feeders;
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    // Each SDL event reports a single direction button, while an axis needs both of its opposite
    // buttons, so their last states are remembered here.
    std::map<int, std::array<bool, 4>> dpad;  // left, right, up, down by pad
    bool textInput = false;
};
State g;

// The caller must have checked the range of n, since the bitset's index operator does not.
bool PadButtonHeld(int n) {
    for (auto& [id, p] : g.pads)
        if (p.buttons[n]) return true;
    return false;
}

// Records an edge only when the held state really changes, so a second press without a release, or
// a release of a key that was not held, sets none.
void SetKey(int code, bool pressed) {
    if (code < 0 || code >= kKeyCodeCount) return;
    if (pressed && !g.held[code]) g.down[code] = true;
    if (!pressed && g.held[code]) g.up[code] = true;
    g.held[code] = pressed;
}

void AddEdit(TextEdit::Kind k, std::string text = {}) { g.edits.push_back({k, std::move(text)}); }

// Handles only keys that act on a text field; typed characters arrive separately as Text events.
void EditFromKey(int code) {
    switch (code) {
        case Key::Backspace: AddEdit(TextEdit::Kind::Backspace); break;
        case Key::Delete: AddEdit(TextEdit::Kind::Delete); break;
        case Key::Left: AddEdit(TextEdit::Kind::Left); break;
        case Key::Right: AddEdit(TextEdit::Kind::Right); break;
        case Key::Home: AddEdit(TextEdit::Kind::Home); break;
        case Key::End: AddEdit(TextEdit::Kind::End); break;
        case Key::Return:
        case Key::KeypadEnter: AddEdit(TextEdit::Kind::Submit); break;
        default: break;
    }
}

// Goes through SetKey so that readers see a normal key-up this frame. The loop also covers
// joystick buttons, whose codes lie in the same range. Fingers become Canceled and stay readable
// until the next BeginFrame drops them.
void ReleaseAll() {
    for (int c = 0; c < kKeyCodeCount; ++c)
        if (g.held[c]) SetKey(c, false);
    for (int b = 0; b < kMouseButtonCount; ++b)
        if (g.mouseHeld[b]) {
            g.mouseHeld[b] = false;
            g.mouseUp[b] = true;
        }
    for (auto& t : g.fingers) t.phase = TouchPhase::Canceled;
    for (auto& [id, p] : g.pads) p = PadState{};
}

void Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::KeyDown:
            // Auto-repeat must not count as a new press, yet it still reaches EditFromKey, so
            // holding Backspace keeps deleting.
            if (!e.repeat) SetKey(e.code, true);
            EditFromKey(e.code);
            break;
        case K::KeyUp: SetKey(e.code, false); break;
        case K::MouseMove:
            // The delta is added before the position is replaced, so several moves in one frame
            // sum up: x going 10, 13, 18 gives 3 + 5 = 8.
            g.mouseDelta += e.position - g.mouse;
            g.mouse = e.position;
            g.mouseFromTouch = e.fromTouch;
            break;
        case K::MouseDown:
        case K::MouseUp: {
            // Button events carry a position too, so a click away from the last known point also
            // counts as movement, even if its button code is rejected below.
            g.mouseDelta += e.position - g.mouse;
            g.mouse = e.position;
            g.mouseFromTouch = e.fromTouch;
            if (e.code < 0 || e.code >= kMouseButtonCount) break;
            bool press = e.kind == K::MouseDown;
            if (press && !g.mouseHeld[e.code]) g.mouseDown[e.code] = true;
            if (!press && g.mouseHeld[e.code]) g.mouseUp[e.code] = true;
            g.mouseHeld[e.code] = press;
            break;
        }
        case K::Wheel: g.wheel += e.position; break;
        case K::FingerDown: {
            // A finger id appears at most once in the list; a new touch replaces an entry left
            // from an earlier one, such as one that ended in this same frame.
            auto it = std::find_if(g.fingers.begin(), g.fingers.end(), [&](const Touch& t) { return t.fingerId == e.finger; });
            if (it != g.fingers.end()) g.fingers.erase(it);
            g.fingers.push_back({e.finger, e.position, {}, TouchPhase::Began});
            break;
        }
        case K::FingerMove:
        case K::FingerUp:
            for (auto& t : g.fingers) {
                // An ended touch takes no further movement; it waits for BeginFrame to remove it.
                if (t.fingerId != e.finger || t.phase == TouchPhase::Ended) continue;
                t.deltaPosition += e.position - t.position;
                t.position = e.position;
                // Ended overrides Began, but a mere move does not, so a touch that starts and
                // moves within one frame is still reported as Began.
                if (e.kind == K::FingerUp) t.phase = TouchPhase::Ended;
                else if (t.phase != TouchPhase::Began) t.phase = TouchPhase::Moved;
            }
            break;
        case K::Text:
            if (!e.text.empty()) AddEdit(TextEdit::Kind::Insert, e.text);
            break;
        case K::PadButtonDown:
        case K::PadButtonUp: {
            if (e.code < 0 || e.code >= kJoystickButtonCount) break;
            g.pads[e.pad].buttons[e.code] = e.kind == K::PadButtonDown;
            // The key code stands for the button on all pads together: if two pads hold button 0
            // and one lets go, the key stays held and no up edge appears.
            SetKey(JoystickButton(e.code), PadButtonHeld(e.code));
            break;
        }
        case K::PadAxis: {
            int a = AxisIndex(e.text);
            if (a < 0) break;
            // Clamping would let a NaN through, so values that are not finite become 0 first.
            float v = std::isfinite(e.value) ? e.value : 0.0f;
            // Triggers run from 0 to 1 and the other axes from -1 to 1; a scripted value of 1.5 is
            // stored as 1.
            g.pads[e.pad].axes[a] = (a == LT || a == RT) ? std::clamp(v, 0.0f, 1.0f) : std::clamp(v, -1.0f, 1.0f);
            break;
        }
        case K::FocusLost: ReleaseAll(); break;
    }
}

// Real fingers take precedence: while the list has any, the mouse adds no touch, which keeps mouse
// events made from a touch from counting twice.
void BuildTouches() {
    g.touches.clear();
    if (!g.fingers.empty()) {
        g.touches = g.fingers;
        return;
    }
    int l = (int)MouseButton::Left;
    // The release frame is included although the button is no longer held, so that readers get an
    // Ended touch.
    if (g.mouseHeld[l] || g.mouseUp[l]) {
        Touch t;
        t.fingerId = 0;
        t.position = g.mouse;
        t.deltaPosition = g.mouseDelta;
        if (g.mouseDown[l]) t.phase = TouchPhase::Began;
        else if (g.mouseUp[l]) t.phase = TouchPhase::Ended;
        else t.phase = g.mouseDelta == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved;
        g.touches.push_back(t);
    }
}

// SDL counts y downward from the top; in a window 600 high, y = 590 becomes 10.
Vector2 FromWindow(float x, float y) { return {x, (float)Window::height() - y}; }

// Gives the number used by "joystick button N", or -1 for buttons that have none. The direction
// pad is missing here because HandleSdlEvent turns it into axes.
int ButtonNumber(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return 0;
        case SDL_CONTROLLER_BUTTON_B: return 1;
        case SDL_CONTROLLER_BUTTON_X: return 2;
        case SDL_CONTROLLER_BUTTON_Y: return 3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return 4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return 5;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return 8;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return 9;
        case SDL_CONTROLLER_BUTTON_START: return 10;
        case SDL_CONTROLLER_BUTTON_BACK: return 11;
        case SDL_CONTROLLER_BUTTON_GUIDE: return 12;
        default: return -1;
    }
}

// The negative range is one step longer: -32768 / 32767 falls just below -1, so it is capped.
float AxisValue(Sint16 v) { return std::max(-1.0f, v / 32767.0f); }

InputEvent MakeEvent(InputEvent::Kind kind, int code, int pad, float value = 0, std::string text = {}) {
    InputEvent e;
    e.kind = kind;
    e.code = code;
    e.pad = pad;
    e.value = value;
    e.text = std::move(text);
    return e;
}

// The casts matter: std::tolower is undefined for negative values, which a plain char can hold for
// non-ASCII bytes.
bool IEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower((unsigned char)a[i]) != std::tolower((unsigned char)b[i])) return false;
    return true;
}

}  // namespace

// Failing to start the game pad subsystem only logs a warning; the hook is already in place, so
// other input works without it.
void Input::Install() {
    App::AddHook(FramePhase::BeginFrame, [] { BeginFrame(); });
    if (!App::isHeadless() && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        LogWarning(std::string("game pads are not available: ") + SDL_GetError());
}

// The controllers are closed first, because the map holds plain pointers and replacing the state
// would lose them. Feeders are dropped as well.
void Input::Reset() {
    for (auto& [id, c] : g.controllers) SDL_GameControllerClose(c);
    g = State{};
}

void Input::Push(InputEvent e) { g.queue.push_back(std::move(e)); }
void Input::AddFeeder(Feeder f) { g.feeders.push_back(std::move(f)); }

// The order matters: old edges are cleared before anything new is applied, and the touches are
// built last, from the final finger and mouse state.
void Input::BeginFrame() {
    g.down.reset();
    g.up.reset();
    g.mouseDown.fill(false);
    g.mouseUp.fill(false);
    g.mouseDelta = g.wheel = {};
    g.edits.clear();
    // Finished touches were readable for one full frame and go now. Those left start as Stationary
    // until an event moves them.
    std::erase_if(g.fingers, [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : g.fingers) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    // Feeders run before the queue is taken, so what they push is applied in this same frame,
    // after events already waiting.
    for (size_t i = 0; i < g.feeders.size(); ++i) g.feeders[i]();
    std::vector<InputEvent> q;
    q.swap(g.queue);
    for (auto& e : q) Apply(e);
    BuildTouches();
}

// Cases that break reach the Push at the end; cases that return have either queued their own
// events or have nothing to queue.
void Input::HandleSdlEvent(const SDL_Event& e) {
    InputEvent ev;
    using K = InputEvent::Kind;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ev.kind = e.type == SDL_KEYDOWN ? K::KeyDown : K::KeyUp;
            // The scancode names the physical key, whatever the keyboard layout, and matches the
            // Key constants.
            ev.code = e.key.keysym.scancode;
            ev.repeat = e.key.repeat != 0;
            break;
        case SDL_MOUSEMOTION:
            ev.kind = K::MouseMove;
            ev.position = FromWindow((float)e.motion.x, (float)e.motion.y);
            // SDL gives this id to mouse events it makes from touches.
            ev.fromTouch = e.motion.which == SDL_TOUCH_MOUSEID;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? K::MouseDown : K::MouseUp;
            ev.position = FromWindow((float)e.button.x, (float)e.button.y);
            ev.fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
            if (e.button.button == SDL_BUTTON_LEFT) ev.code = (int)MouseButton::Left;
            else if (e.button.button == SDL_BUTTON_RIGHT) ev.code = (int)MouseButton::Right;
            else if (e.button.button == SDL_BUTTON_MIDDLE) ev.code = (int)MouseButton::Middle;
            else return;
            break;
        }
        case SDL_MOUSEWHEEL: {
            float y = e.wheel.preciseY, x = e.wheel.preciseX;
            // With flipped scrolling SDL reports reversed amounts; negating them restores the
            // usual signs.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) x = -x, y = -y;
            ev.kind = K::Wheel;
            ev.position = {x, y};
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            ev.kind = e.type == SDL_FINGERDOWN ? K::FingerDown : e.type == SDL_FINGERUP ? K::FingerUp : K::FingerMove;
            ev.finger = (int64_t)e.tfinger.fingerId;
            // SDL gives finger positions as fractions of the window, so they are scaled to pixels
            // first: 0.5 in a window 800 wide is 400.
            ev.position = FromWindow(e.tfinger.x * (float)Window::width(), e.tfinger.y * (float)Window::height());
            break;
        case SDL_TEXTINPUT:
            ev.kind = K::Text;
            ev.text = e.text.text;
            break;
        case SDL_CONTROLLERDEVICEADDED: {
            // On an added event, which is a device index; on the other controller events it is the
            // instance id. The id is therefore looked up after opening and used as the map key.
            SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
            if (!c) {
                LogWarning(std::string("cannot open a game pad: ") + SDL_GetError());
                return;
            }
            SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
            if (g.controllers.count(id)) {
                // SDL counts opens of the same device, so this gives back only the extra one and
                // leaves the stored controller open.
                SDL_GameControllerClose(c);
                return;
            }
            g.controllers[id] = c;
            const char* name = SDL_GameControllerName(c);
            LogInfo(std::string("game pad connected: ") + (name ? name : "unnamed"));
            return;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            auto it = g.controllers.find(e.cdevice.which);
            if (it != g.controllers.end()) {
                SDL_GameControllerClose(it->second);
                g.controllers.erase(it);
            }
            // Release what the pad held.
            for (int n = 0; n < kJoystickButtonCount; ++n) Push(MakeEvent(K::PadButtonUp, n, e.cdevice.which));
            // Zeroes travel through the queue like any other event, so the axes drop to rest at
            // the next BeginFrame and not in the middle of a frame.
            for (int a = 0; a < AxisCount; ++a) Push(MakeEvent(K::PadAxis, 0, e.cdevice.which, 0, kAxisNames[a]));
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            ev.kind = K::PadAxis;
            ev.pad = e.caxis.which;
            float v = AxisValue(e.caxis.value);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: ev.text = kAxisNames[LeftX]; ev.value = v; break;
                // SDL's stick y grows downward, hence the negation here and for the right stick.
                case SDL_CONTROLLER_AXIS_LEFTY: ev.text = kAxisNames[LeftY]; ev.value = -v; break;  // up is positive
                case SDL_CONTROLLER_AXIS_RIGHTX: ev.text = kAxisNames[RightX]; ev.value = v; break;
                case SDL_CONTROLLER_AXIS_RIGHTY: ev.text = kAxisNames[RightY]; ev.value = -v; break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: ev.text = kAxisNames[LT]; ev.value = v; break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: ev.text = kAxisNames[RT]; ev.value = v; break;
                default: return;
            }
            break;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            bool press = e.type == SDL_CONTROLLERBUTTONDOWN;
            int pad = e.cbutton.which;
            // The direction pad comes as four buttons; it is read as two axes.
            auto dpad = [&](int which) {
                auto& f = g.dpad[pad];
                f[which] = press;
                // Opposite directions cancel out: right alone gives 1, left alone -1, both
                // together 1 - 1 = 0.
                Push(MakeEvent(K::PadAxis, 0, pad, (f[1] ? 1.0f : 0.0f) - (f[0] ? 1.0f : 0.0f), kAxisNames[DPadX]));
                Push(MakeEvent(K::PadAxis, 0, pad, (f[2] ? 1.0f : 0.0f) - (f[3] ? 1.0f : 0.0f), kAxisNames[DPadY]));
            };
            switch (e.cbutton.button) {
                case SDL_CONTROLLER_BUTTON_DPAD_LEFT: dpad(0); return;
                case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: dpad(1); return;
                case SDL_CONTROLLER_BUTTON_DPAD_UP: dpad(2); return;
                case SDL_CONTROLLER_BUTTON_DPAD_DOWN: dpad(3); return;
                default: break;
            }
            int n = ButtonNumber(e.cbutton.button);
            if (n < 0) return;
            ev.kind = press ? K::PadButtonDown : K::PadButtonUp;
            ev.code = n;
            ev.pad = pad;
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                ev.kind = K::FocusLost;
                break;
            }
            return;
        default: return;
    }
    Push(std::move(ev));
}

// The range check also makes unknown names read false, since KeyFromName returns -1 for them.
bool Input::GetKey(int code) { return code >= 0 && code < kKeyCodeCount && g.held[code]; }
bool Input::GetKeyDown(int code) { return code >= 0 && code < kKeyCodeCount && g.down[code]; }
bool Input::GetKeyUp(int code) { return code >= 0 && code < kKeyCodeCount && g.up[code]; }
bool Input::GetKey(std::string_view name) { return GetKey(KeyFromName(name)); }
bool Input::GetKeyDown(std::string_view name) { return GetKeyDown(KeyFromName(name)); }
bool Input::GetKeyUp(std::string_view name) { return GetKeyUp(KeyFromName(name)); }
// Includes joystick buttons, which share the key bitset, but not mouse buttons.
bool Input::anyKeyDown() { return g.down.any(); }

// Returns a key code, or -1. "joystick button 7" gives 337, while "joystick button 20" gives -1,
// since the numbers end at 19.
int Input::KeyFromName(std::string_view name) {
    constexpr std::string_view jb = "joystick button ";
    if (name.size() > jb.size() && IEquals(name.substr(0, jb.size()), jb)) {
        int n = 0;
        for (char c : name.substr(jb.size())) {
            // Stopping once n has passed the button count keeps a long run of digits from
            // overflowing the int.
            if (c < '0' || c > '9' || n > kJoystickButtonCount) return -1;
            n = n * 10 + (c - '0');
        }
        return n < kJoystickButtonCount ? JoystickButton(n) : -1;
    }
    if (name.empty() || name.size() > 40) return -1;
    // SDL needs a null-terminated string, which a string_view does not promise.
    std::string s(name);
    SDL_Scancode sc = SDL_GetScancodeFromName(s.c_str());
    if (sc == SDL_SCANCODE_UNKNOWN) {
        // A few common spellings SDL does not know.
        if (IEquals(name, "enter")) return Key::Return;
        if (IEquals(name, "esc")) return Key::Escape;
        if (IEquals(name, "left shift") || IEquals(name, "shift")) return Key::LeftShift;
        if (IEquals(name, "left ctrl") || IEquals(name, "ctrl")) return Key::LeftCtrl;
        return -1;
    }
    return (int)sc;
}

Vector2 Input::mousePosition() { return g.mouse; }
Vector2 Input::mouseDelta() { return g.mouseDelta; }
bool Input::GetMouseButton(MouseButton b) { return g.mouseHeld[(int)b]; }
bool Input::GetMouseButtonDown(MouseButton b) { return g.mouseDown[(int)b]; }
bool Input::GetMouseButtonUp(MouseButton b) { return g.mouseUp[(int)b]; }
Vector2 Input::mouseScrollDelta() { return g.wheel; }
bool Input::mouseFromTouch() { return g.mouseFromTouch; }

int Input::touchCount() { return (int)g.touches.size(); }
// A bad index gives a default Touch with id 0 and phase Began, which looks like a real one;
// compare with touchCount first.
Touch Input::GetTouch(int i) { return i >= 0 && i < (int)g.touches.size() ? g.touches[i] : Touch{}; }
const std::vector<Touch>& Input::touches() { return g.touches; }
// Still true in the frame a finger lifts, as its Ended entry stays in the list until the next
// BeginFrame.
bool Input::fingersActive() { return !g.fingers.empty(); }

// The pad pushed furthest wins, with its sign kept: 0.3 on one and -0.8 on another give -0.8. On a
// tie the lowest pad id wins, so scripted input (-1) comes before real pads.
float Input::GetAxis(std::string_view name) {
    int a = AxisIndex(name);
    if (a < 0) return 0;
    float best = 0;
    for (auto& [id, p] : g.pads)
        if (std::fabs(p.axes[a]) > std::fabs(best)) best = p.axes[a];
    return best;
}
bool Input::IsAxisName(std::string_view name) { return AxisIndex(name) >= 0; }
const std::vector<std::string>& Input::axisNames() { return kAxisNames; }
// Counts opened controllers only; scripted pads are not included.
int Input::padCount() { return (int)g.controllers.size(); }

const std::vector<TextEdit>& Input::textEdits() { return g.edits; }

// The flag changes even when headless, so textInputActive works in tests; SDL is called only when
// its video subsystem is running. Repeated starts do nothing, and one stop ends them all.
void Input::StartTextInput() {
    if (g.textInput) return;
    g.textInput = true;
    if (!App::isHeadless() && SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void Input::StopTextInput() {
    if (!g.textInput) return;
    g.textInput = false;
    if (!App::isHeadless() && SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool Input::textInputActive() { return g.textInput; }

namespace {
// Each test case starts from this as a fresh process has it (engine/core/Statics.h).
const bool kFreshStatics = (Statics::OnReset(&Input::Reset), true);
}  // namespace

}  // namespace engine
