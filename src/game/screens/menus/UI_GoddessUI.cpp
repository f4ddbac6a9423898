/*
 * Plays the goddess scene, which opens a new run (m_openType 0) or receives a fallen hero
 * (m_openType 1). InitUI fills the texts, checks the content the scene depends on and types the
 * first line; after that, clicks on the dialogue frame drive it. In a new run m_curState goes from
 * greeting (0) to skill offer (1), skill taken (2) and farewell (3), and one more click sends the
 * hero home. A fallen hero gets one line and one click. A content error replaces either course
 * with a message whose click leads to ReturnToStart.
 */
#include "game/screens/menus/UI_GoddessUI.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/render/RenderAssets.h"
#include "engine/resources/Resources.h"
#include "game/content/GamePlace.h"
#include "game/content/NPC.h"
#include "game/content/Skill.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/GodessDisplayCtrl.h"
#include "game/player/Player.h"
#include "game/player/SaveLoadManager.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/world/PosCtrl.h"
#include "game/screens/travel/UI_LoadingUI.h"

using engine::Color;
using engine::Object;
using engine::TextAnchor;

UI_GoddessUI* UI_GoddessUI::m_UI = nullptr;
int UI_GoddessUI::m_openType = 0;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_GoddessUI::m_UI, UI_GoddessUI::m_openType);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_GoddessUI", [] { return std::make_unique<UI_GoddessUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/GoddessUI", &UI_GoddessUI::Create);
    return true;
}();

void Tip(const std::string& text) { GlobalCtrl::ShowCenterTips(text, 2, false); }
}  // namespace

// ---------------------------------------------------------------------------------------
// Template

Object* UI_GoddessUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("GoddessUI", 20, parent);
    auto* s = root->AddComponent<UI_GoddessUI>();
    Transform* rt = &root->transform();
    menus::MakeBackdrop(rt);
    // Her picture over a soft halo; both leave while the skills are shown.
    s->m_partGoddess = ui::CreateRect("PartGoddess", rt, {-430, 110}, {560, 840})->object();
    Image* halo = ui::CreateImage("Halo", &s->m_partGoddess->transform(), {0, -20}, {900, 900});
    halo->SetSprite("Image/PlayerCG/Halo");
    // The halo reaches down to 110 - 20 - 450 = -360 and the dialogue frame up to -200, so they
    // overlap. With raycasts off, neither halo nor picture can take a click meant for the frame.
    halo->raycastTarget = false;
    // A RawImage, because InitUI gives it a render texture and not a sprite.
    s->m_imageGoddess = ui::CreateStretched("ImageGoddess", &s->m_partGoddess->transform())->object()->AddComponent<RawImage>();
    s->m_imageGoddess->raycastTarget = false;

    // The dialogue frame: a button the size of the box.
    Image* dialog = menus::MakePanel("PartDialog", rt, {0, -350}, {1640, 300}, Color(0.06f, 0.05f, 0.11f, 0.93f));
    s->m_partDialog = dialog->object();
    auto* press = dialog->object()->AddComponent<Button>();
    press->targetGraphic = dialog;
    Transform* dt = &dialog->transform();
    Image* plate = menus::MakePanel("NamePlate", dt, {-600, 150}, {360, 70}, Color(0.22f, 0.14f, 0.30f, 0.97f));
    s->m_textName = menus::MakeText("TextName", &plate->transform(), "", 36, {0, 0}, {340, 64},
                                    TextAnchor::MiddleCenter, menus::kGold);
    s->m_textDialog = menus::MakeText("TextDialog", dt, "", 38, {0, -5}, {1540, 200}, TextAnchor::UpperLeft);
    s->m_textDialog->lineSpacing = 1.15f;
    s->m_textTips = menus::MakeText("TextTips", dt, "", 26, {560, -118}, {460, 40}, TextAnchor::MiddleRight,
                                    menus::kMuted);

    // The three starting skills.
    Image* skills = menus::MakePanel("PartSkill", rt, {0, 0}, {1560, 480}, Color(0.06f, 0.05f, 0.11f, 0.9f));
    s->m_partSkill = skills->object();
    Transform* kt = &skills->transform();
    for (int i = 0; i < 3; ++i) {
        std::string n = std::to_string(i);
        UI_MyButton* b = menus::MakeButton("ButtonSkill" + n, kt, "", {-500.0f + 500 * i, 0}, {440, 400});
        Transform* bt = &b->transform();
        s->m_textSkillName[i] = menus::MakeText("TextSkillName", bt, "", 46, {0, 110}, {380, 80},
                                                TextAnchor::MiddleCenter, menus::kGold);
        ui::CreateImage("Rule", bt, {0, 62}, {260, 2}, Color(0.78f, 0.62f, 0.32f, 0.6f))->raycastTarget = false;
        s->m_textSkillDescription[i] = menus::MakeText("TextSkillDescription", bt, "", 32, {0, -50}, {360, 200},
                                                       TextAnchor::MiddleCenter);
        // The same index links the button, its name and description, and the entry of m_skillID
        // that is granted.
        b->onClick.AddListener([s, i] { s->ButtonSkillPress(i); });
    }
    press->onClick.AddListener([s] { s->ButtonDialogPress(); });
    return root;
}

// ---------------------------------------------------------------------------------------
// Opening

void UI_GoddessUI::OpenUI(int openType) {
    // Stored before Open, so that InitUI finds the right kind however it is reached.
    m_openType = openType;
    bool existed = m_UI != nullptr;
    if (UI_GoddessUI* ui = UI_Base::Open(m_UI, "GoddessUI", true); ui && existed) ui->InitUI();
}

void UI_GoddessUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

// Returns a message for the first fault found. The order matters: the scene name can be read only
// once the place is known to exist, and the arrival point can be checked only with the scene name.
std::string UI_GoddessUI::CheckContent() {
    for (const std::string& id : m_skillID)
        if (!GlobalCtrl::m_dicSkill.count(id)) return "错误：技能的ID<" + id + ">不存在";
    auto place = GlobalCtrl::m_dicPlace.find(m_placeID);
    if (place == GlobalCtrl::m_dicPlace.end() || !place->second) return "错误：地点的ID<" + m_placeID + ">不存在";
    const std::string& scene = place->second->m_sceneName;
    const std::string missingP2 = "错误：地点<" + m_placeID + ">没有到达点<P2>";
    if (m_openType == 0) {
        // No place is loaded yet, so reading the home's points disturbs nothing.
        try {
            // This call fills PosCtrl's shared points, and the P2 test below looks in them, so it
            // has to come first.
            PosCtrl::GetScenePos(scene);
        } catch (const ScenePosError& e) {
            // The player is told only that P2 is missing; the actual reason goes to the log.
            engine::LogWarning(std::string("the goddess cannot send the hero home: ") + e.what());
            return missingP2;
        }
        // Only a new run looks for the point itself. For a fallen hero the check ends at the scene
        // name and the existence of its ScenePos resource, with the same message on failure.
        if (!PosCtrl::m_dicPlayerPos.count("P2")) return missingP2;
    } else if (!engine::Resources::IsSafeName(scene) || !engine::Resources::Exists("ScenePos/" + scene)) {
        // The points of the place the hero fell in stay as they are.
        return missingP2;
    }
    return "";
}

void UI_GoddessUI::InitUI() {
    const int lang = (int)GlobalCtrl::m_language;
    if (m_openType == 1) {
        // State 2 is what the continue screen refuses as a failed run, so it is set before Save.
        // Saving at opening means the outcome does not wait for a click.
        if (Player::GetLife() < 0) Player::m_gameState = 2;
        SaveLoadManager::Save(false);
    }
    // Matched by the Hide calls in ButtonDialogPress and ReturnToStart, which run just before the
    // screen itself is hidden.
    GodessDisplayCtrl::Show();
    m_imageGoddess->texture = engine::RenderAssets::FindRenderTexture("GodessDisplay");

    m_textTips->SetText(GlobalCtrl::Lang3("点击方框继续...", "點擊方框繼續...", "Click the frame to continue..."));
    m_textSkillDescription[0]->SetText(GlobalCtrl::Lang3("一定时间内提高自身攻击力。", "一定時間內提高攻擊力。",
                                                         "Increase attack in a certain time."));
    // Only the Simplified Chinese sentence differs for a summoner, adding the summons to those
    // protected.
    m_textSkillDescription[1]->SetText(GlobalCtrl::Lang3(
        Player::m_career == PlayerCareer::Summoner ? "一定时间内提高自身和召唤物防御力。" : "一定时间内提高自身防御力。",
        "一定時間內提高防禦力。", "Increase defence in a certain time."));
    m_textSkillDescription[2]->SetText(GlobalCtrl::Lang3("一定时间内提高自身生命和魔力恢复速度。",
                                                         "一定時間內提高生命和魔力恢復速度。",
                                                         "Increase HP and MP recovery in a certain time."));
    // A missing NPC costs only the name plate, so it is reported as a tip and the scene goes on. A
    // missing skill or place stops it further down.
    if (auto npc = GlobalCtrl::m_dicNPC.find(m_npcID); npc != GlobalCtrl::m_dicNPC.end() && npc->second)
        m_textName->SetText(npc->second->m_name.GetStr());
    else
        Tip("错误：NPC的ID<" + m_npcID + ">不存在");
    for (int i = 0; i < 3; ++i) {
        // An unknown id gives a blank name here; CheckContent then reports it.
        auto skill = GlobalCtrl::m_dicSkill.find(m_skillID[i]);
        m_textSkillName[i]->SetText(skill != GlobalCtrl::m_dicSkill.end() && skill->second ? skill->second->GetName()
                                                                                         : "");
    }

    // A reused screen may have been left on the skill panel or at a late state, so both are put
    // back before the first line.
    ShowParts(false);
    m_curState = 0;
    // Kept in a member because the click after the message must still know of the fault. Each
    // opening replaces the result of the last one.
    m_brokenTip = CheckContent();
    if (IsBroken()) {
        // Without them the run cannot begin: say so, and let the next click lead back.
        Tip(m_brokenTip);
        PlayDialog(m_brokenTip);
        return;
    }
    if (m_openType == 0) {
        PlayDialog(GlobalCtrl::Lang3(
            "勇者你好，感谢你回应我的召唤。你即将进入的是一个剑与魔法的世界。由于魔王军不断壮大，世界已经处于毁灭的边缘，"
            "希望你能打败魔王，拯救世界。",
            "勇者你好，感謝你回應我的召喚。你即將進入的是一個劍與魔法的世界。由於魔王軍不斷壯大，世界已經處於毀滅的邊緣，"
            "希望你能打敗魔王，拯救世界。",
            "Hello, brave man. Welcome to Zarn's different world. This is a world of sword and magic. The demon army "
            "is becoming stronger under the lead of demon king and the other races are threatened with extinction. I "
            "hope you can defeat the demon king and save the world. "));
        return;
    }
    // The count is what remains after this revival: 2 is announced as two more chances, 0 still
    // revives but is the last time, and -1 means no revival.
    const int life = Player::GetLife();
    if (life < 0) {
        PlayDialog(GlobalCtrl::Lang3("你已经无法复活了，重新开始吧。", "你已經無法復活了，重新開始吧。",
                                     "Sorry, I can't bring you back to life again. See you."));
    } else if (life > 0) {
        const std::string n = GlobalCtrl::GetNumStr(life);
        PlayDialog(lang == 2 ? "Don't worry. I will bring you back to life. You have " + n +
                                   " more chances of resurrection."
                   : lang == 1 ? "別擔心，我現在就復活你。你還剩" + n + "次復活機會。"
                               : "别担心，我现在就复活你。你还剩" + n + "次复活机会。");
    } else {
        PlayDialog(GlobalCtrl::Lang3("别担心，我现在就复活你。你已经没有复活机会了，请千万小心。",
                                     "別擔心，我現在就復活你。你已經沒有復活機會了，請千萬小心。",
                                     "Don't worry. I will bring you back to life. Be careful, you don't have any "
                                     "chance of resurrection."));
    }
}

// The goddess with her dialogue is one view and the skill panel the other; exactly one is shown.
// Hiding the frame also stops it from being clicked during the choice.
void UI_GoddessUI::ShowParts(bool skillPanel) {
    m_partGoddess->SetActive(!skillPanel);
    m_partDialog->SetActive(!skillPanel);
    m_partSkill->SetActive(skillPanel);
}

// ---------------------------------------------------------------------------------------
// Typing

void UI_GoddessUI::PlayDialog(const std::string& dialog) {
    // A routine still typing the former line would step m_typing as well, and the new line would
    // run at double speed.
    StopRoutine(m_typingRoutine);
    // ButtonDialogPress takes a visible tip as the sign of a complete line, so hiding it here
    // locks the frame until the typing ends.
    m_textTips->object()->SetActive(false);
    m_typing.Start(dialog, TypedLine::TwoPerFrame((int)GlobalCtrl::m_language));
    // The first step shows at once; the routine types the rest, one frame at a time.
    bool more = m_typing.Frame();
    m_textDialog->SetText(m_typing.Shown());
    // A line completed by its first step starts no routine, so its tip is switched on here;
    // otherwise TypeDialog does that at its end.
    if (more) m_typingRoutine = StartRoutine(TypeDialog());
    else m_textTips->object()->SetActive(true);
}

engine::Routine UI_GoddessUI::TypeDialog() {
    for (;;) {
        // The wait comes first because PlayDialog has already made this frame's step.
        co_await engine::NextFrame{};
        bool more = m_typing.Frame();
        m_textDialog->SetText(m_typing.Shown());
        // Tested only after the text is set, since the step that reports no more may itself have
        // added the last characters.
        if (!more) break;
    }
    m_textTips->object()->SetActive(true);
}

// ---------------------------------------------------------------------------------------
// Clicks

void UI_GoddessUI::ButtonDialogPress() {
    // A line cannot be skipped: nothing happens until it is complete.
    if (!m_textTips->object()->activeSelf()) return;
    // Checked ahead of both courses, so that neither reaches SendHome with content missing.
    if (IsBroken()) {
        ReturnToStart();
        return;
    }
    if (m_openType == 1) {
        GodessDisplayCtrl::Hide();
        GlobalCtrl::HideUI(object());
        // The same test InitUI used to choose the line, so the click does what the goddess has
        // just said.
        if (Player::GetLife() < 0) {
            Player::m_gameState = 2;
            Player::QuitToStartMenu(false);
        } else {
            // The hero has fallen, so health is filled to the limit before the journey home
            // begins.
            Player::SetHP(Player::GetHPLimit(true));
            SendHome();
        }
        return;
    }
    // The state names the line now on the frame, and a click leads on from it. At 0 the offer is
    // typed and the state becomes 1. At 1 the click only opens the skill panel; the step to 2 is
    // made by ButtonSkillPress.
    switch (m_curState) {
        case 0:
            PlayDialog(GlobalCtrl::Lang3("在开始拯救世界之前，我将赋予你一项技能，请从中选择一种。",
                                         "在開始拯救世界之前，我將賦予你一項技能，請從中選擇一種。",
                                         "Before saving the world, I will give you one skill. Just select one below."));
            m_curState = 1;
            break;
        case 1: ShowParts(true); break;
        case 2:
            PlayDialog(GlobalCtrl::Lang3(
                "我已经在和平镇给你准备了一个家，现在就传送你过去。打败魔王，拯救世界的任务就交给你了，再见。",
                "我已經在和平鎮給你準備了一個家，現在就傳送你過去。打敗魔王，拯救世界的任務就交給你了，再見。",
                "I have prepared a house in Peace Town for you. Now I'm sending you to there. I believe you can defeat "
                "the demon king and save the world. Bye bye."));
            m_curState = 3;
            break;
        default:
            GodessDisplayCtrl::Hide();
            GlobalCtrl::HideUI(object());
            SendHome();
            break;
    }
}

void UI_GoddessUI::ButtonSkillPress(int index) {
    // Requiring state 1 makes a second press do nothing once a skill is taken, so the choice
    // cannot be changed or its line restarted.
    if (index < 0 || index > 2 || m_curState != 1) return;
    Player::m_wearingSkill[0] = m_skillID[index];
    // The frame has to be back in view before the next line is typed into it.
    ShowParts(false);
    // This line is Simplified Chinese in every language.
    PlayDialog("希望<" + m_textSkillName[index]->text() + ">能对你有帮助，另外，你有" +
               GlobalCtrl::GetNumStr(Player::m_isPlus ? 20 : 9) + "次复活的机会，请珍惜生命。");
    // Set only here, so the scene cannot reach the farewell without a skill. The 20 or 9 chances
    // are merely announced above; this method does not set the life count.
    m_curState = 2;
}

// Relies on CheckContent having found the place, because the lookup with [] does not test for a
// missing id.
void UI_GoddessUI::SendHome() {
    // Indoors at home, alone; the place's arrival events run from there.
    UI_LoadingUI::LoadPlace(GlobalCtrl::m_dicPlace[m_placeID], 1, false);
}

// The way out after a content error. It closes the scene like a normal ending but leaves out
// SendHome, whose place may be the very thing that is missing.
void UI_GoddessUI::ReturnToStart() {
    GodessDisplayCtrl::Hide();
    GlobalCtrl::HideUI(object());
    // A fallen hero stands in a place: the game goes back the way quitting does. A new run
    // has not left the start screen, which the closing makes current again.
    if (m_openType == 1) Player::QuitToStartMenu(false);
}
