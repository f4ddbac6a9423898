/*
 * Builds the new-game screen and its Plus pop-up from code and registers both as templates.
 * Presses on the wheels change m_career and m_difficulty, and RefreshDynamic redraws the screen
 * from those two fields; the typed name and the Plus switch stay in their widgets until the start.
 * The start press goes through ConfirmNewGame, which either lets StartNewGame run at once or opens
 * a question whose answer Update picks up in a later frame. The turning hero belongs to the shared
 * PlayerDisplayCtrl rig, so closing and starting both hide its camera.
 */
#include "game/screens/menus/UI_NewGameUI.h"

#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderAssets.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/HeroName.h"
#include "game/player/Player.h"
#include "game/player/SaveLoadManager.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/menus/UI_ConfirmUI.h"
#include "game/screens/menus/UI_GoddessUI.h"

using engine::Color;
using engine::Object;
using engine::TextAnchor;

// Each pointer is null while its screen does not exist. OpenUI relies on that to tell a first
// opening from a later one, and OnDestroy sets it back.
UI_NewGameUI* UI_NewGameUI::m_UI = nullptr;
UI_PlusUI* UI_PlusUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_NewGameUI::m_UI, UI_PlusUI::m_UI);

// The lambda runs while static objects are initialised, and its result serves only to hang the
// calls on. Builders are registered with the UIPrefab/ prefix, while the OpenUI methods pass the
// bare name.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_NewGameUI", [] { return std::make_unique<UI_NewGameUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/NewGameUI", &UI_NewGameUI::Create);
    engine::Templates::RegisterBehaviour("UI_PlusUI", [] { return std::make_unique<UI_PlusUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/PlusUI", &UI_PlusUI::Create);
    return true;
}();

// The order here is the order in which the wheel turns, because TurnCareer steps by index.
// TurnCareer also repeats the length 6, so a new entry has to be counted there too.
constexpr PlayerCareer kCareers[6] = {PlayerCareer::Warrior,  PlayerCareer::Archer,   PlayerCareer::Mage,
                                      PlayerCareer::Summoner, PlayerCareer::Assassin, PlayerCareer::Poisoner};

// A section heading: gold text over a thin rule.
engine::Text* Heading(const std::string& name, engine::Transform* parent, float y) {
    // The text starts empty and is filled by RefreshStatic, so a change of language needs no
    // rebuilding.
    engine::Text* t = menus::MakeText(name, parent, "", 40, {0, y}, {700, 60}, TextAnchor::MiddleCenter, menus::kGold);
    // The rule is a child of the text and follows it: a heading at 390 has its rule at 354 in the
    // panel.
    engine::ui::CreateImage("Rule", &t->transform(), {0, -36}, {420, 2}, Color(0.78f, 0.62f, 0.32f, 0.6f))
        ->raycastTarget = false;
    return t;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Template

Object* UI_NewGameUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("NewGameUI", 20, parent);
    auto* s = root->AddComponent<UI_NewGameUI>();
    Transform* rt = &root->transform();
    menus::MakeBackdrop(rt);
    s->m_textTitle = menus::MakeText("TextTitle", rt, "", 64, {0, 470}, {900, 90}, TextAnchor::MiddleCenter,
                                     menus::kGold);
    UI_MyButton* close = menus::MakeButton("ButtonClose", rt, "✕", {870, 470}, {96, 96}, 44,
                                           SoundType::ButtonCancelPress);

    // The career: the wheel, the portrait with the hero turning on its stand, the traits.
    Image* career = menus::MakePanel("PartCareer", rt, {-450, -40}, {840, 900});
    Transform* ct = &career->transform();
    s->m_textSubtitle[0] = Heading("TextCareerHeading", ct, 390);
    UI_MyButton* careerLeft = menus::MakeArrow("ButtonCareerLeft", ct, false, {-320, 300});
    UI_MyButton* careerRight = menus::MakeArrow("ButtonCareerRight", ct, true, {320, 300});
    s->m_textCareerName = menus::MakeText("TextCareerName", ct, "", 46, {0, 300}, {520, 80});
    s->m_imageCG = ui::CreateImage("ImageCG", ct, {0, 0}, {440, 470});
    s->m_imageCG->preserveAspect = true;
    // The portrait, stand, halo and preview are only looked at, so none of them takes pointer
    // hits.
    s->m_imageCG->raycastTarget = false;
    Image* stand = ui::CreateImage("ImageStand", ct, {0, -215}, {440, 90});
    stand->SetSprite("Image/PlayerCG/Stand");
    stand->raycastTarget = false;
    s->m_imageHalo = ui::CreateImage("ImageHalo", ct, {0, -10}, {560, 560});
    s->m_imageHalo->SetSprite("Image/PlayerCG/Halo");
    s->m_imageHalo->color = Color(1, 0.85f, 0.6f, 0.45f);
    s->m_imageHalo->raycastTarget = false;
    // Siblings are drawn in order, and the halo was created last. Taking the portrait's index
    // moves it behind both portrait and stand: with the portrait at 4 and the stand at 5, the halo
    // becomes 4 and they become 5 and 6.
    s->m_imageHalo->transform().SetSiblingIndex(s->m_imageCG->transform().GetSiblingIndex());
    // The hero's feet meet the stand.
    s->m_imagePreview = ui::CreateRect("ImagePreview", ct, {0, -45}, {340, 510})->object()->AddComponent<RawImage>();
    s->m_imagePreview->raycastTarget = false;
    s->m_textCareerDescription = menus::MakeText("TextCareerDescription", ct, "", 30, {0, -345}, {760, 170},
                                                 TextAnchor::MiddleCenter, menus::kMuted);

    // The run: difficulty, name, Plus, start.
    Image* run = menus::MakePanel("PartSetting", rt, {460, -40}, {780, 900});
    Transform* st = &run->transform();
    s->m_textSubtitle[1] = Heading("TextDifficultyHeading", st, 390);
    UI_MyButton* diffLeft = menus::MakeArrow("ButtonDifficultyLeft", st, false, {-280, 300});
    UI_MyButton* diffRight = menus::MakeArrow("ButtonDifficultyRight", st, true, {280, 300});
    s->m_textDifficulty = menus::MakeText("TextDifficulty", st, "", 46, {0, 300}, {440, 80});
    s->m_textSubtitle[2] = Heading("TextNameHeading", st, 160);
    Image* field = ui::CreateImage("InputFieldName", st, {0, 70}, {580, 88}, Color(0.03f, 0.03f, 0.06f, 0.9f));
    s->m_inputFieldName = field->object()->AddComponent<InputField>();
    s->m_inputFieldName->targetGraphic = field;
    Text* typed = menus::MakeText("Text", &field->transform(), "", 40, {0, 0}, {540, 80});
    Text* hint = menus::MakeText("Placeholder", &field->transform(), "", 40, {0, 0}, {540, 80},
                                 TextAnchor::MiddleCenter, Color(0.6f, 0.6f, 0.66f, 0.7f));
    s->m_inputFieldName->textComponent = typed;
    s->m_inputFieldName->placeholder = hint;
    // The length limit comes from HeroName, the same helper that cleans the typed text in
    // StartNewGame.
    s->m_inputFieldName->SetCharacterLimit((int)HeroName::GetLimit());
    // The hint has a second use: its text becomes the hero's name when the field gives none, so
    // whatever RefreshStatic writes here can end up in the save.
    s->m_textPlaceHolder = hint;

    // The Plus switch: a box with a check and its caption.
    Image* box = ui::CreateImage("TogglePlus", st, {-90, -70}, {64, 64}, Color(0.03f, 0.03f, 0.06f, 0.9f));
    Image* check = ui::CreateImage("Checkmark", &box->transform(), {0, 0}, {40, 40}, menus::kGold);
    check->raycastTarget = false;
    auto* toggle = box->object()->AddComponent<UI_MyToggle>();
    toggle->targetGraphic = box;
    toggle->graphic = check;
    toggle->SetIsOnWithoutNotify(false);
    check->SetEnabled(false);  // off until switched on
    s->m_togglePlus = toggle;
    s->m_textPlus = menus::MakeText("TextPlus", st, "Plus", 40, {30, -70}, {160, 64}, TextAnchor::MiddleLeft);

    UI_MyButton* start = menus::MakeButton("ButtonStart", st, "", {0, -300}, {400, 104}, 46);
    s->m_textStart = menus::LabelOf(start);

    // The listeners capture the component itself. It sits on the root and the buttons are below
    // that root, so they belong to the same object tree.
    close->onClick.AddListener([s] { s->ButtonClosePress(); });
    careerLeft->onClick.AddListener([s] { s->ButtonCareerLeftPress(); });
    careerRight->onClick.AddListener([s] { s->ButtonCareerRightPress(); });
    diffLeft->onClick.AddListener([s] { s->ButtonDifficultyLeftPress(); });
    diffRight->onClick.AddListener([s] { s->ButtonDifficultyRightPress(); });
    // The new value is ignored here because TogglePlusChange reads the switch itself.
    toggle->onValueChanged.AddListener([s](bool) { s->TogglePlusChange(); });
    start->onClick.AddListener([s] { s->ButtonOKPress(); });
    return root;
}

// Builds the pop-up. Its title reads the same in all three languages and is written once here; the
// explanation and the button caption wait for RefreshText.
Object* UI_PlusUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("PlusUI", 30, parent);
    auto* s = root->AddComponent<UI_PlusUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.5f);
    Image* panel = menus::MakePanel("Panel", rt, {0, 0}, {1000, 560});
    Transform* pt = &panel->transform();
    s->m_textTitle = menus::MakeText("TextTitle", pt, "Plus", 52, {0, 205}, {800, 80}, TextAnchor::MiddleCenter,
                                     menus::kGold);
    s->m_textInfo = menus::MakeText("TextInfo", pt, "", 34, {0, 20}, {860, 260}, TextAnchor::MiddleLeft);
    UI_MyButton* close = menus::MakeButton("ButtonClose", pt, "", {0, -195}, {300, 84}, 36);
    s->m_textClose = menus::LabelOf(close);
    close->onClick.AddListener([s] { s->ButtonClosePress(); });
    return root;
}

// ---------------------------------------------------------------------------------------
// Opening

void UI_NewGameUI::OpenUI() {
    // The pointer must be looked at before Open, which may fill it. On a first opening Start calls
    // InitUI; on a later one Start does not run again, so InitUI is called here. Without the test
    // a first opening would set everything up twice.
    bool existed = m_UI != nullptr;
    if (UI_NewGameUI* ui = UI_Base::Open(m_UI, "NewGameUI", true); ui && existed) ui->InitUI();
}

void UI_NewGameUI::OnDestroy() {
    // An older screen that is destroyed after a newer one has taken the pointer must not clear it.
    if (m_UI == this) m_UI = nullptr;
}

void UI_NewGameUI::InitUI() {
    // ConfirmNewGame decides from m_saveInfo, so the slots are read afresh at each opening, before
    // any press can ask about them.
    SaveLoadManager::RefreshAllSaveInfo();
    m_difficulty = GameDifficulty::Normal;
    m_career = PlayerCareer::Warrior;
    RefreshStatic();
    RefreshDynamic(true);
}

void UI_NewGameUI::RefreshStatic() {
    const int lang = (int)GlobalCtrl::m_language;
    // For a language outside 0 to 2 the texts stay as they are.
    if (lang < 0 || lang > 2) return;
    m_textTitle->SetText(GlobalCtrl::Lang3("新游戏", "新遊戲", "New Game"));
    m_textSubtitle[0]->SetText(GlobalCtrl::Lang3("选择职业", "選擇職業", "Select Career"));
    m_textSubtitle[1]->SetText(GlobalCtrl::Lang3("选择难度", "選擇難度", "Select Difficulty"));
    m_textSubtitle[2]->SetText(GlobalCtrl::Lang3("输入名字", "輸入名字", "Input Name"));
    m_textStart->SetText(GlobalCtrl::Lang3("开 始", "開 始", "Start"));
    m_textPlaceHolder->SetText(GlobalCtrl::Lang3("玩家", "玩家", "Player"));
}

std::string UI_NewGameUI::GetDifficultyLabel(GameDifficulty difficulty) {
    switch (difficulty) {
        case GameDifficulty::Easy: return GlobalCtrl::Lang3("简 单", "簡 單", "Easy");
        case GameDifficulty::Normal: return GlobalCtrl::Lang3("正 常", "正 常", "Normal");
        case GameDifficulty::Hard: return GlobalCtrl::Lang3("困 难", "困 難", "Hard");
        case GameDifficulty::VeryHard: return GlobalCtrl::Lang3("地 狱", "地 獄", "Very Hard");
        default: return "";
    }
}

void UI_NewGameUI::RefreshDynamic(bool refreshHero) {
    // Only a change of career needs this part. Difficulty turns pass false, so the hero on the
    // stand keeps the angle it has reached.
    if (refreshHero) {
        // The rig is looked up after this call, so that the texture and hero used below are the
        // ones it leaves for the new career.
        PlayerDisplayCtrl::ShowCamera(m_career);
        if (PlayerDisplayCtrl* rig = PlayerDisplayCtrl::m_instance; rig && rig->m_camera) {
            // The preview stands over the portrait: only the hero is drawn.
            rig->m_camera->backgroundColor = Color(0, 0, 0, 0);
            m_imagePreview->texture = rig->m_camera->targetTexture;
        }
        m_imageCG->SetSprite(Player::GetSpritePath(m_career));
        // A hero on the stand turns in a soft light; without one the portrait stands there.
        const bool hero = PlayerDisplayCtrl::m_instance && PlayerDisplayCtrl::m_instance->m_playerCtrl;
        // Portrait and halo exclude each other. The preview image stays active in both cases, and
        // its clear background lets the portrait show through when no hero stands there.
        m_imageCG->object()->SetActive(!hero);
        m_imageHalo->object()->SetActive(hero);
    }
    m_textCareerName->SetText(Player::GetCareerStr(m_career, false));
    m_textCareerDescription->SetText(Player::GetCareerDescription(m_career));
    m_textDifficulty->SetText(GetDifficultyLabel(m_difficulty));
}

// ---------------------------------------------------------------------------------------
// The wheels

PlayerCareer UI_NewGameUI::TurnCareer(PlayerCareer career, bool right) {
    int i = 0;
    while (i < 6 && kCareers[i] != career) ++i;
    if (i == 6) i = 0;  // an unknown value turns as Warrior
    // Going left adds 5 instead of subtracting 1, which is the same step modulo 6 but never gives
    // a negative index. Left from Warrior is (0 + 5) % 6 = 5, Poisoner; right from Poisoner is (5
    // + 1) % 6 = 0, Warrior.
    return kCareers[(i + (right ? 1 : 5)) % 6];
}

// The flag only changes the two steps that lead into Very Hard: left from Easy and right from
// Hard. When it is false these join Easy and Hard directly. A value that is already Very Hard can
// still be turned away from, to Easy or Hard.
GameDifficulty UI_NewGameUI::TurnDifficulty(GameDifficulty d, bool right, bool veryHardOffered) {
    using D = GameDifficulty;
    switch (d) {
        case D::Easy: return right ? D::Normal : (veryHardOffered ? D::VeryHard : D::Hard);
        case D::Normal: return right ? D::Hard : D::Easy;
        case D::Hard: return right ? (veryHardOffered ? D::VeryHard : D::Easy) : D::Normal;
        case D::VeryHard: return right ? D::Easy : D::Hard;
        default: return D::Normal;
    }
}

void UI_NewGameUI::ButtonCareerLeftPress() {
    m_career = TurnCareer(m_career, false);
    RefreshDynamic(true);
}

void UI_NewGameUI::ButtonCareerRightPress() {
    m_career = TurnCareer(m_career, true);
    RefreshDynamic(true);
}

void UI_NewGameUI::ButtonDifficultyLeftPress() {
    // The unlock flag is read at each press, so an unlock takes effect without reopening the
    // screen.
    m_difficulty = TurnDifficulty(m_difficulty, false, GlobalCtrl::m_unlockVeryHard);
    RefreshDynamic(false);
}

void UI_NewGameUI::ButtonDifficultyRightPress() {
    m_difficulty = TurnDifficulty(m_difficulty, true, GlobalCtrl::m_unlockVeryHard);
    RefreshDynamic(false);
}

void UI_NewGameUI::TogglePlusChange() {
    // The explanation opens only when Plus is switched on. The choice itself stays in the switch
    // until StartNewGame reads it.
    if (m_togglePlus->isOn()) UI_PlusUI::OpenUI();
}

// ---------------------------------------------------------------------------------------
// Starting

void UI_NewGameUI::ButtonOKPress() {
    if (!ConfirmNewGame()) StartNewGame();
}

bool UI_NewGameUI::ConfirmNewGame() {
    // The slot follows from the career on the wheel, so a game in progress with another career's
    // slot does not raise the question.
    const SaveInfo& slot = SaveLoadManager::m_saveInfo[SaveLoadManager::GetSlot(m_career)];
    // An empty slot, or one whose state is not 0, can be started over without asking.
    if (slot.m_isEmpty || slot.m_gameState != 0) return false;
    // This screen's object goes along with the question, and Update passes the same object to
    // TakeFinish to collect the answer.
    UI_ConfirmUI::OpenUI(object(),
                         GlobalCtrl::Lang3("是否放弃已有记录，重新开始游戏?", "是否放棄已有記錄，重新開始遊戲?",
                                           "Do you want to give up the record and start new game?"),
                         false);
    return true;
}

// Gender, race and name are in place before Player::Init, and the difficulty is set after it, so
// Init can build on the first three but not on the new difficulty. The goddess opens last, when
// the run is complete.
void UI_NewGameUI::StartNewGame() {
    const bool female = m_career == PlayerCareer::Assassin || m_career == PlayerCareer::Poisoner;
    Player::m_gender = female ? NPCGender::Female : NPCGender::Male;
    Player::m_race = NPCRace::Human;
    PlayerDisplayCtrl::HideCamera();
    // The name field, its hint and the Plus switch are still read below, so hiding must leave the
    // object and its widgets alive.
    GlobalCtrl::HideUI(object());
    std::string name = HeroName::Clean(m_inputFieldName->text());
    // The test comes after cleaning, so a name that cleans to nothing also falls back to the hint,
    // for example "Player" in English.
    Player::m_playerName = name.empty() ? m_textPlaceHolder->text() : name;
    Player::Init(m_career);
    Player::SetDifficulty(m_difficulty, m_togglePlus->isOn());
    GlobalCtrl::RefreshOneDay();
    UI_GoddessUI::OpenUI(0);
}

void UI_NewGameUI::ButtonClosePress() {
    PlayerDisplayCtrl::HideCamera();
    GlobalCtrl::HideUI(object());
}

void UI_NewGameUI::Update() {
    // The hero turns on its stand while the screen shows.
    if (PlayerDisplayCtrl* rig = PlayerDisplayCtrl::m_instance)
        if (PlayerCtrl* hero = rig->m_playerCtrl.Get())
            hero->transform().Rotate({0, kTurnSpeed * engine::Time::unscaledDeltaTime, 0});
    // While the Plus pop-up or the question is the current screen, this one must not react to the
    // same Escape.
    if (!IsCurrentUI()) return;
    if (menus::TakeEscape(this)) {
        ButtonClosePress();
        // Leaving here keeps one frame from both closing the screen and starting a game.
        return;
    }
    // The start is called directly, not through ButtonOKPress, which would find the same save and
    // ask again.
    if (UI_ConfirmUI::TakeFinish(object())) StartNewGame();
}

// ---------------------------------------------------------------------------------------
// The Plus pop-up

void UI_PlusUI::OpenUI() { UI_Base::Open(m_UI, "PlusUI", false); }

void UI_PlusUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

void UI_PlusUI::RefreshText() {
    m_textInfo->SetText(GlobalCtrl::Lang3(
        "Plus模式下怪物成长更快：每10天成长一次，而不是30天。\n升级时属性提升更多。\n复活机会增加到20次。",
        "Plus模式下怪物成長更快：每10天成長一次，而不是30天。\n升級時屬性提升更多。\n復活機會增加到20次。",
        "In Plus mode monsters grow faster: every 10 days instead of every 30.\nLevelling up raises your "
        "attributes more.\nYou have 20 chances of resurrection."));
    m_textClose->SetText(GlobalCtrl::Lang3("关闭", "關閉", "Close"));
}

// Closing the explanation is not a refusal: the Plus switch behind it stays on.
void UI_PlusUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_PlusUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}
