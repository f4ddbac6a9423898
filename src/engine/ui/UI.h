#pragma once
// The UI kit in one include and small builders for screens laid out in code.
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Widgets.h"

namespace engine::ui {

// Lets data templates describe UI components ("RectTransform", "Image", ...).
void RegisterComponentReaders();

// A root canvas at a sort order, scaled against 1920x1080 and taking pointers.
Object* CreateCanvas(const std::string& name, int sortOrder, Transform* parent = nullptr);
// A rectangle with point anchors at `anchor`, centred pivot, at `pos` with `size`.
RectTransform* CreateRect(const std::string& name, Transform* parent, Vector2 pos, Vector2 size,
                          Vector2 anchor = {0.5f, 0.5f});
// A rectangle stretched over its parent.
RectTransform* CreateStretched(const std::string& name, Transform* parent);
Image* CreateImage(const std::string& name, Transform* parent, Vector2 pos, Vector2 size,
                   Color color = Color::White());
Text* CreateText(const std::string& name, Transform* parent, const std::string& text, int fontSize, Vector2 pos,
                 Vector2 size);
// An image with a button and a centred label child named "Text".
Button* CreateButton(const std::string& name, Transform* parent, const std::string& label, Vector2 pos,
                     Vector2 size);

}  // namespace engine::ui
