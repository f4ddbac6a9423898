#pragma once
// What the record screens share: the framed page with its title and close button, a
// scrolling list whose rows or boxes are made on demand and kept, and the list height rule
// (set only when it changes, then back to the top).
#include <string>
#include <vector>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/UI.h"
#include "game/core/UI_Base.h"
#include "game/core/UI_Widgets.h"

namespace records {

inline const engine::Color kRowBack{0.14f, 0.13f, 0.2f, 0.92f};
inline const engine::Color kWhite{1, 1, 1, 1};
inline const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
inline const engine::Color kGreen{0, 1, 0, 1};

// The page of a record screen: a dimmed backdrop, a framed panel, its title at the top and
// a close button at the top right.
struct Page {
    engine::Image* panel = nullptr;
    engine::Transform* body = nullptr;  // the panel's transform, for the screen's widgets
    engine::Text* title = nullptr;
    UI_MyButton* close = nullptr;
};
Page MakePage(engine::Transform* root, engine::Vector2 size);

// A scrolling list at `pos` of the panel, `size` in canvas units; the content hangs from
// the top of the viewport.
struct List {
    engine::ScrollRect* scroll = nullptr;
    engine::RectTransform* content = nullptr;
};
List MakeList(engine::Transform* parent, engine::Vector2 pos, engine::Vector2 size);
// The content height becomes `height`; when it changed, the list is back at its top.
void SetHeight(const List& list, float height);
// An item (row or box) of the content with its top-left at `offset` from the content's
// top-left, `size` in canvas units; it carries a button when `pressable`.
engine::Image* MakeItem(const List& list, const std::string& name, engine::Vector2 offset, engine::Vector2 size,
                        bool pressable);

// The first `n` of `items` shown and the rest hidden, making missing ones with `make(index)`.
template <class T, class Make>
void ShowItems(std::vector<T*>& items, int n, Make make) {
    while ((int)items.size() < n) items.push_back(make((int)items.size()));
    for (int k = 0; k < (int)items.size(); ++k) items[k]->object()->SetActive(k < n);
}

// The opener of a record screen: shows the kept instance (or makes it from "UIPrefab/" +
// name, hiding the screen below); a kept one fills itself again with `refresh`, a new one
// fills itself when it starts.
template <class T>
T* Open(T*& instance, const std::string& name, void (T::*refresh)()) {
    const bool existed = instance != nullptr;
    T* ui = UI_Base::Open(instance, name, true);
    if (ui && existed) (ui->*refresh)();
    return ui;
}

// The number of rows `count` items fill at `perRow` to a row.
inline int RowsOf(int count, int perRow) { return count / perRow + (count % perRow != 0 ? 1 : 0); }

}  // namespace records
