// Centre tips, the game log and the canvases made with them at start-up.
#include <algorithm>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/core/Utf8.h"
#include "engine/resources/Templates.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/FPSCtrl.h"
#include "game/core/UIFXDisplayCtrl.h"
#include "game/core/UI_TipsCenterRowUI.h"
#include "game/player/GameLog.h"
#include "game/player/Player.h"

using engine::Object;

std::deque<std::string> GlobalCtrl::m_listCenterTipsWaiting;
std::vector<std::string> GlobalCtrl::m_listErrorTips;

engine::Weak<Object> UI_TipsCenterRowUI::m_canvasTransform;
std::deque<UI_TipsCenterRowUI*> UI_TipsCenterRowUI::m_listRowPool;
std::vector<UI_TipsCenterRowUI*> UI_TipsCenterRowUI::m_listShowRow;
// A second name for GlobalCtrl's deque, so both classes work on one queue of waiting tips.
std::deque<std::string>& UI_TipsCenterRowUI::m_queueWaiting = GlobalCtrl::m_listCenterTipsWaiting;
float UI_TipsCenterRowUI::m_interval = 0;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(GlobalCtrl::m_listCenterTipsWaiting, GlobalCtrl::m_listErrorTips,
                                                 UI_TipsCenterRowUI::m_canvasTransform,
                                                 UI_TipsCenterRowUI::m_listRowPool, UI_TipsCenterRowUI::m_listShowRow,
                                                 UI_TipsCenterRowUI::m_queueWaiting, UI_TipsCenterRowUI::m_interval);

// Most entries kept in the player's log; AddToLog drops the oldest beyond this.
constexpr size_t kMaxLog = 100;
constexpr size_t kMaxErrorTips = 10;  // enough to name the fault; a repeating one stays bounded

// Tips asked for off the main thread wait here until the main thread takes them.
const std::thread::id g_mainThread = std::this_thread::get_id();
// Guards g_offThreadTips, whose entries hold a text and its addToLog flag.
std::mutex g_offThreadMutex;
std::vector<std::pair<std::string, bool>> g_offThreadTips;
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshLocals = engine::Statics::Keep(g_offThreadTips);

void TakeOffThreadTips() {
    // The lock covers only the swap, so other threads can add tips while these are logged and
    // queued. A tip added meanwhile waits for the next call.
    std::vector<std::pair<std::string, bool>> tips;
    {
        std::lock_guard<std::mutex> lock(g_offThreadMutex);
        tips.swap(g_offThreadTips);
    }
    for (auto& [str, addToLog] : tips) GlobalCtrl::ShowCenterTips(str, 2, addToLog);
}

// Initialising this constant runs the registrations at program start. InitCenterTips and GetOne
// later look the templates up under exactly these names.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_TipsCenterRowUI", [] { return std::make_unique<UI_TipsCenterRowUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/TipsCenterRow", &UI_TipsCenterRowUI::Create);
    engine::Templates::RegisterBuilder("UIPrefab/TipsCanvas", [](engine::Transform* parent) {
        // Above every screen and overlay; it takes no pointers.
        Object* o = Object::Create("TipsCanvas", parent);
        o->AddComponent<engine::RectTransform>();
        auto* scaler = o->AddComponent<engine::CanvasScaler>();
        scaler->matchWidthOrHeight = 1;
        o->AddComponent<engine::Canvas>()->SetSortOrder(900);
        return o;
    });
    return true;
}();

// A template that another part of the game provides (the HUD canvases), or a plain canvas
// in its place until it exists.
Object* HudCanvas(const char* path, const char* name, int sortOrder) {
    if (engine::Templates::Exists(path)) return engine::Templates::Instantiate(path);
    Object* o = Object::Create(name);
    o->AddComponent<engine::RectTransform>();
    o->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 1;
    o->AddComponent<engine::Canvas>()->SetSortOrder(sortOrder);
    return o;
}
}  // namespace

// ---- rows ----

Object* UI_TipsCenterRowUI::Create(engine::Transform* parent) {
    using namespace engine;
    // The root stays put and carries the fade, while the Move child carries the slide and the
    // scaling; Show animates the two separately.
    RectTransform* root = ui::CreateRect("TipsCenterRow", parent, {0, 120}, {1200, 64});
    root->object()->AddComponent<CanvasGroup>();
    RectTransform* move = ui::CreateRect("Move", &root->transform(), {0, 0}, {1200, 64});
    Image* back = ui::CreateImage("Back", &move->transform(), {0, 0}, {900, 60}, Color(0.05f, 0.05f, 0.08f, 0.72f));
    back->raycastTarget = false;
    Text* text = ui::CreateText("Text", &move->transform(), "", 34, {0, 0}, {1160, 60});
    text->raycastTarget = false;
    text->color = Color(1, 0.96f, 0.86f, 1);
    text->horizontalOverflow = HorizontalOverflow::Overflow;
    auto* row = root->object()->AddComponent<UI_TipsCenterRowUI>();
    row->m_transformMove = &move->transform();
    row->m_textTips = text;
    row->m_canvasGroup = root->object()->GetComponent<CanvasGroup>();
    return root->object();
}

UI_TipsCenterRowUI* UI_TipsCenterRowUI::GetOne(const std::string& str, float duration) {
    UI_TipsCenterRowUI* row = nullptr;
    while (!m_listRowPool.empty() && !row) {
        row = m_listRowPool.front();
        m_listRowPool.pop_front();
    }
    if (row) {
        row->object()->SetActive(true);
    } else {
        // There is no canvas until InitCenterTips has run, so a new row cannot be made before that
        // and the caller gets null.
        Object* canvas = m_canvasTransform.Get();
        if (!canvas) return nullptr;
        Object* o = engine::Templates::Instantiate("UIPrefab/TipsCenterRow", &canvas->transform());
        row = o ? o->GetComponent<UI_TipsCenterRowUI>() : nullptr;
        if (!row) return nullptr;
    }
    row->Show(str, duration);
    return row;
}

void UI_TipsCenterRowUI::Show(const std::string& str, float /*duration*/) {
    m_textTips->SetText(str);
    // Every row runs for kShowSeconds; the duration passed in has no effect.
    m_leftTime = kShowSeconds;
    object()->SetActive(true);
    // ShowCenterTips searches this list for texts already on screen; Recycle takes the row out
    // again.
    m_listShowRow.push_back(this);
    m_canvasGroup->alpha = 1;
    // A pooled row may still have tweens from its last showing. They are ended before position and
    // scale are reset, or they would pull against the new ones.
    engine::Tweens::KillTarget(object());
    engine::Tweens::KillTarget(m_transformMove->object());
    m_transformMove->SetLocalPosition({0, 0, 0});
    m_transformMove->SetLocalScale({0, 0, 0});
    engine::Tweens::MoveLocalY(*m_transformMove, 100, kShowSeconds);
    engine::Tweens::Scale(*m_transformMove, {1, 1, 1}, 0.3f);
    engine::Tweens::Fade(*m_canvasGroup, 0.8f, kShowSeconds);
}

void UI_TipsCenterRowUI::Recycle() {
    object()->SetActive(false);
    // From here GetOne may hand the row out again. Its text and tweens are left as they are, since
    // Show sets both anew.
    m_listRowPool.push_back(this);
    m_listShowRow.erase(std::remove(m_listShowRow.begin(), m_listShowRow.end(), this), m_listShowRow.end());
}

void UI_TipsCenterRowUI::Update() {
    // Unscaled time, so tips also run out while game time is stopped or slowed.
    m_leftTime -= engine::Time::unscaledDeltaTime;
    if (m_leftTime <= 0) Recycle();
}

void UI_TipsCenterRowUI::OnDestroy() {
    // A destroyed row may be in either list, and both hold raw pointers, so it is taken out of
    // both.
    m_listRowPool.erase(std::remove(m_listRowPool.begin(), m_listRowPool.end(), this), m_listRowPool.end());
    m_listShowRow.erase(std::remove(m_listShowRow.begin(), m_listShowRow.end(), this), m_listShowRow.end());
}

// ---- GlobalCtrl ----

void GlobalCtrl::InitCenterTips() {
    if (UI_TipsCenterRowUI::m_canvasTransform) return;  // made once
    Object* tips = engine::Templates::Instantiate("UIPrefab/TipsCanvas");
    if (!tips) return;
    Object::DontDestroyOnLoad(tips);
    UI_TipsCenterRowUI::m_canvasTransform.Reset(tips);

    // The two extras on this canvas are optional: if a template gives nothing, its part is skipped
    // and the set-up goes on.
    if (Object* fx = engine::Templates::Instantiate("UIPrefab/UIFXImage", &tips->transform())) {
        UIFXDisplayCtrl::m_imageUIFX.Reset(fx->GetComponent<engine::RawImage>());
        if (auto* img = UIFXDisplayCtrl::m_imageUIFX.Get()) img->SetEnabled(false);
    }
    if (Object* fps = engine::Templates::Instantiate("UIPrefab/TipsFPS", &tips->transform())) {
        FPSCtrl::m_instance = fps->GetComponent<FPSCtrl>();
        FPSCtrl::SetShow(false);
    }
    // Sort orders 5 and 6 count only when HudCanvas makes a plain canvas itself; both lie below
    // the tips canvas at 900.
    Object* hud = HudCanvas("HUD/HUDCanvas", "HUDCanvas", 5);
    Object::DontDestroyOnLoad(hud);
    m_canvasHUD.Reset(hud ? hud->GetComponent<engine::Canvas>() : nullptr);
    Object* hud2 = HudCanvas("HUD/HUDCanvas2", "HUDCanvas2", 6);
    Object::DontDestroyOnLoad(hud2);
    m_canvasHUD2.Reset(hud2 ? hud2->GetComponent<engine::Canvas>() : nullptr);
}

void GlobalCtrl::ShowCenterTips(const std::string& text, float /*duration*/, bool addToLog) {
    // Tips quote names and ids from saves and mods, which may be damaged: shown and logged
    // (the game log is saved) as valid text, never as raw bytes.
    const std::string str = engine::SanitizeUtf8(text);
    // The log, the error list and the row lists have no lock, so another thread only leaves its
    // tip here for UpdateCenterTips to pick up.
    if (std::this_thread::get_id() != g_mainThread) {
        std::lock_guard<std::mutex> lock(g_offThreadMutex);
        g_offThreadTips.emplace_back(str, addToLog);
        return;
    }
    // Logged ahead of the duplicate test, so a tip repeated while it is on screen still gets a log
    // entry each time.
    if (addToLog) AddToLog(str);
    // Tips that contain this word are also kept, up to the first ten; later ones are still shown.
    if (str.find("错误") != std::string::npos && m_listErrorTips.size() < kMaxErrorTips) m_listErrorTips.push_back(str);
    // Only rows on screen are compared; the same text may stand twice in the waiting queue.
    for (UI_TipsCenterRowUI* row : UI_TipsCenterRowUI::m_listShowRow)
        if (row->m_textTips && row->m_textTips->text() == str) return;
    m_listCenterTipsWaiting.push_back(str);
}

void GlobalCtrl::UpdateCenterTips() {
    // Comes first, so that a tip from another thread can be shown in this same call.
    TakeOffThreadTips();
    float& interval = UI_TipsCenterRowUI::m_interval;
    // Shows at most one tip per call and then waits a second: three tips queued together appear
    // about one second apart.
    if (interval > 0) {
        interval -= engine::Time::unscaledDeltaTime;
    } else if (!m_listCenterTipsWaiting.empty()) {
        std::string str = std::move(m_listCenterTipsWaiting.front());
        m_listCenterTipsWaiting.pop_front();
        UI_TipsCenterRowUI::GetOne(str, UI_TipsCenterRowUI::kShowSeconds);
        interval = 1;
    }
}

void GlobalCtrl::AddToLog(const std::string& str) {
    GameLog* log = GameLog::GetOne();
    // All three fields are set because a reused entry still holds its old contents.
    log->m_day = Player::m_day;
    log->m_date = Player::GetCurrentDate();
    log->m_description = str;
    Player::m_listLog.push_back(log);
    // The 101st entry pushes out the oldest, which goes back to the pool before its pointer is
    // erased.
    if (Player::m_listLog.size() > kMaxLog) {
        Player::m_listLog.front()->Recycle();
        Player::m_listLog.erase(Player::m_listLog.begin());
    }
}

std::string GlobalCtrl::EscapeRichText(const std::string& str) {
    // Full-width brackets look alike and are never read as a tag.
    std::string out;
    out.reserve(str.size());
    // Going byte by byte works for UTF-8, where the bytes of longer characters are 0x80 or above
    // and so never equal either bracket. Each replaced bracket grows from one byte to three.
    for (char c : str) {
        if (c == '<') out += "\xEF\xBC\x9C";       // U+FF1C
        else if (c == '>') out += "\xEF\xBC\x9E";  // U+FF1E
        else out += c;
    }
    return out;
}
