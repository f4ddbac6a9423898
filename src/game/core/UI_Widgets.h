#pragma once
// Small widgets many screens use: a panel that slides in from one side, and a button and a
// toggle that play a sound when pressed.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "game/core/SoundManager.h"

enum class GameDirection { Up = 0, Down = 1, Left = 2, Right = 3 };

// Slides its panel from half a size off its home position back home in about 0.2 s of real
// time, every time the panel is enabled.
class UI_MoveCtrl : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(UI_MoveCtrl)
    GameDirection m_pos = GameDirection::Up;
    engine::RectTransform* m_rectTransform = nullptr;
    engine::Vector2 m_originalPos;
    bool m_isMoving = false;
    engine::Vector2 m_moveVec;

    void OnEnable() override;
    void Update() override;

private:
    bool m_hasHome = false;
};

// A button that plays its sound on a press (not on a right-click, which does nothing).
class UI_MyButton : public engine::Button {
public:
    ZARN_BEHAVIOUR(UI_MyButton)
    SoundType m_soundType = SoundType::ButtonPress;
    void OnPointerDown(engine::PointerEventData& e) override;
};

// A toggle that plays the toggle sound on a press; it still switches on click.
class UI_MyToggle : public engine::Toggle {
public:
    ZARN_BEHAVIOUR(UI_MyToggle)
    void OnPointerDown(engine::PointerEventData& e) override;
};

// A progress bar that the player cannot drag: a back image with a fill from the left, a
// slider over 0..max.
engine::Slider* CreateProgressBar(const std::string& name, engine::Transform* parent, engine::Vector2 pos,
                                  engine::Vector2 size, engine::Color back, float max);
