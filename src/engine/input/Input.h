#pragma once
// Input state for one frame: keyboard, mouse, touches, game pads and typed text.
// Events (from the window, or injected by play scripts and tests) are queued with Push
// and applied at the start of the next frame, so everything that reads the state during
// a frame sees the same picture. Screen positions are pixels with the origin at the
// lower left corner, y up.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

union SDL_Event;

namespace engine {

// Key codes: keyboard keys are SDL scancodes; joystick button n is 330 + n.
constexpr int kJoystickButton0 = 330;
constexpr int kJoystickButtonCount = 20;
constexpr int kKeyCodeCount = kJoystickButton0 + kJoystickButtonCount;
constexpr int JoystickButton(int n) { return kJoystickButton0 + n; }

// The keys the game names (values are SDL scancodes).
namespace Key {
constexpr int A = 4, B = 5, C = 6, D = 7, E = 8, F = 9, G = 10, H = 11, I = 12, J = 13, K = 14, L = 15,
              M = 16, N = 17, O = 18, P = 19, Q = 20, R = 21, S = 22, T = 23, U = 24, V = 25, W = 26,
              X = 27, Y = 28, Z = 29;
constexpr int Alpha1 = 30, Alpha2 = 31, Alpha3 = 32, Alpha4 = 33, Alpha5 = 34, Alpha6 = 35, Alpha7 = 36,
              Alpha8 = 37, Alpha9 = 38, Alpha0 = 39;
constexpr int Return = 40, Escape = 41, Backspace = 42, Tab = 43, Space = 44;
constexpr int F1 = 58, F2 = 59, F3 = 60, F4 = 61, F5 = 62, F6 = 63, F7 = 64, F8 = 65, F9 = 66, F10 = 67,
              F11 = 68, F12 = 69;
constexpr int Home = 74, PageUp = 75, Delete = 76, End = 77, PageDown = 78;
constexpr int Right = 79, Left = 80, Down = 81, Up = 82, KeypadEnter = 88;
constexpr int LeftCtrl = 224, LeftShift = 225, LeftAlt = 226, RightCtrl = 228, RightShift = 229, RightAlt = 230;
}  // namespace Key

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };
constexpr int kMouseButtonCount = 3;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int64_t fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // movement this frame
    TouchPhase phase = TouchPhase::Began;
};

// One input event. Positions are in screen pixels (origin lower left).
struct InputEvent {
    enum class Kind {
        KeyDown, KeyUp,            // code: key code; repeat: a held key's auto-repeat
        MouseMove,                 // position
        MouseDown, MouseUp,        // code: MouseButton; position
        Wheel,                     // position: scroll amount (y > 0 away from the user)
        FingerDown, FingerMove, FingerUp,  // finger; position
        Text,                      // text: UTF-8 typed text
        PadButtonDown, PadButtonUp,        // code: joystick button number
        PadAxis,                   // text: axis name; value
        FocusLost,                 // releases everything held
    };
    Kind kind = Kind::KeyDown;
    int code = 0;
    Vector2 position;
    float value = 0;
    int64_t finger = 0;
    int pad = 0;            // which pad sent it (scripts use -1)
    bool repeat = false;
    bool fromTouch = false;  // a mouse event the system made from a touch
    std::string text;
};

// Editing actions for text fields, in the order they happened this frame.
struct TextEdit {
    enum class Kind { Insert, Backspace, Delete, Left, Right, Home, End, Submit };
    Kind kind = Kind::Insert;
    std::string text;  // Insert only
};

class Input {
public:
    // Adds the frame hook that applies queued events (call once per app run, after the
    // window is open so window events are polled before they are applied).
    static void Install();
    // Forgets every state and queued event (tests, shutdown).
    static void Reset();
    // Queues an event for the next frame.
    static void Push(InputEvent e);
    // Converts an SDL event into input events (the window's event listener).
    static void HandleSdlEvent(const SDL_Event& e);
    // Producers of scripted input run first in every frame, before the queue is applied.
    using Feeder = std::function<void()>;
    static void AddFeeder(Feeder f);
    // Applies the queue; the frame hook calls it.
    static void BeginFrame();

    static bool GetKey(int code);
    static bool GetKeyDown(int code);
    static bool GetKeyUp(int code);
    // By name: SDL key names ("Escape", "a", "Left Shift", case ignored) or
    // "joystick button N". Unknown names read false.
    static bool GetKey(std::string_view name);
    static bool GetKeyDown(std::string_view name);
    static bool GetKeyUp(std::string_view name);
    static int KeyFromName(std::string_view name);  // -1 when unknown
    static bool anyKeyDown();

    static Vector2 mousePosition();
    static Vector2 mouseDelta();
    static bool GetMouseButton(MouseButton b);
    static bool GetMouseButtonDown(MouseButton b);
    static bool GetMouseButtonUp(MouseButton b);
    static Vector2 mouseScrollDelta();
    // True when the last mouse event came from a touch screen.
    static bool mouseFromTouch();

    // Fingers on the touch screen; with no finger down, a held left mouse button counts
    // as one touch (id 0), so touch controls work with a mouse.
    static int touchCount();
    static Touch GetTouch(int i);
    static const std::vector<Touch>& touches();
    // Whether real fingers are on the screen this frame (not the mouse).
    static bool fingersActive();

    // Pad axes by name (the names of the pad table: "LeftStickHorizontal", "LT_Android",
    // ...); up and right are positive; triggers read 0..1. Unknown names read 0.
    static float GetAxis(std::string_view name);
    static bool IsAxisName(std::string_view name);
    static const std::vector<std::string>& axisNames();
    static int padCount();

    // Typed text and editing keys of this frame; text input is on while a field edits.
    static const std::vector<TextEdit>& textEdits();
    static void StartTextInput();
    static void StopTextInput();
    static bool textInputActive();
};

}  // namespace engine
