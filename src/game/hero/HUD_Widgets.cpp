/*
 * Supplies the small widgets shown over units, reusing parked ones before building more. Builders
 * are registered by path during static initialisation; a GetOne call takes the widget parked
 * longest or instantiates its path under the HUD canvas, and the owner then fills and places it.
 * Recycle switches the widget off and appends it to its pool, and destruction takes its pointer
 * out again. A widget's own active flag is what marks it as in use, so an owner that hides one by
 * that flag can't then recycle it.
 */
#include "game/hero/HUD_Widgets.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "engine/render/Camera.h"
#include "engine/ui/UI.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GlobalCtrl.h"

using engine::Color;
using engine::Image;
using engine::Object;
using engine::RectTransform;
using engine::Vector2;
namespace ui = engine::ui;

// Slot 0 holds full-size bars and slot 1 small ones, matching the m_index each bar is built with.
std::array<std::vector<HUD_Blood*>, 2> HUD_Blood::m_listHUDBlood;
std::vector<HUD_Chest*> HUD_Chest::m_listHUD;
std::vector<HUD_Summon*> HUD_Summon::m_listHUD;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(HUD_Blood::m_listHUDBlood, HUD_Chest::m_listHUD,
                                                 HUD_Summon::m_listHUD);
}  // namespace

// ---- placement ----

void HUDPlace::AtScreen(RectTransform* widget, engine::Vector3 screen) {
    if (!widget) return;
    RectTransform* parent = widget->parentRect();
    Vector2 local;
    // A point behind the camera, a widget with no parent rect and a failed conversion all end at
    // the same far-off position, so the widget stays active but out of view.
    if (screen.z < 0 || !parent || !parent->ScreenToLocal({screen.x, screen.y}, local)) local = {5000, 5000};
    // Anchored at the parent's centre, so the local point is the anchored position. A bar
    // that stays put (parked off screen, a still crowd) is not laid out again.
    if (widget->anchoredPosition() != local) widget->SetAnchoredPosition(local);
}

void HUDPlace::AtWorld(RectTransform* widget, engine::Vector3 world) {
    engine::Camera* cam = CameraCtrl::m_camera;
    // With no camera the negative z takes the behind-camera path, so the widget leaves the view
    // rather than staying at its last place.
    if (!cam) return AtScreen(widget, {0, 0, -1});
    AtScreen(widget, cam->WorldToScreenPoint(world));
}

engine::Slider* HUDBar(const char* name, engine::Transform* parent, Vector2 pos, Vector2 size, Color fill, Image** fillImage) {
    Image* back = ui::CreateImage(name, parent, pos, size, {0.05f, 0.05f, 0.07f, 0.85f});
    back->raycastTarget = false;
    RectTransform* area = ui::CreateStretched("Fill Area", &back->transform());
    // The fill area is 4 units smaller than the back both ways, which leaves the dark frame: a 130
    // by 16 bar has a 126 by 12 fill, and a bar 6 high keeps only 2.
    area->SetSizeDelta({-4, -4});
    RectTransform* fillRect = ui::CreateStretched("Fill", &area->transform());
    Image* img = fillRect->object()->AddComponent<Image>();
    img->color = fill;
    img->raycastTarget = false;
    auto* slider = back->object()->AddComponent<engine::Slider>();
    slider->fillRect = fillRect;
    slider->SetInteractable(false);
    // A new bar starts full, without telling listeners of a change.
    slider->SetValueWithoutNotify(1);
    if (fillImage) *fillImage = img;
    return slider;
}

namespace {
engine::Transform* HudParent(bool second) {
    engine::Canvas* c = second ? GlobalCtrl::m_canvasHUD2.Get() : GlobalCtrl::m_canvasHUD.Get();
    return c ? &c->transform() : nullptr;
}

// A horizontal bar: a dark frame and a fill the slider stretches.
Object* BuildBlood(engine::Transform* parent, bool small) {
    Vector2 size = small ? Vector2{70, 10} : Vector2{130, 16};
    RectTransform* root = ui::CreateRect(small ? "HUDBloodSmall" : "HUDBlood", parent, {}, size);
    auto* b = root->object()->AddComponent<HUD_Blood>();
    b->m_transform = root;
    // Recycle and OnDestroy choose the pool from this index, so it must agree with the slot GetOne
    // reads for this size.
    b->m_index = small ? 1 : 0;
    b->m_slider = HUDBar("Bar", &root->transform(), {}, size, {0.85f, 0.18f, 0.14f, 1}, &b->m_image);
    // The badge sits just left of the bar: at width 130 its centre is -65 - 16 = -81, so its 30
    // units end at -66, one short of the bar's edge.
    Image* badge = ui::CreateImage("Level", &root->transform(), {-size.x / 2 - 16, 0}, {30, 24}, {0.2f, 0.2f, 0.26f, 0.9f});
    badge->raycastTarget = false;
    b->m_partLevel = badge->object();
    b->m_textLevel = ui::CreateText("Text", &badge->transform(), "", 18, {}, {30, 24});
    b->m_textLevel->alignment = engine::TextAnchor::MiddleCenter;
    b->m_textLevel->raycastTarget = false;
    return root->object();
}

Object* BuildChest(engine::Transform* parent) {
    RectTransform* root = ui::CreateRect("HUDChest", parent, {}, {220, 34});
    auto* c = root->object()->AddComponent<HUD_Chest>();
    c->m_transform = root;
    c->m_textName = ui::CreateText("Name", &root->transform(), "", 24, {}, {220, 34});
    c->m_textName->alignment = engine::TextAnchor::MiddleCenter;
    c->m_textName->raycastTarget = false;
    return root->object();
}

Object* BuildSummon(engine::Transform* parent) {
    RectTransform* root = ui::CreateRect("HUDSummon", parent, {}, {110, 22});
    auto* s = root->object()->AddComponent<HUD_Summon>();
    s->m_transform = root;
    s->m_slider = HUDBar("HP", &root->transform(), {0, 4}, {110, 12}, {0.3f, 0.8f, 0.35f, 1}, &s->m_image);
    // The HP bar spans -2 to 10 and this one -9 to -3, so they stay one unit apart inside the
    // 22-high root.
    s->m_sliderTime = HUDBar("Time", &root->transform(), {0, -6}, {110, 6}, {0.9f, 0.8f, 0.3f, 1}, nullptr);
    return root->object();
}

// The paths must match those the GetOne methods pass, since they are the only link between a pool
// and its builder.
const bool kRegistered = [] {
    engine::Templates::RegisterBuilder("HUD/HUDBlood", [](engine::Transform* p) { return BuildBlood(p, false); });
    engine::Templates::RegisterBuilder("HUD/HUDBloodSmall", [](engine::Transform* p) { return BuildBlood(p, true); });
    engine::Templates::RegisterBuilder("HUD/HUDChest", &BuildChest);
    engine::Templates::RegisterBuilder("HUD/HUDSummon", &BuildSummon);
    return true;
}();

// Returns null if the template gives no object or the object lacks a T. A reused widget comes back
// active with whatever its last owner left on it.
template <class T>
T* TakeOrMake(std::vector<T*>& pool, const char* path) {
    if (!pool.empty()) {
        T* w = pool.front();
        pool.erase(pool.begin());
        w->object()->SetActive(true);
        return w;
    }
    Object* obj = engine::Templates::Instantiate(path, HudParent(false));
    return obj ? obj->GetComponent<T>() : nullptr;
}

template <class T>
void Park(T* w, std::vector<T*>& pool) {
    // This reads the widget's own flag, not its parents', so one under a hidden canvas can still
    // be parked.
    if (!w->object()->activeSelf()) return;  // a double recycle never pools twice
    w->object()->SetActive(false);
    pool.push_back(w);
}

// The pools hold plain pointers, so a destroyed widget must leave or a later GetOne would hand it
// out. One destroyed while in use isn't listed, and nothing changes.
template <class T>
void Forget(T* w, std::vector<T*>& pool) {
    pool.erase(std::remove(pool.begin(), pool.end(), w), pool.end());
}

void Reset(RectTransform* r) {
    if (!r) return;
    r->SetAnchoredPosition({});
    r->transform().SetLocalRotation({});
    r->transform().SetLocalScale({1, 1, 1});
}
}  // namespace

// An empty level hides the badge. Only placement and level are reset here: a reused bar keeps its
// last fill and colour until the owner sets them.
HUD_Blood* HUD_Blood::GetOne(bool isSmall, const std::string& strLevel) {
    HUD_Blood* b = TakeOrMake(m_listHUDBlood[isSmall ? 1 : 0], isSmall ? "HUD/HUDBloodSmall" : "HUD/HUDBlood");
    if (!b) return nullptr;
    Reset(b->m_transform);
    if (b->m_partLevel) b->m_partLevel->SetActive(!strLevel.empty());
    if (b->m_textLevel) b->m_textLevel->SetText(strLevel);
    return b;
}
void HUD_Blood::Recycle() { Park(this, m_listHUDBlood[m_index == 1 ? 1 : 0]); }
void HUD_Blood::SetScreenPosition(engine::Vector3 screen) { HUDPlace::AtScreen(m_transform, screen); }
void HUD_Blood::OnDestroy() { Forget(this, m_listHUDBlood[m_index == 1 ? 1 : 0]); }

// No placement is reset here, so a reused label keeps its old name and position until the owner
// changes them.
HUD_Chest* HUD_Chest::GetOne() { return TakeOrMake(m_listHUD, "HUD/HUDChest"); }
void HUD_Chest::Recycle() { Park(this, m_listHUD); }
void HUD_Chest::OnDestroy() { Forget(this, m_listHUD); }

HUD_Summon* HUD_Summon::GetOne(bool showTime) {
    HUD_Summon* s = TakeOrMake(m_listHUD, "HUD/HUDSummon");
    if (!s) return nullptr;
    Reset(s->m_transform);
    // Set on every take, because the pooled widget may last have been used with the other choice.
    if (s->m_sliderTime) s->m_sliderTime->object()->SetActive(showTime);
    return s;
}
void HUD_Summon::Recycle() { Park(this, m_listHUD); }
void HUD_Summon::OnDestroy() { Forget(this, m_listHUD); }
