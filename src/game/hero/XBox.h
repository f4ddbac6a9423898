#pragma once
// The game pad's named axes and buttons as the controls and the HUD read them. Axis
// names are the engine's pad table; joystick button n is key code 330 + n.
#include "engine/input/Input.h"

class XBox {
public:
    static constexpr const char* LeftStickHorizontal = "LeftStickHorizontal";
    static constexpr const char* LeftStickVertical = "LeftStickVertical";
    static constexpr int LeftStick = engine::JoystickButton(8);  // declared, not read
    static constexpr int RightStick = engine::JoystickButton(9);
    static constexpr int A = engine::JoystickButton(0);
    static constexpr int B = engine::JoystickButton(1);
    static constexpr int X = engine::JoystickButton(2);
    static constexpr int Y = engine::JoystickButton(3);
    static constexpr int LB = engine::JoystickButton(4);
    static constexpr int RB = engine::JoystickButton(5);
    static constexpr const char* RightStickHorizontal = "RightStickHorizontal_Android";
    static constexpr const char* RightStickVertical = "RightStickVertical_Android";
    static constexpr const char* DPadHorizontal = "DPadHorizontal_Android";
    static constexpr const char* DPadVertical = "DPadVertical_Android";
    static constexpr const char* LT = "LT_Android";
    static constexpr const char* RT = "RT_Android";
    static constexpr int Menu = engine::JoystickButton(10);
    static constexpr int View = engine::JoystickButton(11);
};
