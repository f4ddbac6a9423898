// The screen stack: pushing, closing, fades and the "in a screen" state.
#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Window.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Canvas.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GameHooks.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/UI_Base.h"

using engine::CanvasGroup;
using engine::Object;

// Top of the screen stack. The stack itself is a chain: each screen's UI_Base parent is the screen
// beneath it, so moving this handle to the parent is what pops a screen.
engine::Weak<Object> GlobalCtrl::m_curUI;
// A group sits in at most one of these two lists, because AddToShowUI and AddToHideUI each take it
// out of the other first.
std::vector<engine::Weak<CanvasGroup>> GlobalCtrl::m_listCanvasGroupShow;
std::vector<engine::Weak<CanvasGroup>> GlobalCtrl::m_listCanvasGroupHide;
GlobalUpdateCtrl* GlobalCtrl::m_globalUpdate = nullptr;
engine::Weak<engine::Canvas> GlobalCtrl::m_canvasHUD;
engine::Weak<engine::Canvas> GlobalCtrl::m_canvasHUD2;
engine::Weak<engine::Outline> GlobalCtrl::m_tmpHighlighter;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(GlobalCtrl::m_curUI, GlobalCtrl::m_listCanvasGroupShow,
                                                 GlobalCtrl::m_listCanvasGroupHide, GlobalCtrl::m_globalUpdate,
                                                 GlobalCtrl::m_canvasHUD, GlobalCtrl::m_canvasHUD2,
                                                 GlobalCtrl::m_tmpHighlighter);

// No real stack is this deep; the bound only keeps a damaged chain from looping.
constexpr int kMaxDepth = 256;
// Frame in which the release or press was last taken; the start value of -1 matches no frame, so
// the first one gets through.
long g_escapeTakenFrame = -1;
long g_keyPressTakenFrame = -1;
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshLocals = engine::Statics::Keep(g_escapeTakenFrame, g_keyPressTakenFrame);

// ---- UI_Base ----

void SetRaycaster(Object* ui, bool on) {
    if (auto* r = ui->GetComponent<engine::GraphicRaycaster>()) r->SetEnabled(on);
}

void StartFadeIn(Object* ui) {
    if (auto* g = ui->GetComponent<CanvasGroup>()) GlobalCtrl::AddToShowUI(g);
}

template <class List>
bool Contains(const List& list, const CanvasGroup* g) {
    return std::any_of(list.begin(), list.end(), [g](const auto& w) { return w.Get() == g; });
}

template <class List>
void Remove(List& list, const CanvasGroup* g) {
    list.erase(std::remove_if(list.begin(), list.end(), [g](const auto& w) { return w.Get() == g; }), list.end());
}

// Closes one screen. `inStack` says whether it takes part in the stack (the top, when the
// caller has closed what lay above it); a screen outside the stack only hides itself.
void CloseOne(Object* ui, UI_Base* base, bool inStack) {
    // Both callbacks run while m_curUI still names the old top, so they see the stack as it was
    // before the close.
    base->OnCloseUI();
    SetRaycaster(ui, false);
    base->OnClose();
    if (inStack) {
        Object* parent = base->GetParent();
        UI_Base* parentBase = UI_Base::Of(parent);
        // Nothing or a root beneath means the last real screen is going. m_isOutOfUI then stays
        // set until CheckOutOfUI uses it up.
        if (!parentBase || parentBase->IsRootUI()) {
            GlobalCtrl::m_isInUI = false;
            GlobalCtrl::m_isOutOfUI = true;
        }
        // The parent becomes current before it is activated, so whatever runs on activation
        // already finds it on top. It may be inactive because Push hid it.
        GlobalCtrl::m_curUI.Reset(parent);
        if (parent && !parent->activeSelf()) parent->SetActive(true);
    }
    // With a CanvasGroup the object stays active until UpdateAllCanvasGroup has faded it to 0; its
    // raycaster is already off, so the fading screen takes no clicks. Without one it disappears at
    // once.
    if (auto* g = ui->GetComponent<CanvasGroup>()) GlobalCtrl::AddToHideUI(g);
    else ui->SetActive(false);
    GlobalCtrl::m_forceTimeGoing = false;
    GlobalCtrl::ReleaseHeldControls();
}

// Closes the top screen once; false when the top is a root or nothing.
bool CloseTop() {
    Object* top = GlobalCtrl::m_curUI.Get();
    UI_Base* base = UI_Base::Of(top);
    // The false result also ends the closing loops in ShowUI and HideUI, which could get no
    // further.
    if (!base || base->IsRootUI()) return false;
    CloseOne(top, base, true);
    return true;
}

void Push(Object* ui, UI_Base* base, bool hideParent) {
    if (auto* scaler = ui->GetComponent<engine::CanvasScaler>())
        scaler->matchWidthOrHeight =
            engine::CanvasScaler::MatchForAspect(engine::Window::width(), engine::Window::height());
    Object* cur = GlobalCtrl::m_curUI.Get();
    UI_Base* curBase = UI_Base::Of(cur);
    // The link to the old top has to be set before m_curUI moves on, or the chain below would be
    // lost. Sort orders grow by one per level: over a root of order 0 the first screen gets 1 and
    // the next 2.
    base->SetParent(cur);
    base->SetSortOrder((curBase ? curBase->GetSortOrder() : 0) + 1);
    if (hideParent && cur) cur->SetActive(false);
    GlobalCtrl::m_isInUI = true;
    GlobalCtrl::m_curUI.Reset(ui);
}
}  // namespace

void UI_Base::SetSortOrder(int order) {
    if (auto* canvas = object()->GetComponent<engine::Canvas>()) canvas->SetSortOrder(order);
    m_sortOrder = order;
}

bool UI_Base::IsCurrentUI() const { return GlobalCtrl::m_curUI == object(); }

UI_Base* UI_Base::Of(const Object* obj) { return obj ? obj->GetComponent<UI_Base>() : nullptr; }

// ---- GlobalCtrl ----

UI_Base* GlobalCtrl::GetCurUI() { return UI_Base::Of(m_curUI.Get()); }

// Walks down the parent links from the top; a null screen is never in the stack.
bool GlobalCtrl::IsInStack(const Object* ui) {
    if (!ui) return false;
    Object* o = m_curUI.Get();
    for (int depth = 0; o && depth < kMaxDepth; ++depth) {
        if (o == ui) return true;
        UI_Base* b = UI_Base::Of(o);
        o = b ? b->GetParent() : nullptr;
    }
    return false;
}

Object* GlobalCtrl::InstantiateUI(const std::string& ui, bool hideParent) {
    Object* obj = engine::Templates::Instantiate(ui);
    if (!obj) return nullptr;
    UI_Base* base = UI_Base::Of(obj);
    if (!base) {
        engine::LogError("screen template \"" + ui + "\" has no screen behaviour on its root");
        // The caller still gets the object, but it is neither faded in nor put on the stack.
        return obj;
    }
    SetRaycaster(obj, true);
    StartFadeIn(obj);
    // A root screen is shown without being pushed, so m_curUI and m_isInUI keep their values.
    if (!base->IsRootUI()) Push(obj, base, hideParent);
    CameraCtrl::CheckScreenRect();
    return obj;
}

void GlobalCtrl::ShowUI(Object* ui, bool hideParent) {
    UI_Base* base = UI_Base::Of(ui);
    if (!base) return;
    ui->SetActive(true);
    SetRaycaster(ui, true);
    StartFadeIn(ui);
    // Pushing the screen that is already current would make it its own parent and turn the chain
    // into a loop.
    if (!base->IsRootUI() && m_curUI.Get() != ui) {
        if (IsInStack(ui)) {
            // Already lower in the stack: the screens above it close, which makes it current.
            for (int n = 0; m_curUI.Get() != ui && n < kMaxDepth; ++n)
                if (!CloseTop()) break;
        } else {
            Push(ui, base, hideParent);
        }
    }
    CameraCtrl::CheckScreenRect();
}

// With a root, A, B and C stacked in that order, HideUI(A) closes C, then B, then A. The root ends
// up current and m_isInUI is false.
void GlobalCtrl::HideUI(Object* ui) {
    UI_Base* base = UI_Base::Of(ui);
    if (!base) return;
    if (base->IsRootUI()) {
        engine::LogWarning("a root screen is never closed through the stack: " + ui->name());
        return;
    }
    if (!IsInStack(ui)) {
        // Outside the stack m_curUI and the in-screen flags stay untouched, but m_forceTimeGoing
        // and the held controls are still reset.
        CloseOne(ui, base, false);
        return;
    }
    // Whatever lies above it closes too, so the stack stays a stack.
    for (int n = 0; m_curUI.Get() != ui && n < kMaxDepth; ++n)
        if (!CloseTop()) break;
    CloseOne(ui, base, true);
}

// The top is read afresh on each pass because HideUI moves m_curUI down; a screen without a parent
// ends the loop.
void GlobalCtrl::HideAllUI() {
    for (int n = 0; n < kMaxDepth; ++n) {
        UI_Base* cur = GetCurUI();
        if (!cur || !cur->GetParent()) return;
        HideUI(cur->object());
    }
}

void GlobalCtrl::AddToShowUI(CanvasGroup* group) {
    if (!group) return;
    // A group still fading out must leave that list first, or both fades would pull at its alpha
    // and the hide could deactivate it.
    Remove(m_listCanvasGroupHide, group);
    // A fade-in under way keeps its progress; only a newly added group starts again from 0.
    if (Contains(m_listCanvasGroupShow, group)) return;
    group->alpha = 0;
    m_listCanvasGroupShow.emplace_back(group);
}

void GlobalCtrl::AddToHideUI(CanvasGroup* group) {
    if (!group) return;
    Remove(m_listCanvasGroupShow, group);
    if (Contains(m_listCanvasGroupHide, group)) return;
    // Alpha is left alone here, so a half-shown screen fades out from where it stands.
    m_listCanvasGroupHide.emplace_back(group);
}

void GlobalCtrl::UpdateAllCanvasGroup() {
    // Unscaled time lets screens fade while game time is stopped. The rate is 5 a second, so a
    // full fade takes 0.2 s: a frame of 0.02 s moves alpha by 0.1.
    const float step = 5 * engine::Time::unscaledDeltaTime;
    // Going backwards keeps the indices still to visit valid when an entry is erased.
    for (size_t i = m_listCanvasGroupShow.size(); i-- > 0;) {
        CanvasGroup* g = m_listCanvasGroupShow[i].Get();
        if (!g) {
            m_listCanvasGroupShow.erase(m_listCanvasGroupShow.begin() + (long)i);
            continue;
        }
        g->alpha = std::min(1.0f, g->alpha + step);
        if (g->alpha >= 1) m_listCanvasGroupShow.erase(m_listCanvasGroupShow.begin() + (long)i);
    }
    for (size_t i = m_listCanvasGroupHide.size(); i-- > 0;) {
        CanvasGroup* g = m_listCanvasGroupHide[i].Get();
        if (!g) {
            m_listCanvasGroupHide.erase(m_listCanvasGroupHide.begin() + (long)i);
            continue;
        }
        g->alpha = std::max(0.0f, g->alpha - step);
        if (g->alpha <= 0) {
            // The entry goes before the object is deactivated, so anything that runs on
            // deactivation finds the list already without it. The pointer g was fetched earlier
            // and does not depend on the entry.
            m_listCanvasGroupHide.erase(m_listCanvasGroupHide.begin() + (long)i);
            g->object()->SetActive(false);
        }
    }
}

// True while a screen is open and for one further call after the last one closes. That call clears
// m_isOutOfUI, so asking has a side effect: a second caller then gets false.
bool GlobalCtrl::CheckOutOfUI() {
    if (m_isInUI) return true;
    if (m_isOutOfUI) {
        m_isOutOfUI = false;
        return true;
    }
    return false;
}

// One release of Escape serves one caller per frame, so a single press cannot close two screens.
// The frame is stamped only when a release is really taken.
bool GlobalCtrl::TakeEscapeRelease() {
    if (!engine::Input::GetKeyUp(engine::Key::Escape)) return false;
    if (g_escapeTakenFrame == engine::Time::frameCount) return false;
    g_escapeTakenFrame = engine::Time::frameCount;
    return true;
}

// The stamp is shared by all callers whatever keys they ask for: once one press is taken, a
// request for another key in the same frame also fails.
bool GlobalCtrl::TakeKeyPress(std::initializer_list<int> keys) {
    if (g_keyPressTakenFrame == engine::Time::frameCount) return false;
    for (int key : keys)
        if (engine::Input::GetKeyDown(key)) {
            g_keyPressTakenFrame = engine::Time::frameCount;
            return true;
        }
    return false;
}

// CloseOne calls this for each screen it closes, so the hide hook may run several times in one
// HideUI.
void GlobalCtrl::ReleaseHeldControls() {
    CameraCtrl::m_moving = false;
    CameraCtrl::m_rotating = false;
    GameHooks::Run(GameHooks::Get().hide);
}
