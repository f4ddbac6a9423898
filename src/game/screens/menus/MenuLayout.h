#pragma once
// Builders the menu screens share to lay out their templates in code: the framed panel,
// labels, the gold-rimmed buttons of the start screen, arrow buttons and the backdrop.
#include <string>

#include "engine/ui/UI.h"
#include "game/core/SoundManager.h"
#include "game/core/UI_Base.h"
#include "game/core/UI_Widgets.h"

namespace menus {

// Colours of the menus.
inline const engine::Color kGold{1, 0.9f, 0.62f, 1};
inline const engine::Color kCream{0.98f, 0.95f, 0.86f, 1};
inline const engine::Color kMuted{0.74f, 0.74f, 0.82f, 1};
inline const engine::Color kPlate{0.09f, 0.08f, 0.14f, 0.94f};
inline const engine::Color kPlateOpaque{0.09f, 0.08f, 0.14f, 1};

engine::Text* MakeText(const std::string& name, engine::Transform* parent, const std::string& text, int fontSize,
                       engine::Vector2 pos, engine::Vector2 size,
                       engine::TextAnchor align = engine::TextAnchor::MiddleCenter, engine::Color color = kCream);
// A button with the start screen's plate and a label child "Text".
UI_MyButton* MakeButton(const std::string& name, engine::Transform* parent, const std::string& label,
                        engine::Vector2 pos, engine::Vector2 size, int fontSize = 36,
                        SoundType sound = SoundType::ButtonPress);
// A plain square button with an arrow ("<" or ">") for the wheels and page turns.
UI_MyButton* MakeArrow(const std::string& name, engine::Transform* parent, bool right, engine::Vector2 pos,
                       float size = 84);
// The label of a button made by MakeButton.
engine::Text* LabelOf(engine::Button* b);
// A dark plate with a thin gold frame.
engine::Image* MakePanel(const std::string& name, engine::Transform* parent, engine::Vector2 pos, engine::Vector2 size,
                         engine::Color back = kPlate);
// A full-screen layer that dims what lies below and keeps pointers from reaching it.
engine::Image* MakeDim(engine::Transform* parent, float alpha);
// The start screen's picture behind a full screen, darkened so the screen reads well.
void MakeBackdrop(engine::Transform* parent);
// A screen root: a canvas at `sortOrder` with a canvas group for its fades.
engine::Object* MakeScreenRoot(const std::string& name, int sortOrder, engine::Transform* parent);

// A check box: a small framed square whose tick shows while on. In a group, one of the
// group's boxes is always on.
UI_MyToggle* MakeToggle(const std::string& name, engine::Transform* parent, engine::Vector2 pos,
                        engine::ToggleGroup* group = nullptr, float size = 56);
// A box with its caption to the right (the caption is the toggle's child "Text").
UI_MyToggle* MakeLabelledToggle(const std::string& name, engine::Transform* parent, const std::string& label,
                                engine::Vector2 pos, float width, engine::ToggleGroup* group = nullptr);
// A horizontal slider over 0..1 that the player drags, with a gold fill and a handle.
engine::Slider* MakeSlider(const std::string& name, engine::Transform* parent, engine::Vector2 pos,
                           engine::Vector2 size);
// The caption of a toggle made by MakeLabelledToggle.
engine::Text* LabelOf(engine::Toggle* t);

// Whether Escape was released for `screen` this frame (it is the current screen); plays
// the button sound when it was.
bool TakeEscape(const UI_Base* screen);

}  // namespace menus
