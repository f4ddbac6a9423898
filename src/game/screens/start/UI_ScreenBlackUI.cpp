/*
 * Plays a black overlay over the game, mainly for the story. OpenUI stores the request in static
 * fields, builds the single overlay when there is none and calls Play, which starts the coroutine
 * for the chosen mode; the combined mode hands over to FadeOut after its hold. The fades change
 * the image's alpha once a frame and end the story event when they finish, unless the request
 * released it at the start. Typed text runs as its own coroutine beside the hold, and a generation
 * counter shared with FadeOut stops it.
 */
#include "game/screens/start/UI_ScreenBlackUI.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/Window.h"
#include "engine/ui/UI.h"
#include "game/story/GameEvent.h"

using engine::NextFrame;

int UI_ScreenBlackUI::m_openMode = 0;
float UI_ScreenBlackUI::m_changeDuration = 0;
float UI_ScreenBlackUI::m_blackDuration = 0;
bool UI_ScreenBlackUI::m_isShowText = false;
int UI_ScreenBlackUI::m_showTextMode = 0;
std::string UI_ScreenBlackUI::m_showText;
bool UI_ScreenBlackUI::m_unstop = false;
UI_ScreenBlackUI* UI_ScreenBlackUI::m_screenBlackUI = nullptr;
std::string UI_ScreenBlackUI::m_curShowText;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_ScreenBlackUI::m_openMode, UI_ScreenBlackUI::m_changeDuration,
                                                 UI_ScreenBlackUI::m_blackDuration, UI_ScreenBlackUI::m_isShowText,
                                                 UI_ScreenBlackUI::m_showTextMode, UI_ScreenBlackUI::m_showText,
                                                 UI_ScreenBlackUI::m_unstop, UI_ScreenBlackUI::m_screenBlackUI,
                                                 UI_ScreenBlackUI::m_curShowText);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_ScreenBlackUI", [] { return std::make_unique<UI_ScreenBlackUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/ScreenBlackUI", &UI_ScreenBlackUI::Create);
    return true;
}();

// Reads the length of a UTF-8 sequence off its first byte: 0xE4 gives 3, plain ASCII gives 1. A
// stray continuation byte (0x80 to 0xBF) also gives 1, so typing still moves forward.
size_t CodePointLength(unsigned char c) {
    if (c >= 0xF0) return 4;
    if (c >= 0xE0) return 3;
    if (c >= 0xC0) return 2;
    return 1;
}
}  // namespace

engine::Object* UI_ScreenBlackUI::Create(engine::Transform* parent) {
    using namespace engine;
    // Over the screens and the HUD, under the tips.
    Object* o = ui::CreateCanvas("ScreenBlackUI", 800, parent);
    RectTransform* black = ui::CreateStretched("ImageBlack", &o->transform());
    auto* img = black->object()->AddComponent<Image>();
    img->color = Color(0, 0, 0, 0);
    Text* text = ui::CreateText("Text", &o->transform(), "", 40, {0, 0}, {1500, 700});
    text->color = Color::White();
    text->raycastTarget = false;
    auto* s = o->AddComponent<UI_ScreenBlackUI>();
    s->m_imageBlack = img;
    s->m_text = text;
    return o;
}

void UI_ScreenBlackUI::OpenUI(int openMode, float changeDuration, float blackDuration, bool isShowText,
                              int showTextMode, const std::string& showText, bool unstop) {
    m_openMode = openMode;
    m_changeDuration = changeDuration;
    m_blackDuration = blackDuration;
    m_isShowText = isShowText;
    m_showTextMode = showTextMode;
    m_showText = showText;
    m_unstop = unstop;
    // The overlay is kept across scene loads and reused; a new one is built only when OnDestroy
    // has cleared the pointer or none was made yet.
    if (!m_screenBlackUI) {
        engine::Object* o = engine::Templates::Instantiate("UIPrefab/ScreenBlackUI");
        if (!o) {
            // Without the overlay the story must not wait for it.
            GameEvent::EndExecuting();
            return;
        }
        engine::Object::DontDestroyOnLoad(o);
        if (auto* scaler = o->GetComponent<engine::CanvasScaler>())
            scaler->matchWidthOrHeight =
                engine::CanvasScaler::MatchForAspect(engine::Window::width(), engine::Window::height());
        m_screenBlackUI = o->GetComponent<UI_ScreenBlackUI>();
    }
    m_screenBlackUI->Play();
}

void UI_ScreenBlackUI::Play() {
    if (m_text) m_text->SetText("");
    // A request that does not wait frees the story here; the fades test the same flag at their
    // end, so they do not end the event a second time.
    if (m_unstop) GameEvent::EndExecuting();
    // FadeOut leaves the object inactive, so it is switched on again before a new fade starts.
    object()->SetActive(true);
    switch (m_openMode) {
        case 0: StartRoutine(FadeIn()); break;
        case 1: StartRoutine(FadeOut()); break;
        case 2: StartRoutine(FadeInOut()); break;
        default: break;
    }
}

// The alpha change per frame, taken once when a fade starts: 0.5 s at 1/60 s a frame gives 1/30,
// so about 30 steps. A duration of 0.01 s or less gives 1, the whole change in one step.
float UI_ScreenBlackUI::AlphaStep() const {
    if (m_changeDuration <= 0.01f) return 1;
    // The very first frame of a run has no frame time yet; a zero step would never end.
    float dt = engine::Time::unscaledDeltaTime > 0 ? engine::Time::unscaledDeltaTime : 1.0f / 60;
    return dt / m_changeDuration;
}

void UI_ScreenBlackUI::SetAlpha(float alpha) {
    if (m_imageBlack) m_imageBlack->color = engine::Color(0, 0, 0, std::clamp(alpha, 0.0f, 1.0f));
}

void UI_ScreenBlackUI::ShowText() {
    if (!m_isShowText || !m_text) return;
    if (m_showTextMode == 0) m_text->SetText(m_showText);
    else StartRoutine(Typing(m_typingGeneration));
}

engine::Routine UI_ScreenBlackUI::FadeIn() {
    const float step = AlphaStep();
    float alpha = 0;
    while (alpha < 1) {
        alpha += step;
        SetAlpha(alpha);
        co_await NextFrame{};
    }
    ShowText();
    if (!m_unstop) GameEvent::EndExecuting();
}

engine::Routine UI_ScreenBlackUI::FadeOut() {
    const float step = AlphaStep();
    co_await NextFrame{};
    // A new generation makes a running Typing loop stop at its next check, so it cannot write over
    // the text cleared here.
    ++m_typingGeneration;
    if (m_text) m_text->SetText("");
    float alpha = 1;
    SetAlpha(alpha);
    while (alpha > 0) {
        alpha -= step;
        SetAlpha(alpha);
        co_await NextFrame{};
    }
    object()->SetActive(false);
    if (!m_unstop) GameEvent::EndExecuting();
}

engine::Routine UI_ScreenBlackUI::FadeInOut() {
    const float step = AlphaStep();
    float alpha = 0;
    while (alpha < 1) {
        alpha += step;
        SetAlpha(alpha);
        co_await NextFrame{};
    }
    ShowText();
    // The hold begins together with the typing, so a long text uses up part of it; whatever is
    // still untyped when FadeOut takes over is dropped.
    co_await engine::WaitRealSeconds{m_blackDuration};
    StartRoutine(FadeOut());
}

// Returns 0 only at the end of the text. "<color=red>Hi</color>" comes back as one piece of 21
// bytes, so a half-open tag is never shown; a code point cut off at the end is clamped to the
// bytes left.
size_t UI_ScreenBlackUI::NextTypingPiece(const std::string& text, size_t at) {
    if (at >= text.size()) return 0;
    if (text[at] == '<' && at + 1 < text.size() && text[at + 1] == 'c') {
        // A colour span shows whole: up to the first "r>" (the end of its closing tag).
        size_t close = text.find("r>", at + 2);
        return close == std::string::npos ? text.size() - at : close + 2 - at;
    }
    return std::min(CodePointLength((unsigned char)text[at]), text.size() - at);
}

engine::Routine UI_ScreenBlackUI::Typing(unsigned generation) {
    m_curShowText.clear();
    // A local copy, because another OpenUI may replace the static text while this loop is
    // suspended between frames.
    const std::string text = m_showText;
    size_t at = 0;
    while (at < text.size() && generation == m_typingGeneration) {
        size_t n = NextTypingPiece(text, at);
        m_curShowText.append(text, at, n);
        at += n;
        if (m_text) m_text->SetText(m_curShowText);
        co_await NextFrame{};
    }
}

void UI_ScreenBlackUI::OnDestroy() {
    if (m_screenBlackUI == this) m_screenBlackUI = nullptr;
}

void GameEvent::ExecuteScreenBlack() {
    // The flag stays set: the overlay ends the event when it has faded back.
    UI_ScreenBlackUI::OpenUI(2, 0.5f, m_valueFloat, true, 1, m_info.GetStr(), false);
}
