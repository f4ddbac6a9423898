/*
 * Builds one speaker's side of a dialogue box and types lines into its label over several frames.
 * A screen makes its click layer and sides once, then hands each line to Typing::Play, which types
 * the first frame's share itself and leaves the rest to a routine on that screen. Finish is the
 * one place the callback runs, whether the line ended in Play or in Run, so a screen puts whatever
 * follows a line there.
 */
#include "game/screens/talk/TalkLayout.h"

#include "engine/input/Input.h"
#include "game/core/GlobalCtrl.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/travel/TravelLayout.h"

namespace talk {

using namespace engine;

namespace {
const Color kBox{0.06f, 0.05f, 0.11f, 0.93f};
const Color kNamePlate{0.22f, 0.14f, 0.30f, 0.97f};
constexpr float kBoxY = -345, kBoxW = 1640, kBoxH = 290;
}  // namespace

Side MakeSide(const std::string& name, Transform* parent, bool hero, const std::function<void()>& press) {
    Side s;
    s.part = ui::CreateStretched(name, parent)->object();
    Transform* pt = &s.part->transform();
    const float dir = hero ? 1 : -1;
    // The portrait stands above the box's outer corner, in a frame of its own.
    Vector2 frameSize = hero ? Vector2{312, 362} : Vector2{312, 312};
    // The lower edge lies at -206 for either frame height, 6 under the box's top edge at -200; the
    // hero's centre is -345 + 145 + 181 - 6 = -25.
    Image* frame = menus::MakePanel("PortraitFrame", pt, {dir * 640, kBoxY + kBoxH / 2 + frameSize.y / 2 - 6},
                                    frameSize, Color(0.12f, 0.1f, 0.18f, 0.95f));
    frame->raycastTarget = false;
    s.portrait = travel::MakePortrait(&frame->transform(), {0, 0}, 300);
    if (hero) s.portrait->rectTransform()->SetSizeDelta({300, 350});
    s.portrait->preserveAspect = true;

    Image* box = menus::MakePanel("PartDialog", pt, {0, kBoxY}, {kBoxW, kBoxH}, kBox);
    auto* button = box->object()->AddComponent<Button>();
    button->targetGraphic = box;
    button->onClick.AddListener(press);
    Transform* bt = &box->transform();
    Image* plate = menus::MakePanel("NamePlate", bt, {dir * 560, kBoxH / 2}, {380, 66}, kNamePlate);
    plate->raycastTarget = false;
    s.name = menus::MakeText("TextName", &plate->transform(), "", 34, {0, 0}, {360, 60}, TextAnchor::MiddleCenter,
                             menus::kGold);
    s.dialog = menus::MakeText("TextDialog", bt, "", 38, {0, -4}, {kBoxW - 110, kBoxH - 100}, TextAnchor::UpperLeft);
    s.dialog->lineSpacing = 1.15f;
    // Centred at 820 - 300 = 520 and 520 wide, the hint starts at x 260; the pad mark below,
    // centred at 230 and 40 wide, ends at 250.
    s.tips = menus::MakeText("TextTips", bt, "", 26, {kBoxW / 2 - 300, -kBoxH / 2 + 30}, {520, 40},
                             TextAnchor::MiddleRight, menus::kMuted);
    s.tips->object()->SetActive(false);  // shown once a line is complete
    // The pad's A beside the hint, shown with the pad option.
    Image* pad = ui::CreateImage("PartXBox", bt, {kBoxW / 2 - 590, -kBoxH / 2 + 30}, {40, 40},
                                 Color(0.25f, 0.62f, 0.3f, 1));
    pad->raycastTarget = false;
    menus::MakeText("Text", &pad->transform(), "A", 26, {0, 0}, {40, 40}, TextAnchor::MiddleCenter);
    s.xbox = pad->object();
    s.xbox->SetActive(false);
    return s;
}

void MakeClickLayer(Transform* parent, const std::function<void()>& press) {
    auto* layer = ui::CreateStretched("ClickLayer", parent)->object()->AddComponent<Image>();
    layer->color = Color(0, 0, 0, 0);
    auto* button = layer->object()->AddComponent<Button>();
    button->onClick.AddListener(press);
}

void SetSpeaker(Side& side, const std::string& spritePath, const std::string& name) {
    travel::SetPortrait(side.portrait, spritePath, name);
    side.name->SetText(name);
}

std::string ClickHint() { return GlobalCtrl::Lang3("点击方框继续...", "點擊方框繼續...", "Click the frame to continue..."); }

bool TakeAdvanceKey(const UI_Base* screen) {
    // The screen is tested first, so a screen that is not current leaves the key press for another
    // to take.
    return screen->IsCurrentUI() && GlobalCtrl::TakeKeyPress({Key::Space, Key::Return, Key::KeypadEnter});
}

// ---------------------------------------------------------------------------------------

void Typing::Play(Behaviour& owner, Text* label, std::string line, std::function<void()> done) {
    // A line still being typed is dropped and its callback never runs; the new one replaces it.
    Stop(owner);
    m_label = label;
    m_done = std::move(done);
    m_playing = true;
    m_line.Start(std::move(line), TypedLine::TwoPerFrame((int)GlobalCtrl::m_language));
    bool more = m_line.Frame();
    m_label->SetText(m_line.Shown());
    // A line that fits in one frame finishes here, so `done` can run before Play returns and
    // callers must set what it reads beforehand.
    if (more) m_routine = owner.StartRoutine(Run());
    else Finish();
}

void Typing::ShowAll() {
    // m_playing stays set, so until the routine's next step IsComplete and IsPlaying are both
    // true.
    if (!m_playing) return;
    m_line.Finish();
    if (m_label) m_label->SetText(m_line.Shown());
}

void Typing::Stop(Behaviour& owner) {
    owner.StopRoutine(m_routine);
    m_routine = {};
    m_playing = false;
}

Routine Typing::Run() {
    for (;;) {
        co_await NextFrame{};
        bool more = m_line.Frame();
        if (m_label) m_label->SetText(m_line.Shown());
        if (!more) break;
    }
    // Cleared before Finish, because `done` may call Play: clearing it afterwards would lose the
    // new line's handle.
    m_routine = {};
    Finish();
}

void Typing::Finish() {
    m_playing = false;
    if (m_done) {
        // Moved to a local first, so a callback that calls Play can set a new m_done without
        // destroying the function that is running.
        auto done = std::move(m_done);
        m_done = nullptr;
        done();
    }
}

}  // namespace talk
