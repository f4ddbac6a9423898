#include "game/hero/UI_GameUI.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Effects.h"
#include "engine/render/Window.h"
#include "engine/ui/UI.h"
#include "game/allies/SummonCtrl.h"
#include "game/content/GamePlace.h"
#include "game/content/Monster.h"
#include "game/content/NPC.h"
#include "game/content/Skill.h"
#include "game/core/GameSetting.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/SoundManager.h"
#include "game/hero/HUD_Widgets.h"
#include "game/hero/HeroControls.h"
#include "game/hero/HeroInput.h"
#include "game/hero/MoveControl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/hero/SkillPreview.h"
#include "game/hero/XBox.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"
#include "game/player/SaveLoadManager.h"
#include "game/content/GameValue.h"
#include "game/story/GameMission.h"
#include "game/world/BoxCtrl.h"
#include "game/world/InteractCtrl.h"
#include "game/world/NPCCtrl.h"

using engine::Color;
using engine::Image;
using engine::Object;
using engine::RectTransform;
using engine::Text;
using engine::Vector2;
using engine::Vector3;
namespace ui = engine::ui;

UI_GameUI* UI_GameUI::m_UI = nullptr;
std::array<float, UI_GameUI::kSkillNum> UI_GameUI::m_skillCD{};
CommonMonsterCtrl* UI_GameUI::m_targetMonsterCtrl = nullptr;
float UI_GameUI::m_targetMonsterTime = 0;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_GameUI::m_UI, UI_GameUI::m_skillCD, UI_GameUI::m_targetMonsterCtrl,
                                                 UI_GameUI::m_targetMonsterTime);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_GameUI", [] { return std::make_unique<UI_GameUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/GameUI", &UI_GameUI::Create);
    return true;
}();

bool InCity() { return Player::m_curPlace && Player::m_curPlace->m_type == PlaceType::City; }
bool Shown(const Object* o) { return o && o->activeInHierarchy(); }
void Show(Object* o, bool on) {
    if (o) o->SetActive(on);
}
template <typename W>
void Show(W* w, bool on) {
    if (w) w->object()->SetActive(on);
}
void SetText(Text* t, const std::string& s) {
    if (t) t->SetText(s);
}
std::string Num(float v) { return GlobalCtrl::GetNumStr((int)std::clamp(v, -2.0e9f, 2.0e9f)); }


// ---- layout ----

constexpr Color kPanel{0.06f, 0.07f, 0.1f, 0.72f};
constexpr Color kFrame{0.78f, 0.68f, 0.45f, 1};
constexpr Color kLabel{0.93f, 0.9f, 0.82f, 1};

RectTransform* Rect(const char* name, engine::Transform* parent, Vector2 pos, Vector2 size, Vector2 anchor) {
    return ui::CreateRect(name, parent, pos, size, anchor);
}
Image* Panel(const char* name, engine::Transform* parent, Vector2 pos, Vector2 size, Vector2 anchor,
             Color c = kPanel) {
    Image* img = ui::CreateImage(name, parent, pos, size, c);
    RectTransform::Of(img->object())->SetAnchors(anchor, anchor);
    img->raycastTarget = false;
    return img;
}
Text* Label(const char* name, engine::Transform* parent, const std::string& s, int size, Vector2 pos, Vector2 box,
            engine::TextAnchor align = engine::TextAnchor::MiddleLeft, Color c = kLabel) {
    Text* t = ui::CreateText(name, parent, s, size, pos, box);
    t->alignment = align;
    t->color = c;
    t->raycastTarget = false;
    return t;
}
// A round icon button with an optional caption under it.
engine::Button* IconButton(const char* name, engine::Transform* parent, Vector2 pos, float size, Vector2 anchor,
                           const char* sprite, Color c, void (*press)()) {
    Image* img = ui::CreateImage(name, parent, pos, {size, size}, c);
    RectTransform::Of(img->object())->SetAnchors(anchor, anchor);
    if (sprite) img->SetSprite(sprite);
    auto* b = img->object()->AddComponent<engine::Button>();
    b->targetGraphic = img;
    if (press) b->onClick.AddListener([press] { press(); });
    return b;
}
// The fixed texts of the HUD, set again in the current language on every static refresh.
struct Caption {
    Text* text;
    const char* zh;
    const char* tc;
    const char* en;
};
std::vector<Caption> g_captions;
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshLocals = engine::Statics::Keep(g_captions);
void AddCaption(Text* t, const char* zh, const char* tc, const char* en) {
    if (t) g_captions.push_back({t, zh, tc, en});
}

engine::Button* TextButton(const char* name, engine::Transform* parent, const char* zh, const char* tc, const char* en,
                           Vector2 pos, Vector2 size, Vector2 anchor, void (*press)()) {
    engine::Button* b = ui::CreateButton(name, parent, GlobalCtrl::Lang3(zh, tc, en), pos, size);
    RectTransform::Of(b->object())->SetAnchors(anchor, anchor);
    if (auto* img = b->object()->GetComponent<Image>()) img->color = {0.12f, 0.13f, 0.18f, 0.85f};
    if (auto* t = b->transform().Find("Text"))
        if (auto* text = t->object()->GetComponent<Text>()) {
            text->fontSize = 26;
            text->color = kLabel;
            AddCaption(text, zh, tc, en);
        }
    if (press) b->onClick.AddListener([press] { press(); });
    return b;
}
// A pad hint: the button's name on a small dark tag.
Object* PadHint(engine::Transform* parent, const char* name, Vector2 pos) {
    Image* tag = Panel("PadHint", parent, pos, {54, 30}, {0.5f, 0.5f}, {0, 0, 0, 0.75f});
    Label("Text", &tag->transform(), name, 20, {}, {54, 30}, engine::TextAnchor::MiddleCenter, {1, 0.95f, 0.6f, 1});
    return tag->object();
}

// A key cap on a skill button: the number key that presses it.
Object* KeyHint(engine::Transform* parent, int index) {
    Image* cap = Panel("KeyHint", parent, {48, 48}, {36, 36}, {0.5f, 0.5f}, {0.93f, 0.93f, 0.96f, 0.92f});
    Label("Text", &cap->transform(), std::to_string(index + 1), 24, {}, {36, 36}, engine::TextAnchor::MiddleCenter,
          {0.1f, 0.1f, 0.14f, 1});
    cap->object()->SetActive(false);
    return cap->object();
}

// The six skill buttons sit on an arc around the attack button.
Vector2 SkillSlotPos(int i) {
    const float a = (190.0f - i * 22.0f) * 0.0174533f;
    return {-250 + 380 * std::cos(a), 250 + 380 * std::sin(a)};
}
}  // namespace

// "Blocked": nothing while the hero dies or a skill preview is held.
bool UI_GameUI::PreviewHeld() { return SkillPreview::m_skillRangeCtrl != nullptr; }
bool UI_GameUI::Blocked() { return Player::m_isDying || PreviewHeld(); }

void UI_GameUI::HeroIdle() {
    if (PlayerCtrl* hero = Player::m_playerCtrl.Get()) hero->PlayIdleAnimation();
}

// ---- creation ----

engine::Object* UI_GameUI::Create(engine::Transform* parent) {
    Object* o = ui::CreateCanvas("GameUI", 10, parent);
    auto* g = o->AddComponent<UI_GameUI>();
    engine::Transform* root = &o->transform();
    g_captions.clear();
    BuildHeroControls(root);
    if (auto* label = root->Find("Controls/AttackFirst/AttackCtrl/Label"))
        AddCaption(label->object()->GetComponent<Text>(), "攻击", "攻擊", "Attack");
    const Vector2 topLeft{0, 1}, topRight{1, 1}, top{0.5f, 1}, bottomRight{1, 0}, bottomLeft{0, 0};

    // Hero: bars and numbers, upper left.
    Image* hp = Panel("PartHP", root, {300, -148}, {560, 160}, topLeft);
    g->m_partHP = hp->object();
    engine::Transform* h = &hp->transform();
    g->m_sliderHP = HUDBar("SliderHP", h, {10, 42}, {420, 30}, {0, 0.6f, 0, 1}, &g->m_imageHP);
    g->m_sliderMP = HUDBar("SliderMP", h, {10, 6}, {420, 24}, {0.2f, 0.45f, 0.95f, 1}, nullptr);
    g->m_sliderExp = HUDBar("SliderExp", h, {10, -22}, {420, 12}, {0.85f, 0.7f, 0.25f, 1}, nullptr);
    Label("LabelHP", h, "HP", 24, {-250, 42}, {60, 30});
    Label("LabelMP", h, "MP", 22, {-250, 6}, {60, 30});
    Label("LabelExp", h, "EXP", 16, {-250, -22}, {60, 20});
    g->m_textHP = Label("TextHP", h, "", 22, {10, 42}, {400, 30}, engine::TextAnchor::MiddleCenter);
    g->m_textMP = Label("TextMP", h, "", 20, {10, 6}, {400, 24}, engine::TextAnchor::MiddleCenter);
    g->m_imageHPAdding = Panel("HPAdding", h, {240, 42}, {22, 22}, {0.5f, 0.5f}, {0.4f, 1, 0.4f, 1});
    g->m_imageMPAdding = Panel("MPAdding", h, {240, 6}, {22, 22}, {0.5f, 0.5f}, {0.5f, 0.8f, 1, 1});
    g->m_textAttack = Label("TextAttack", h, "", 22, {-130, -54}, {240, 30});
    g->m_textDefence = Label("TextDefence", h, "", 22, {110, -54}, {240, 30});

    // Money and strength above the bars (the bars hide in a city while full).
    Image* purse = Panel("PartPurse", root, {300, -36}, {560, 44}, topLeft);
    g->m_textMoney = Label("TextMoney", &purse->transform(), "", 22, {-130, 0}, {260, 40});
    AddCaption(Label("LabelStrength", &purse->transform(), "", 22, {20, 0}, {110, 40}), "体力", "體力", "Strength");
    g->m_textStrength = Label("TextStrength", &purse->transform(), "", 22, {130, 0}, {80, 40},
                              engine::TextAnchor::MiddleRight);
    g->m_textStrengthLimit = Label("TextStrengthLimit", &purse->transform(), "", 22, {210, 0}, {80, 40});

    // The monster last hit and the NPC in front, top centre, under the row of menu buttons.
    Image* target = Panel("PartTargetMonsterInfo", root, {0, -150}, {620, 110}, top);
    g->m_partTargetMonsterInfo = target->object();
    engine::Transform* t = &target->transform();
    auto* targetButton = target->object()->AddComponent<engine::Button>();
    targetButton->onClick.AddListener([] { ButtonTargetMonsterInfoPress(); });
    target->raycastTarget = true;
    g->m_imageTargetMonsterIcon = Panel("Icon", t, {-250, 0}, {90, 90}, {0.5f, 0.5f}, Color::White());
    g->m_textTargetMonsterName = Label("Name", t, "", 26, {-40, 30}, {320, 34});
    g->m_textTargetMonsterLevel = Label("Level", t, "", 22, {220, 30}, {120, 34}, engine::TextAnchor::MiddleRight);
    g->m_sliderTargetHP = HUDBar("SliderHP", t, {50, -4}, {480, 22}, {0, 0.6f, 0, 1}, &g->m_imageTargetHP);
    g->m_textTargetHP = Label("TextHP", t, "", 18, {50, -4}, {460, 22}, engine::TextAnchor::MiddleCenter);
    g->m_textTargetAttackVal = Label("Attack", t, "", 20, {-60, -36}, {220, 28});
    g->m_textTargetDefenceVal = Label("Defence", t, "", 20, {170, -36}, {220, 28});

    Image* npc = Panel("PartTargetNPCInfo", root, {0, -150}, {560, 110}, top);
    g->m_partTargetNPCInfo = npc->object();
    engine::Transform* n = &npc->transform();
    auto* npcButton = npc->object()->AddComponent<engine::Button>();
    npcButton->onClick.AddListener([] { ButtonTargetNPCInfoPress(); });
    npc->raycastTarget = true;
    g->m_imageTargetNPCIcon = Panel("Icon", n, {-220, 0}, {90, 90}, {0.5f, 0.5f}, Color::White());
    g->m_textTargetNPCName = Label("Name", n, "", 28, {-20, 26}, {300, 34});
    g->m_textTargetRelationship = Label("Relationship", n, "", 22, {190, 26}, {140, 34},
                                        engine::TextAnchor::MiddleRight, {1, 0.6f, 0.7f, 1});
    g->m_textTargetNPCRace = Label("Race", n, "", 22, {-20, -20}, {200, 30});
    g->m_textTargetNPCCareer = Label("Career", n, "", 22, {150, -20}, {220, 30});
    g->m_textTargetMission = Label("Mission", n, "", 22, {0, -72}, {540, 30}, engine::TextAnchor::MiddleCenter,
                                   {1, 0.82f, 0.25f, 1});

    // The minimap corner, the place and the calendar, upper right.
    Image* mini = Panel("PartMiniMap", root, {-170, -170}, {300, 300}, topRight, {0.05f, 0.08f, 0.07f, 0.75f});
    g->m_partMiniMap = mini->object();
    mini->raycastTarget = true;
    mini->object()->AddComponent<engine::Button>()->onClick.AddListener([] { ButtonMiniMapPress(); });
    Panel("Frame", &mini->transform(), {0, 0}, {300, 4}, {0.5f, 1}, kFrame);
    Panel("FrameBottom", &mini->transform(), {0, 0}, {300, 4}, {0.5f, 0}, kFrame);
    Panel("Hero", &mini->transform(), {0, 0}, {12, 12}, {0.5f, 0.5f}, {1, 0.85f, 0.3f, 1});
    Image* place = Panel("PartPlace", root, {-170, -350}, {300, 56}, topRight);
    g->m_textPlaceName = Label("TextPlaceName", &place->transform(), "", 26, {0, 12}, {290, 30},
                               engine::TextAnchor::MiddleCenter, {1, 0.92f, 0.7f, 1});
    g->m_textDate = Label("TextDate", &place->transform(), "", 18, {-50, -14}, {190, 24},
                          engine::TextAnchor::MiddleCenter);
    g->m_textSeason = Label("TextSeason", &place->transform(), "", 18, {100, -14}, {90, 24},
                            engine::TextAnchor::MiddleCenter);

    // Menu buttons along the top right, left of the minimap.
    TextButton("ButtonMenu", root, "菜单", "菜單", "Menu", {-400, -50}, {120, 56}, topRight,
               &ButtonMenuPress);
    TextButton("ButtonBag", root, "背包", "背包", "Bag", {-530, -50}, {120, 56}, topRight,
               &ButtonBagPress);
    engine::Button* mission = TextButton("ButtonMission", root, "任务", "任務", "Quests",
                                         {-660, -50}, {120, 56}, topRight, &ButtonMissionPress);
    Image* badge = Panel("TagNewMission", &mission->transform(), {52, 22}, {34, 34}, {0.5f, 0.5f},
                         {0.85f, 0.2f, 0.15f, 1});
    g->m_tagNewMission = badge->object();
    g->m_textNewMissionCount = Label("Count", &badge->transform(), "", 20, {}, {34, 34},
                                     engine::TextAnchor::MiddleCenter, Color::White());
    TextButton("ButtonLog", root, "日志", "日誌", "Log", {-790, -50}, {120, 56}, topRight,
               &ButtonLogPress);
    TextButton("ButtonAdStore", root, "奖励", "獎勵", "Rewards", {-920, -50}, {120, 56}, topRight,
               &ButtonAdStorePress);
    engine::Button* bigMap = TextButton("ButtonBigMap", root, "地图", "地圖", "Map", {-400, -120}, {120, 56}, topRight,
                                        &ButtonBigMapPress);
    g->m_partBigMapButton = bigMap->object();
    if (auto* tt = bigMap->transform().Find("Text")) g->m_textBigMap = tt->object()->GetComponent<Text>();
    g->m_buttonNavigate = TextButton("ButtonNavigate", root, "导航", "導航", "Guide", {-530, -120},
                                     {120, 56}, topRight, &ButtonNavigatePress)->object();
    engine::Button* pet = IconButton("ButtonPet", root, {70, -296}, 96, topLeft, nullptr, Color::White(),
                                     &ButtonPetPress);
    g->m_buttonPet = pet->object();
    g->m_imagePet = pet->object()->GetComponent<Image>();
    g->m_spriteEgg = "Image/HUD/Egg";

    // The lower-right cluster: three anchors for the button layouts of the settings.
    for (int i = 0; i < 3; ++i)
        g->m_transformRightDown[i] = Rect("RightDown", root, {(float)(i - 1) * 60, 0}, {4, 4}, bottomRight);
    RectTransform* field = Rect("PartField", root, {0, 0}, {4, 4}, bottomRight);
    g->m_partField = field->object();
    for (int i = 0; i < kSkillNum; ++i) {
        const std::string name = "ButtonSkill" + std::to_string(i);
        engine::Button* b = IconButton(name.c_str(), &field->transform(), SkillSlotPos(i), 136, {0.5f, 0.5f},
                                       "Image/HUD/SkillFrame", Color::White(), nullptr);
        b->onClick.AddListener([i] { ButtonSkillPress(i); });
        SkillPreview::Attach(b->object(), i);  // holding the button shows the skill's range
        g->m_buttonSkill[i] = b;
        engine::Transform* bt = &b->transform();
        g->m_imageSkill[i] = Panel("Icon", bt, {}, {112, 112}, {0.5f, 0.5f}, Color::White());
        g->m_imageSkillCover[i] = Panel("Cover", bt, {}, {112, 112}, {0.5f, 0.5f}, {0, 0, 0, 0.62f});
        g->m_imageSkillCover[i]->SetSprite("Image/HUD/SkillCover");
        g->m_imageSkillCover[i]->SetEnabled(false);
        g->m_textSkillCD[i] = Label("CD", bt, "", 44, {}, {120, 60}, engine::TextAnchor::MiddleCenter,
                                    {1, 1, 1, 1});
        Image* cost = Panel("Cost", bt, {0, -56}, {64, 26}, {0.5f, 0.5f}, {0.08f, 0.16f, 0.4f, 0.9f});
        g->m_textSkillMP[i] = Label("MP", &cost->transform(), "", 20, {}, {64, 26}, engine::TextAnchor::MiddleCenter,
                                    {0.75f, 0.88f, 1, 1});
    }
    engine::Button* potion = IconButton("ButtonPotion", &field->transform(), {-790, 90}, 100, {0.5f, 0.5f},
                                        "Image/HUD/Potion", Color::White(), &ButtonPotionPress);
    Image* count = Panel("Count", &potion->transform(), {34, -34}, {40, 30}, {0.5f, 0.5f}, {0, 0, 0, 0.8f});
    g->m_textPotionNum = Label("Text", &count->transform(), "", 22, {}, {40, 30}, engine::TextAnchor::MiddleCenter);

    RectTransform* city = Rect("PartCity", root, {0, 0}, {4, 4}, bottomRight);
    g->m_partCity = city->object();
    engine::Button* interact = IconButton("ButtonInteract", &city->transform(), {-560, 200}, 150, {0.5f, 0.5f},
                                          "Image/HUD/SkillFrame", Color::White(), &ButtonInteractPress);
    g->m_partInteract = interact->object();
    g->m_imageInteract = Panel("Icon", &interact->transform(), {}, {120, 120}, {0.5f, 0.5f}, Color::White());
    for (int i = 0; i < 6; ++i) g->m_spriteInteract[i] = "Image/HUD/Interact" + std::to_string(i);

    engine::Button* chest = IconButton("ImagePickChest", root, {-250, 470}, 110, bottomRight, "Image/HUD/Chest",
                                       Color::White(), &ButtonPickChestPress);
    g->m_imagePickChest = chest->object()->GetComponent<Image>();
    g->m_imageAttackNumBack = Panel("AttackNumBack", root, {-140, 380}, {52, 52}, bottomRight, {0, 0, 0, 0.8f});
    g->m_textAttackNum = Label("Text", &g->m_imageAttackNumBack->transform(), "", 28, {}, {52, 52},
                               engine::TextAnchor::MiddleCenter);

    // Fellow orders (follow, seek, hold) and, in cities, the fellows' portraits.
    Image* fellow = Panel("PartFellow", root, {220, 390}, {390, 64}, bottomLeft);
    g->m_partFellow = fellow->object();
    const char* orders[3][3] = {{"跟随", "跟隨", "Follow"}, {"索敌", "索敵", "Seek"}, {"等待", "等待", "Hold"}};
    for (int i = 0; i < 3; ++i) {
        engine::Button* b = TextButton(i == 0 ? "ButtonFellow0" : i == 1 ? "ButtonFellow1" : "ButtonFellow2", &fellow->transform(),
                                       orders[i][0], orders[i][1], orders[i][2],
                                       {-125 + 125.0f * i, 0}, {118, 52}, {0.5f, 0.5f}, nullptr);
        b->onClick.AddListener([i] { ButtonFellowPress(i); });
        g->m_imageFellowTag[i] = Panel("Tag", &b->transform(), {0, -24}, {100, 5}, {0.5f, 0.5f}, kFrame);
    }
    // The fellows' column hangs under the pet button, clear of it: the first icon covered it.
    Image* list = Panel("PartFellowList", root, {70, -500}, {120, 310}, topLeft, {0, 0, 0, 0});
    g->m_partFellowList = list->object();
    for (int i = 0; i < 3; ++i) {
        engine::Button* b = IconButton("FellowIcon", &list->transform(), {0, 100 - 100.0f * i}, 96, {0.5f, 0.5f},
                                       nullptr, {0.2f, 0.2f, 0.25f, 0.9f}, &ButtonFellowIconPress);
        g->m_fellowIcon[i] = b->object();
        g->m_imageFellowIcon[i] = Panel("Icon", &b->transform(), {}, {88, 88}, {0.5f, 0.5f}, Color::White());
        g->m_textFellowLevel[i] = Label("Level", &b->transform(), "", 20, {0, -40}, {90, 24},
                                        engine::TextAnchor::MiddleCenter);
    }

    // Pad hints on the buttons the pad presses.
    engine::Transform* f = &field->transform();
    const char* hints[6] = {"B", "Y", "X", "A", "LB", "RB"};
    for (int i = 0; i < kSkillNum; ++i) {
        g->m_partXBox[i] = PadHint(&g->m_buttonSkill[i]->transform(), hints[i], {48, 48});
        g->m_partKey[i] = KeyHint(&g->m_buttonSkill[i]->transform(), i);
    }
    g->m_partXBox[6] = PadHint(&potion->transform(), "View", {0, 56});
    g->m_partXBox[7] = PadHint(&chest->transform(), "Menu", {0, 62});
    g->m_partXBox[8] = PadHint(&interact->transform(), "A", {60, 60});
    g->m_partXBox[9] = PadHint(f, "RT", {-250, 390});
    return o;
}

// Set on creation, not at Start: the HUD is hidden before it ever runs a frame.
void UI_GameUI::Awake() { m_UI = this; }

void UI_GameUI::Start() {
    m_UI = this;
    if (auto* scaler = object()->GetComponent<engine::CanvasScaler>())
        scaler->matchWidthOrHeight =
            engine::CanvasScaler::MatchForAspect(engine::Window::width(), engine::Window::height());
}

void UI_GameUI::OnDestroy() {
    if (m_UI != this) return;
    m_UI = nullptr;
    g_captions.clear();  // they were this HUD's texts
}

void UI_GameUI::ShowUI() {
    m_skillCD.fill(0);
    m_targetMonsterCtrl = nullptr;
    if (!m_UI) return;
    m_UI->object()->SetActive(true);
    GlobalCtrl::m_curUI.Reset(m_UI->object());
    RefreshStatic();
    RefreshDynamic();
    ButtonFellowPress(0);
}

void UI_GameUI::HideUI() {
    if (m_UI) m_UI->object()->SetActive(false);
}

// ---- refreshes ----

std::shared_ptr<Skill> UI_GameUI::GetWornSkill(int index) {
    if (index < 0 || index >= kSkillNum) return nullptr;
    const std::string& id = Player::m_wearingSkill[index];
    if (id.empty()) return nullptr;
    auto it = GlobalCtrl::m_dicSkill.find(id);
    return it == GlobalCtrl::m_dicSkill.end() ? nullptr : it->second;
}

void UI_GameUI::RefreshStatic() {
    if (!m_UI || !Player::m_playerCtrl) return;
    UI_GameUI& g = *m_UI;
    const bool city = InCity();
    for (Object* hint : g.m_partXBox) Show(hint, GameSetting::m_xboxController);
    SetText(g.m_textBigMap, GlobalCtrl::Lang3("地图", "地圖", "Map"));
    for (const Caption& c : g_captions) c.text->SetText(GlobalCtrl::Lang3(c.zh, c.tc, c.en));
    if (g.m_partMiniMap) ShowMiniMapIn(engine::RectTransform::Of(g.m_partMiniMap));
    SetText(g.m_textPlaceName, Player::m_curPlace ? Player::m_curPlace->m_name.GetStr() : "");
    Show(g.m_partCity, city);
    Show(g.m_partField, !city);
    SetText(g.m_textDate, Player::GetCurrentDate());
    SetText(g.m_textSeason, Player::GetCurrentSeason(false));
    Show(g.m_partTargetMonsterInfo, false);
    Show(g.m_partTargetNPCInfo, false);
    RefreshOutdoorParts();
    for (int i = 0; i < kSkillNum; ++i) {
        const std::string& id = Player::m_wearingSkill[i];
        std::shared_ptr<Skill> skill = GetWornSkill(i);
        if (!skill && !id.empty()) {
            // A mod change can remove a worn skill: the slot shows empty, said once per id.
            engine::LogOnce(engine::LogLevel::Warning, "worn skill missing " + id,
                            "worn skill " + id + " of slot " + std::to_string(i) + " is not in the skill table");
        }
        Show(g.m_buttonSkill[i], skill != nullptr);
        if (skill && g.m_imageSkill[i]) g.m_imageSkill[i]->SetSprite(skill->GetSpritePath());
    }
    int layout = std::clamp(GameSetting::m_rightDownPos, 0, 2);
    if (RectTransform* anchor = g.m_transformRightDown[layout]) {
        for (Object* part : {g.m_partCity, g.m_partField})
            if (part)
                if (auto* r = RectTransform::Of(part)) r->SetAnchoredPosition(anchor->anchoredPosition());
    }
    Show(g.m_tagNewMission, !Player::m_listNewMission.empty());
    SetText(g.m_textNewMissionCount, GlobalCtrl::GetNumStr((int)Player::m_listNewMission.size()));
    Show(g.m_partFellowList, city);
    if (city) {
        for (int k = 0; k < 3; ++k) {
            std::shared_ptr<NPC> fellow;
            if (k < (int)Player::m_listFellow.size()) {
                auto it = GlobalCtrl::m_dicNPC.find(Player::m_listFellow[k]);
                if (it != GlobalCtrl::m_dicNPC.end()) fellow = it->second;
            }
            Show(g.m_fellowIcon[k], fellow != nullptr);
            if (!fellow) continue;
            if (g.m_imageFellowIcon[k]) g.m_imageFellowIcon[k]->SetSprite(fellow->GetSpritePath());
            SetText(g.m_textFellowLevel[k], "Lv" + GlobalCtrl::GetNumStr(fellow->m_info.m_level));
        }
    }
    Show(g.m_buttonPet, !NetworkPlayer::m_isMultiPlayer);
    if (g.m_imagePet)
        g.m_imagePet->SetSprite(Player::m_hasPet ? GlobalCtrl::GetPetSpritePath(Player::m_petInfo.m_battleAttribute)
                                                 : g.m_spriteEgg);
}

void UI_GameUI::RefreshOutdoorParts() {
    if (!m_UI) return;
    bool outdoors = !Player::m_isIndoor;
    Show(m_UI->m_partMiniMap, outdoors);
    Show(m_UI->m_partBigMapButton, outdoors && !NetworkPlayer::m_isMultiPlayer);
    Show(m_UI->m_buttonNavigate, outdoors && InCity());
}

Color UI_GameUI::GetBarColor(float share) {
    if (share > 0.7f) return {0, 0.6f, 0, 1};
    if (share > 0.3f) return {0.5f, 0.5f, 0, 1};
    return {0.5f, 0.15f, 0, 1};
}

float UI_GameUI::GetSkillCost(const Skill& skill) {
    float cost = skill.GetMP();
    const SkillState& s = Player::m_skillState;
    if (s.m_magicMasterTime > 0) cost *= s.m_magicMasterSkillFactor;
    return cost;
}

void UI_GameUI::RefreshDynamic() {
    if (!m_UI || !Player::m_playerCtrl) return;
    UI_GameUI& g = *m_UI;
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    // 1. Numbers.
    SetText(g.m_textStrength, GlobalCtrl::GetNumStr(Player::GetStrength()));
    SetText(g.m_textStrengthLimit, "/" + GlobalCtrl::GetNumStr(Player::m_strengthLimit));
    SetText(g.m_textMoney, GlobalCtrl::Lang3("金币 ", "金幣 ", "Gold ") + GlobalCtrl::GetNumStr(Player::GetMoney()));
    bool critical = false;
    SetText(g.m_textAttack, GlobalCtrl::Lang3("攻击 ", "攻擊 ", "ATK ") +
                                Num(Player::GetAttackVal(true, critical, true, false, true)));
    SetText(g.m_textDefence, GlobalCtrl::Lang3("防御 ", "防禦 ", "DEF ") + Num(Player::GetDefenceVal(true, false, true)));
    const float hp = Player::GetHP(), hpLimit = Player::GetHPLimit(true);
    const float mp = Player::GetMP(), mpLimit = Player::GetMPLimit(true);
    SetText(g.m_textHP, Num(hp) + " / " + Num(hpLimit));
    SetText(g.m_textMP, Num(mp) + " / " + Num(mpLimit));
    // 2. Bars; the ground circle takes the HP colour.
    const float hpShare = hpLimit > 0 ? hp / hpLimit : 0, mpShare = mpLimit > 0 ? mp / mpLimit : 0;
    if (g.m_sliderHP) g.m_sliderHP->SetValueWithoutNotify(hpShare);
    if (g.m_sliderMP) g.m_sliderMP->SetValueWithoutNotify(mpShare);
    const Color barColor = GetBarColor(hpShare);
    if (g.m_imageHP) g.m_imageHP->color = barColor;
    if (hero->m_circleRender)
        if (auto* decal = hero->m_circleRender->GetComponent<engine::Decal>()) decal->color = barColor;
    if (g.m_sliderExp) {
        int need = GameValue::m_exp[std::clamp(Player::m_info.m_level - 1, 0, 98)];
        g.m_sliderExp->SetValueWithoutNotify(need > 0 ? std::clamp((float)Player::m_exp / need, 0.0f, 1.0f) : 1);
    }
    // 3. Potion regeneration marks.
    Show(g.m_imageHPAdding, Player::m_drugState.m_hpRecoveryLeftTime > 0);
    Show(g.m_imageMPAdding, Player::m_drugState.m_mpRecoveryLeftTime > 0);

    bool counterShown = false;
    if (!InCity()) {
        // 4. Fields and strongholds.
        Show(g.m_partHP, true);
        g.RefreshSkills();
        g.RefreshTargetMonster();
        int potions = (int)std::count_if(Player::m_bagDrug.begin(), Player::m_bagDrug.end(),
                                         [](const std::string& id) { return !id.empty(); });
        SetText(g.m_textPotionNum, GlobalCtrl::GetNumStr(potions));
        EquipmentObject* weapon = Player::m_wearingEquip[0];
        if (weapon && weapon->m_magic == EquipMagic::WeaponCritical) {
            counterShown = true;
            Show(g.m_imageAttackNumBack, true);
            SetText(g.m_textAttackNum, GlobalCtrl::GetNumStr(Player::m_enchantAttackNum));
            if (g.m_textAttackNum)
                g.m_textAttackNum->color = Player::m_hasCritical ? Color{0.5f, 0.5f, 0.5f, 1}
                                                                 : Color{1, 0.92156863f, 0.015686275f, 1};
        }
        g.m_targetInteract = nullptr;
    } else {
        // 5. Cities.
        Show(g.m_partHP, hpShare < 0.99f || mpShare < 0.99f);
        g.ChooseInteractTarget();
        CommonInteract* target = g.m_targetInteract;
        Show(g.m_partInteract, target != nullptr);
        NPC* npc = target ? target->GetNPC() : nullptr;
        if (target) {
            GlobalCtrl::m_tmpHighlighter.Reset(target->GetHighlighter());
            int icon = std::clamp(target->GetSpriteIndex(), 0, 5);
            if (g.m_imageInteract) g.m_imageInteract->SetSprite(g.m_spriteInteract[icon]);
        }
        Show(g.m_partTargetNPCInfo, npc != nullptr);
        if (npc) {
            if (g.m_imageTargetNPCIcon) g.m_imageTargetNPCIcon->SetSprite(npc->GetSpritePath());
            SetText(g.m_textTargetNPCName, npc->m_name.GetStr());
            SetText(g.m_textTargetRelationship, "♥ " + GlobalCtrl::GetNumStr(npc->GetRelationship()));
            SetText(g.m_textTargetNPCRace, GlobalCtrl::GetRaceStr(npc->m_race, false));
            SetText(g.m_textTargetNPCCareer, npc->GetCareerStr(false));
            const bool handIn = GameMission::HasMissionToHandIn(npc->m_id);
            SetText(g.m_textTargetMission,
                    handIn ? GlobalCtrl::Lang3("★ 可以交付任务", "★ 可以交付任務", "★ Mission ready to hand in")
                    : GameMission::OffersMission(npc->m_id) ? GlobalCtrl::Lang3("！ 有任务委托", "！ 有任務委託", "! Has a job for you")
                                                            : "");
            if (g.m_textTargetMission)
                g.m_textTargetMission->color = handIn ? Color{0.45f, 1, 0.55f, 1} : Color{1, 0.82f, 0.25f, 1};
        }
        // The markers over heads follow the missions' state.
        for (NPCCtrl* body : GlobalCtrl::m_listNPCCtrl)
            if (body) body->RefreshMissionTag();
    }
    // 6.
    if (!counterShown) {
        Show(g.m_imageAttackNumBack, false);
        SetText(g.m_textAttackNum, "");
    }
    // 7. A chest within reach.
    const Vector3 me = hero->transform().position();
    bool chestNear = std::any_of(GlobalCtrl::m_listBoxCtrl.begin(), GlobalCtrl::m_listBoxCtrl.end(), [&](BoxCtrl* b) {
        return b && (b->transform().position() - me).SqrMagnitude() < 40;
    });
    Show(g.m_imagePickChest, chestNear);
    // 8. The fellow orders, while there are fellows or summons of this player's.
    const auto& summons = GlobalCtrl::m_listSummonCtrl;
    bool fellows = NetworkPlayer::m_isMultiPlayer
                       ? std::any_of(summons.begin(), summons.end(),
                                     [](SummonCtrl* s) { return s && s->HasLocalAuthority(); })
                       : !summons.empty();
    Show(g.m_partFellow, fellows);
}

void UI_GameUI::RefreshSkills() {
    const float mp = Player::GetMP();
    for (int i = 0; i < kSkillNum; ++i) {
        std::shared_ptr<Skill> skill = GetWornSkill(i);
        if (!skill) continue;
        float cost = GetSkillCost(*skill);
        SetText(m_textSkillMP[i], GlobalCtrl::GetNumStr((int)(cost + 0.1f)));
        std::string mark;
        bool cover = true;
        if (m_skillCD[i] > 0) mark = GlobalCtrl::GetNumStr((int)m_skillCD[i]);
        else if (NetworkPlayer::m_isMultiPlayer && skill->m_multiplayerForbid) mark = "X";
        else if (cost > mp) mark = "!";
        else cover = false;
        SetText(m_textSkillCD[i], mark);
        // The image's own flag: the skill preview reads it too.
        if (m_imageSkillCover[i]) m_imageSkillCover[i]->SetEnabled(cover);
    }
}

void UI_GameUI::RefreshTargetMonster() {
    CommonMonsterCtrl* m = m_targetMonsterCtrl;
    Show(m_partTargetMonsterInfo, m != nullptr && m->m_monster != nullptr);
    if (!m || !m->m_monster) return;
    const Monster& def = *m->m_monster;
    if (m_imageTargetMonsterIcon) m_imageTargetMonsterIcon->SetSprite(def.GetSpritePath());
    SetText(m_textTargetMonsterName, def.m_name.GetStr());
    SetText(m_textTargetMonsterLevel, "Lv" + GlobalCtrl::GetNumStr(def.m_info.m_level));
    float share = m->m_hpLimit > 0 ? (float)(m->m_hp / m->m_hpLimit) : 0;
    SetText(m_textTargetHP, Num((float)m->m_hp) + " / " + Num((float)m->m_hpLimit));
    if (m_sliderTargetHP) m_sliderTargetHP->SetValueWithoutNotify(share);
    if (m_imageTargetHP) m_imageTargetHP->color = GetBarColor(share);
    SetText(m_textTargetAttackVal, GlobalCtrl::Lang3("攻击 ", "攻擊 ", "ATK ") + Num(m->GetAttackVal(true)));
    SetText(m_textTargetDefenceVal, GlobalCtrl::Lang3("防御 ", "防禦 ", "DEF ") + Num(m->GetDefenceVal(false)));
}

// ---- the interaction target ----

bool UI_GameUI::IsBetterTarget(Vector3 heroPos, Vector3 heroForward, Vector3 pos, float judgeDis,
                               const std::function<float(float)>& angleLimit, float& bestAngle) {
    Vector3 to = pos - heroPos;
    float d = to.Magnitude();
    if (d > judgeDis) return false;
    double n = std::sqrt((double)to.SqrMagnitude() * (double)heroForward.SqrMagnitude());
    float angle = 0;
    if (n >= 1e-15) {
        double c = std::clamp((double)Vector3::Dot(to, heroForward) / n, -1.0, 1.0);
        angle = (float)(std::acos(c) * 57.29578);
    }
    if (!(angle < bestAngle) || angle > angleLimit(d)) return false;
    bestAngle = angle;
    return true;
}

void UI_GameUI::ChooseInteractTarget() {
    m_targetInteract = nullptr;
    GlobalCtrl::m_tmpHighlighter.Reset(nullptr);
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    if (!hero) return;
    const Vector3 me = hero->transform().position(), fwd = hero->transform().forward();
    float best = 360;
    for (NPCCtrl* npc : GlobalCtrl::m_listNPCCtrl) {
        if (!npc || !npc->object()->activeInHierarchy()) continue;
        if (IsBetterTarget(me, fwd, npc->transform().position(), npc->GetJudgeDis(),
                           [npc](float d) { return npc->GetJudgeAngle(d); }, best))
            m_targetInteract = npc;
    }
    // Interactables come second and win only with a smaller angle.
    for (InteractCtrl* ic : GlobalCtrl::m_listInteractCtrl) {
        if (!ic || !ic->object()->activeInHierarchy()) continue;
        const float limit = ic->GetJudgeAngle();
        if (IsBetterTarget(me, fwd, ic->transform().position(), ic->GetJudgeDis(), [limit](float) { return limit; }, best))
            m_targetInteract = ic;
    }
}

// ---- per frame ----

void UI_GameUI::Update() {
    if (GlobalCtrl::m_curUI.Get() != object()) return;
    if (GlobalCtrl::TakeEscapeRelease()) ButtonMenuPress();
    // E or Enter presses the interact button while it shows.
    if (PadAInteracts() && GlobalCtrl::TakeKeyPress({engine::Key::E, engine::Key::Return, engine::Key::KeypadEnter}))
        ButtonInteractPress();
    // The desktop's bag key, B or I (the bag closes on it again).
    if (HeroInput::KeysActive() && BagKeyDown()) {
        ButtonBagPress();
        return;
    }
    // M opens the world map as its button does (the button shows only where travel is allowed).
    if (HeroInput::KeysActive() && engine::Input::GetKeyUp(engine::Key::M) && m_partBigMapButton &&
        m_partBigMapButton->activeInHierarchy())
        ButtonBigMapPress();
    if (engine::Time::frameCount % 15 == 0) RefreshDynamic();
    const float dt = engine::Time::deltaTime;
    for (float& cd : m_skillCD)
        if (cd > 0) cd -= dt;
    if (m_targetMonsterTime > 0) {
        m_targetMonsterTime -= dt;
        if (m_targetMonsterTime <= 0) m_targetMonsterCtrl = nullptr;
    }
    if (GameSetting::m_xboxController) ReadPad();
    if (HeroInput::PlayKeyDown()) m_keyboardInUse = true;
    else if (engine::Input::fingersActive()) m_keyboardInUse = false;
    for (Object* cap : m_partKey) Show(cap, m_keyboardInUse && !GameSetting::m_xboxController);
}

bool UI_GameUI::PadAInteracts() {
    return m_UI && Shown(m_UI->m_partCity) && Shown(m_UI->m_partInteract);
}

void UI_GameUI::ReadPad() {
    using engine::Input;
    auto released = [](int button) {
        if (!Input::GetKeyUp(button)) return false;
        SoundManager::Play(SoundType::ButtonPress);
        return true;
    };
    auto skill = [](int i) { SkillSlotPress(i); };
    if (released(XBox::B)) skill(0);
    if (released(XBox::Y)) skill(1);
    if (released(XBox::X)) skill(2);
    if (released(XBox::A)) {
        if (PadAInteracts()) ButtonInteractPress();
        else skill(3);
    }
    if (released(XBox::LB)) skill(4);
    if (released(XBox::RB)) skill(5);
    if (released(XBox::View) && Shown(m_partField)) ButtonPotionPress();
    if (released(XBox::Menu) && m_imagePickChest && Shown(m_imagePickChest->object())) ButtonPickChestPress();
}

void UI_GameUI::OnApplicationFocus(bool /*focused*/) { SaveOnLeaving(); }

void UI_GameUI::OnApplicationQuit() { SaveOnLeaving(); }

void UI_GameUI::SaveOnLeaving() {
    if (!object()->activeInHierarchy() || !Player::m_curPlace) return;
    SaveLoadManager::Save(InCity());
}

// ---- skills ----

void UI_GameUI::ButtonSkillPress(int index) {
    std::shared_ptr<Skill> skill = GetWornSkill(index);
    if (!skill) return;
    // The same refusals for the buttons, the keys 1-6 and the pad.
    if (NetworkPlayer::m_isMultiPlayer && skill->m_multiplayerForbid) return;
    if (Player::m_isDying) return;
    if (MoveControl::m_isMoving && !skill->m_useInMoving) return;
    if (m_UI && m_UI->m_imageSkillCover[index] && m_UI->m_imageSkillCover[index]->enabled()) return;
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    if (!hero) return;
    hero->ExecuteSkill(skill);
    RefreshDynamic();
}

void UI_GameUI::SkillSlotPress(int index) {
    if (index < 0 || index >= kSkillNum || !m_UI) return;
    engine::Button* b = m_UI->m_buttonSkill[index];
    if (b && b->object()->activeInHierarchy()) ButtonSkillPress(index);
}

void UI_GameUI::UseSkill(const std::shared_ptr<Skill>& skill) {
    if (!skill) return;
    // The slot the skill is worn in now: one taken off before its event gets no cool-down.
    for (int i = 0; i < kSkillNum; ++i) {
        if (Player::m_wearingSkill[i] != skill->m_id) continue;
        m_skillCD[i] = skill->GetCD() - Player::GetEquipSkillCD(skill->m_id);
        break;
    }
    Player::AddMP(-GetSkillCost(*skill));
    Player::AddSkillExp(skill->m_id, Player::m_difficulty == GameDifficulty::VeryEasy ? 2 : 1);
}

// ---- other buttons ----

void UI_GameUI::ButtonInteractPress() {
    if (Player::m_isDying) return;
    SaveLoadManager::Save(true);
    if (m_UI && m_UI->m_targetInteract) m_UI->m_targetInteract->ExecuteInteract();
    HeroIdle();
}

void UI_GameUI::ButtonFellowPress(int index) {
    if (index < 0 || index > 2) return;
    PlayerCtrl::m_fellowBehavior = index;
    if (m_UI)
        for (int i = 0; i < 3; ++i) Show(m_UI->m_imageFellowTag[i], i == index);
    if (GlobalCtrl::m_listSummonCtrl.empty()) return;
    static const char* const kTips[3][3] = {
        {"[F] 当前同伴已切换为<跟随自己>模式", "[F] 當前同伴已切換為<跟隨自己>模式", "[F] Set fellows to follow me."},
        {"[A] 当前同伴已切换为<主动索敌>模式", "[A] 當前同伴已切換為<主動索敵>模式", "[A] Set fellows to seek the enemies."},
        {"[S] 当前同伴已切换为<原地等待>模式", "[S] 當前同伴已切換為<原地等待>模式", "[S] Set fellows to hold position."},
    };
    GlobalCtrl::ShowCenterTips(GlobalCtrl::Lang3(kTips[index][0], kTips[index][1], kTips[index][2]), 2, false);
}
