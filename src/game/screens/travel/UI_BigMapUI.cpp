/*
 * Builds the world map screen once and turns its presses into travel or a co-op lobby. A press on
 * a marker sets m_place, and RefreshSelection redraws the info panel and the gold rings from it.
 * Go and Multiplayer either act at once or, when the control type is still 0, open the aiming
 * choice. In that case m_confirmType remembers which of the two was asked for, and Update carries
 * it out on a later frame, once the choice raises its static finish flag. Journey is the one path
 * that spends strength, saves and starts the load.
 */
#include "game/screens/travel/UI_BigMapUI.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "game/content/GamePlace.h"
#include "game/content/ModManager.h"
#include "game/core/GameSetting.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/Player.h"
#include "game/player/SaveLoadManager.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/menus/UI_ControlTypeUI.h"
#include "game/screens/menus/UI_MultiplayerUI.h"
#include "game/screens/travel/UI_BigMapTagUI.h"
#include "game/screens/travel/UI_SelectControlTypeUI.h"
#include "game/screens/travel/WorldMapLayout.h"
#include "game/screens/travel/UI_LoadingUI.h"

using engine::Object;

UI_BigMapUI* UI_BigMapUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_BigMapUI::m_UI);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_BigMapUI", [] { return std::make_unique<UI_BigMapUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/BigMapUI", &UI_BigMapUI::Create);
    return true;
}();

// One marker on the map: the picture (the button), the name plate under it, the type icon
// and the two markers above it.
UI_BigMapTagUI* MakeTag(UI_BigMapUI* s, engine::Transform* map, const worldmap::MapPlace& p) {
    using namespace engine;
    const float size = (float)worldmap::kPictureSize;
    // u and v are fractions of the map, and positions count from its centre. u = 0.75 lands a
    // quarter of the map's width to the right, and v = 0.25 a quarter of its height below the
    // centre.
    Vector2 pos{(p.u - 0.5f) * worldmap::kMapWidth, (p.v - 0.5f) * worldmap::kMapHeight};
    RectTransform* root = ui::CreateRect(std::string("Place_") + p.id, map, pos, {size, size + 60});
    auto* tag = root->object()->AddComponent<UI_BigMapTagUI>();
    tag->m_placeID = p.id;
    // The ring is made before the picture, so it lies behind it and only its extra 22 units show,
    // 11 on each side. It takes no raycasts, so presses near the edge do not stop at it.
    Image* ring = ui::CreateImage("ImageSelected", &root->transform(), {0, 20}, {size + 22, size + 22});
    ring->SetSprite(std::string("Image/BigMap/") + p.id);  // the picture's round shape, lit gold
    ring->color = Color(1, 0.86f, 0.4f, 0.9f);
    ring->raycastTarget = false;
    ring->object()->SetActive(false);
    tag->m_imageSelected = ring;
    Image* pic = ui::CreateImage("ImagePlace", &root->transform(), {0, 20}, {size, size});
    pic->SetSprite(std::string("Image/BigMap/") + p.id);
    // Nearly transparent pixels do not take the press, so the empty corners of one picture do not
    // block a marker lying under them.
    pic->alphaHitTestMinimumThreshold = UI_BigMapTagUI::kAlphaHitThreshold;
    auto* button = pic->object()->AddComponent<UI_MyButton>();
    button->targetGraphic = pic;
    // The listener keeps its own copy of the id. It also holds the raw screen pointer, which is
    // good as long as the button lives under that same screen.
    std::string id = p.id;
    button->onClick.AddListener([s, id] { s->ButtonPlacePress(id); });
    tag->m_imagePlace = pic;
    // Pictures and tags are each pushed once per marker, so the same index in m_imagePlace and
    // m_listTag means the same place, in the order of kPlaces.
    s->m_imagePlace.push_back(pic);

    // The picture is raised by 20, so its lower edge is at 20 - size/2. The 40 high plate reaches
    // up to 16 - size/2, which leaves a gap of 4 between them.
    Image* plate = ui::CreateImage("NamePlate", &root->transform(), {0, -size / 2 - 4}, {size + 40, 40},
                                   Color(0.1f, 0.08f, 0.06f, 0.78f));
    plate->raycastTarget = false;
    tag->m_imageTag = ui::CreateImage("ImageTag", &plate->transform(), {-(size + 40) / 2 + 20, 0}, {30, 30});
    tag->m_imageTag->raycastTarget = false;
    tag->m_textName = menus::MakeText("TextName", &plate->transform(), "", 24, {12, 0}, {size, 38});
    tag->m_imageLock = ui::CreateImage("ImageLock", &root->transform(), {size / 2 - 16, size / 2 + 4}, {52, 52});
    tag->m_imageLock->raycastTarget = false;
    // Where the lock would be: a new place is never locked, and the picture's other top corner
    // runs into the name plate of a place up and to its left.
    tag->m_imageNew = ui::CreateImage("ImageNew", &root->transform(), {size / 2 - 16, size / 2 + 4}, {60, 30},
                                      Color(0.86f, 0.2f, 0.16f, 1));
    tag->m_imageNew->raycastTarget = false;
    menus::MakeText("Text", &tag->m_imageNew->transform(), "NEW", 20, {0, 0}, {60, 30}, TextAnchor::MiddleCenter,
                    Color(1, 0.96f, 0.86f, 1));
    s->m_listTag.push_back(tag);
    return tag;
}
}  // namespace

// The children are made first and InitUI runs last, because InitUI writes into the labels, the
// markers and the Go button without testing them for null.
Object* UI_BigMapUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("BigMapUI", 20, parent);
    auto* s = root->AddComponent<UI_BigMapUI>();
    Transform* rt = &root->transform();
    auto* back = ui::CreateStretched("Background", rt)->object()->AddComponent<Image>();
    back->color = Color(0.05f, 0.06f, 0.09f, 1);

    // The map on the left, the selection panel on the right.
    Image* frame = menus::MakePanel("PartMap", rt, {-240, 0}, {worldmap::kMapWidth + 12, worldmap::kMapHeight + 12});
    Image* map = ui::CreateImage("ImageMap", &frame->transform(), {0, 0}, {worldmap::kMapWidth, worldmap::kMapHeight});
    map->SetSprite("Image/BigMap/Map");
    map->raycastTarget = false;
    for (const worldmap::MapPlace& p : worldmap::kPlaces) MakeTag(s, &map->transform(), p);

    Image* panel = menus::MakePanel("PartInfo", rt, {712, 0}, {440, 980});
    Transform* pt = &panel->transform();
    s->m_textName = menus::MakeText("TextName", pt, "", 44, {0, 420}, {400, 70}, TextAnchor::MiddleCenter, menus::kGold);
    s->m_textDescription = menus::MakeText("TextDescription", pt, "", 28, {0, 200}, {390, 360}, TextAnchor::UpperLeft);
    s->m_textUnlock = menus::MakeText("TextUnlock", pt, "", 28, {0, -20}, {390, 80}, TextAnchor::UpperLeft,
                                      Color(0.95f, 0.78f, 0.5f, 1));
    // Go's border shows whether it may be used.
    s->m_imageGoBorder = ui::CreateImage("ImageGoBorder", pt, {0, -140}, {352, 108}, menus::kGold);
    // The border is 6 units larger than the button on each side and lies behind it, so it shows as
    // a rim. RefreshSelection fades it through its alpha.
    s->m_imageGoBorder->raycastTarget = false;
    UI_MyButton* go = menus::MakeButton("ButtonGo", pt, "", {0, -140}, {340, 96}, 40);
    UI_MyButton* multi = menus::MakeButton("ButtonMultiplayer", pt, "", {0, -260}, {340, 84}, 32);
    UI_MyButton* control = menus::MakeButton("ButtonControlType", pt, "", {0, -360}, {340, 72}, 28);
    UI_MyButton* close = menus::MakeButton("ButtonClose", pt, "", {0, -440}, {340, 72}, 30, SoundType::ButtonCancelPress);
    s->m_buttonGo = go;
    s->m_textGo = menus::LabelOf(go);
    s->m_textMultiplayer = menus::LabelOf(multi);
    s->m_textClose = menus::LabelOf(close);
    // A symbol needs no translation, so InitUI does not touch this label.
    menus::LabelOf(control)->SetText("⚙");
    go->onClick.AddListener([s] { s->ButtonGoPress(); });
    multi->onClick.AddListener([s] { s->ButtonMultiplayerPress(); });
    control->onClick.AddListener([s] { s->ButtonControlTypePress(); });
    close->onClick.AddListener([s] { s->ButtonClosePress(); });
    s->InitUI();
    return root;
}

void UI_BigMapUI::OpenUI() {
    // Noted before Open, which may fill m_UI. A screen made by this very call has already run
    // InitUI at the end of Create, so only a kept one needs it again.
    bool existed = m_UI != nullptr;
    if (UI_BigMapUI* ui = UI_Base::Open(m_UI, "BigMapUI", true); ui && existed) ui->InitUI();
}

void UI_BigMapUI::OnDestroy() {
    // The pointer is cleared only by the instance it names, so the late destruction of an older
    // screen cannot wipe the pointer to a newer one.
    if (m_UI == this) m_UI = nullptr;
}

void UI_BigMapUI::InitUI() {
    // Each opening selects the place the hero is in, not the last one looked at. CanGo refuses the
    // current place, so Go starts out disabled. With no current place the selection is null and
    // the panel stays blank.
    m_place = Player::m_curPlace;
    // The markers refresh themselves as they become active; the first opening made them.
    for (UI_BigMapTagUI* tag : m_listTag) tag->Refresh();
    m_textClose->SetText(GlobalCtrl::Lang3("关闭", "關閉", "Close"));
    m_textGo->SetText(GlobalCtrl::Lang3("前往", "前往", "Go"));
    m_textMultiplayer->SetText(GlobalCtrl::Lang3("多人联机", "多人聯機", "Multiplayer"));
    RefreshSelection();
}

bool UI_BigMapUI::CanGo(const GamePlace& place) {
    // Places are compared by id, not by pointer. Without a current place nothing counts as
    // current, and the lock and the scene name alone decide.
    bool current = Player::m_curPlace && Player::m_curPlace->m_id == place.m_id;
    return !place.IsLock() && !current && !place.m_sceneName.empty();
}

std::string UI_BigMapUI::GetUnlockLine(const GamePlace& place) {
    // The lock is tested first, so a locked place with a strength cost shows its condition and not
    // the cost.
    if (place.IsLock())
        return GlobalCtrl::Lang3("解锁条件: ", "解鎖條件: ", "Unlock Condition: ") + place.m_unlockCondition.GetStr();
    if (place.m_strengthCost > 0)
        return GlobalCtrl::Lang3("体力消耗: ", "體力消耗: ", "Strength Cost: ") + std::to_string(place.m_strengthCost);
    return "";
}

void UI_BigMapUI::ButtonPlacePress(const std::string& placeID) {
    auto it = GlobalCtrl::m_dicPlace.find(placeID);
    // A marker whose id is not in the place table leaves the earlier selection as it was.
    if (it == GlobalCtrl::m_dicPlace.end()) return;
    m_place = it->second;
    RefreshSelection();
}

void UI_BigMapUI::RefreshSelection() {
    // Without a selection the texts are emptied and Go is disabled here, because everything below
    // reads through m_place.
    if (!m_place) {
        m_textName->SetText("");
        m_textDescription->SetText("");
        m_textUnlock->SetText("");
        m_buttonGo->SetInteractable(false);
        m_imageGoBorder->color.a = 0.5f;
        return;
    }
    // Every ring is set, not just the new one, which also switches off the ring of the previous
    // selection.
    for (UI_BigMapTagUI* tag : m_listTag) tag->m_imageSelected->object()->SetActive(tag->m_placeID == m_place->m_id);
    m_textName->SetText(m_place->m_name.GetStr());
    m_textDescription->SetText(m_place->m_description.GetStr());
    m_textUnlock->SetText(GetUnlockLine(*m_place));
    bool usable = CanGo(*m_place);
    m_buttonGo->SetInteractable(usable);
    m_imageGoBorder->color.a = usable ? 1.0f : 0.5f;
}

void UI_BigMapUI::ButtonGoPress() {
    // A place the hero cannot enter is refused before anything is spent or closed.
    if (!m_place || !CanGo(*m_place)) return;
    // Strength is tested before the aiming question opens, so a hero who cannot pay is not asked.
    // It is spent only in Journey.
    if (!Player::CheckEnoughStrength(m_place->m_strengthCost)) return;
    // A city needs no aiming choice, and a control type other than 0 has already settled it. Only
    // type 2 turns auto aim on, so entering a city with type 0 turns it off.
    if (m_place->m_type == PlaceType::City || GameSetting::m_controlType != 0) {
        PlayerCtrl::m_isAutoAim = GameSetting::m_controlType == 2;
        Journey();
        return;
    }
    // Set before the choice opens, because Update reads it to know what the answer is for.
    m_confirmType = 0;
    UI_SelectControlTypeUI::OpenUI();
}

void UI_BigMapUI::Journey() {
    // This copy keeps the place alive and fixed through the save, the hiding of the map and the
    // start of the load, whatever happens to m_place.
    std::shared_ptr<GamePlace> place = m_place;
    bool leavingCity = Player::m_curPlace && Player::m_curPlace->m_type == PlaceType::City;
    // Spent before the save, so continuing from this save does not give the cost back.
    Player::AddStrength(-place->m_strengthCost, 1);
    SaveLoadManager::Save(leavingCity);
    GlobalCtrl::HideUI(object());
    // Load type 0 brings the hero to point P1, outdoors, and false makes it a single-player load.
    UI_LoadingUI::LoadPlace(place, 0, false);
}

void UI_BigMapUI::ButtonMultiplayerPress() {
    // Both refusals come before the aiming choice, so a player who may not join is told so at once
    // and m_confirmType stays as it was.
    if (ModManager::m_state == 1) {
        GlobalCtrl::ShowCenterTips("使用Mod无法进行多人联机游戏", 2, false);
        return;
    }
    if (Player::m_isCheat || Player::m_isInvalid) {
        GlobalCtrl::ShowCenterTips(GlobalCtrl::Lang3("数据异常，无法进行多人联机游戏", "數據異常，無法進行多人聯機遊戲",
                                                     "Can not start multiplayer game. Your game data is mismatching."),
                                   2, false);
        return;
    }
    if (GameSetting::m_controlType != 0) {
        // The same rule as for Go: type 2 is auto aim, and any other type that is not 0 is manual.
        PlayerCtrl::m_isAutoAim = GameSetting::m_controlType == 2;
        UI_MultiplayerUI::OpenUI(m_place);
        return;
    }
    m_confirmType = 1;
    UI_SelectControlTypeUI::OpenUI();
}

void UI_BigMapUI::ButtonControlTypePress() { UI_ControlTypeUI::OpenUI(); }

void UI_BigMapUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_BigMapUI::Update() {
    // While another screen is in front, neither Escape nor a finished choice is handled here. The
    // choice waits in its static flag until the map is the current screen again.
    if (!IsCurrentUI()) return;
    if (menus::TakeEscape(this)) {
        ButtonClosePress();
        return;
    }
    if (!UI_SelectControlTypeUI::m_isFinish) return;
    // The flag is lowered before acting on it, so one answer starts one journey or lobby and not
    // another on the next frame.
    UI_SelectControlTypeUI::m_isFinish = false;
    PlayerCtrl::m_isAutoAim = UI_SelectControlTypeUI::m_isAuto;
    // Travel asks CanGo again, because the answer comes on a later frame than the press on Go that
    // was tested then.
    if (m_confirmType == 1) UI_MultiplayerUI::OpenUI(m_place);
    else if (m_place && CanGo(*m_place)) Journey();
}
