/*
 * Lends out HP bars from two pools, one per size, and builds a new bar only when its pool has no
 * living one left. GetOne hands over a bar reset to full and placed at the screen origin; the
 * owner then fills and moves it and gives it back through Recycle. After that the owner must drop
 * its pointer, because the same bar may be lent to someone else.
 */
#include "game/hero/HUD_Blood.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/UI.h"
#include "game/core/GlobalCtrl.h"

// Index 0 holds the big bars, 1 the small. Weak handles let a pooled bar that was destroyed read
// as null instead of dangling.
std::vector<engine::Weak<HUD_Blood>> HUD_Blood::m_pool[2];

namespace {
// Bar sizes in canvas pixels (1920x1080 reference): the big bar for bosses and large
// monsters, the small one for the rest.
constexpr engine::Vector2 kSize[2] = {{120, 14}, {80, 10}};

HUD_Blood* Build(bool isSmall) {
    engine::Canvas* canvas = GlobalCtrl::m_canvasHUD.Get();
    engine::Transform* parent = canvas ? &canvas->object()->transform() : nullptr;
    engine::Vector2 size = kSize[isSmall ? 1 : 0];
    engine::RectTransform* root =
        engine::ui::CreateRect(isSmall ? "HUDBloodSmall" : "HUDBlood", parent, {0, 0}, size, {0, 0});
    // With no canvas to hang under, the bar would be lost at the next scene load.
    if (!parent) engine::Object::DontDestroyOnLoad(root->object());
    auto* bar = root->object()->AddComponent<HUD_Blood>();
    bar->m_isSmall = isSmall;
    bar->m_transform = root;
    // A dark frame, then the fill drawn over it from the left.
    engine::ui::CreateImage("Back", &root->transform(), {0, 0}, {size.x + 4, size.y + 4},
                            engine::Color(0.05f, 0.05f, 0.06f, 0.75f));
    engine::Image* fill = engine::ui::CreateImage("Fill", &root->transform(), {0, 0}, size);
    fill->type = engine::Image::Type::Filled;
    fill->fillMethod = engine::Image::FillMethod::Horizontal;
    bar->m_slider = fill;
    bar->m_image = fill;
    engine::Text* level = engine::ui::CreateText("Level", &root->transform(), "", isSmall ? 16 : 20,
                                                 {-size.x * 0.5f - 22, 0}, {40, 24});
    bar->m_textLevel = level;
    return bar;
}
}  // namespace

HUD_Blood* HUD_Blood::GetOne(bool isSmall, const std::string& strLevel) {
    auto& pool = m_pool[isSmall ? 1 : 0];
    HUD_Blood* bar = nullptr;
    while (!pool.empty() && !bar) {
        bar = pool.back().Get();  // a bar whose canvas went with a scene load is gone
        pool.pop_back();
    }
    if (!bar) bar = Build(isSmall);
    bar->object()->SetActive(true);
    bar->m_transform->transform().SetLocalRotation({});
    bar->m_transform->transform().SetLocalScale(engine::Vector3::One());
    bar->SetScreenPosition({0, 0, 0});
    bar->m_slider->fillAmount = 1;
    bar->m_textLevel->object()->SetActive(!strLevel.empty());
    bar->m_textLevel->SetText(strLevel);
    return bar;
}

void HUD_Blood::Recycle() {
    // An inactive bar is already in the pool; pushing it twice would lend one bar to two owners.
    if (!object()->activeSelf()) return;
    object()->SetActive(false);
    m_pool[m_isSmall ? 1 : 0].push_back(this);
}

void HUD_Blood::SetScreenPosition(engine::Vector3 screen) { transform().SetPosition({screen.x, screen.y, 0}); }
