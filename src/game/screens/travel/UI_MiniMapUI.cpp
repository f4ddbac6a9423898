/*
 * Builds and runs the full-screen map of the current place. Create lays out the widgets and ends
 * in InitUI, which takes the picture from the minimap camera's target texture, sets the labels and
 * calls RefreshNameTags; opening a screen that already exists goes through InitUI again. The tags
 * form a pool that grows when needed and is reused by index, so tag i shows entry i of
 * m_listShowNPCCtrl. The saved show-names setting decides whether any tag is visible.
 * ShowFollowCamera works without an open map screen: it puts another camera's picture into a
 * corner that its caller hands in.
 */
#include "game/screens/travel/UI_MiniMapUI.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "engine/render/Camera.h"
#include "game/core/CameraCtrl.h"
#include "game/content/GamePlace.h"
#include "game/content/NPC.h"
#include "game/core/GameSetting.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/menus/UI_AttributeUI.h"
#include "game/screens/travel/UI_TransferUI.h"
#include "game/story/GameMission.h"
#include "game/story/MissionObject.h"
#include "game/world/NPCCtrl.h"

using engine::Object;

UI_MiniMapUI* UI_MiniMapUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_MiniMapUI::m_UI);

constexpr float kViewSize = 940;  // the square map view, canvas units

// The lambda runs during static initialisation for its side effect, and the bool only gives it
// something to initialise. The builder is what turns the name used by OpenUI into a screen, so the
// two names have to change together.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_MiniMapUI", [] { return std::make_unique<UI_MiniMapUI>(); });
    engine::Templates::RegisterBehaviour("UI_MiniMapNameUI", [] { return std::make_unique<UI_MiniMapNameUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/MiniMapUI", &UI_MiniMapUI::Create);
    return true;
}();
}  // namespace

// A tag has no NPC between MakeTag and the refresh that fills it, hence the test.
void UI_MiniMapNameUI::ButtonPress() {
    if (m_npc) UI_AttributeUI::OpenNPC(m_npc);
}

Object* UI_MiniMapUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("MiniMapUI", 20, parent);
    auto* s = root->AddComponent<UI_MiniMapUI>();
    Transform* rt = &root->transform();
    auto* back = ui::CreateStretched("Background", rt)->object()->AddComponent<Image>();
    back->color = Color(0.04f, 0.05f, 0.07f, 0.96f);

    Image* frame = menus::MakePanel("PartMap", rt, {-200, 0}, {kViewSize + 16, kViewSize + 16});
    RectTransform* view = ui::CreateRect("MapView", &frame->transform(), {0, 0}, {kViewSize, kViewSize});
    s->m_imageMap = view->object()->AddComponent<RawImage>();
    s->m_imageMap->raycastTarget = false;
    // The picture, the measuring rectangle and the tags' parent are one rect, so a point computed
    // from its size serves unchanged as a tag's anchored position.
    s->m_transformBase = view;
    s->m_transformContent = view;

    Image* side = menus::MakePanel("PartSide", rt, {620, 0}, {480, kViewSize + 16});
    Transform* st = &side->transform();
    Object* names = ui::CreateRect("PartShowName", st, {0, 380}, {420, 90})->object();
    s->m_partShowName = names;
    Image* box = ui::CreateImage("ToggleShowName", &names->transform(), {-150, 0}, {64, 64},
                                 Color(0.03f, 0.03f, 0.06f, 0.9f));
    Image* check = ui::CreateImage("Checkmark", &box->transform(), {0, 0}, {40, 40}, menus::kGold);
    // Clicks on the check mark fall through to the box below it, which is the toggle's target
    // graphic.
    check->raycastTarget = false;
    auto* toggle = box->object()->AddComponent<UI_MyToggle>();
    toggle->targetGraphic = box;
    toggle->graphic = check;
    toggle->onValueChanged.AddListener([s](bool on) { s->ToggleShowNameChange(on); });
    s->m_toggleShowName = toggle;
    s->m_textShowName = menus::MakeText("TextShowName", &names->transform(), "", 34, {50, 0}, {300, 64},
                                        TextAnchor::MiddleLeft);
    s->m_textTips = menus::MakeText("TextTips", st, "", 26, {0, 300}, {420, 60}, TextAnchor::MiddleCenter, menus::kMuted);
    UI_MyButton* transfer = menus::MakeButton("ButtonTransfer", st, "", {0, -300}, {360, 90}, 34);
    s->m_buttonTransfer = transfer;
    s->m_textTransfer = menus::LabelOf(transfer);
    transfer->onClick.AddListener([s] { s->ButtonTransferPress(); });
    UI_MyButton* close = menus::MakeButton("ButtonClose", st, "", {0, -410}, {360, 84}, 32, SoundType::ButtonCancelPress);
    menus::LabelOf(close)->SetText("✕");
    close->onClick.AddListener([s] { s->ButtonClosePress(); });
    // Comes last because InitUI uses the widget pointers set above without testing them.
    s->InitUI();
    return root;
}

void UI_MiniMapUI::OpenUI() {
    // Read before Open, which can fill m_UI. A screen made by this call has been through InitUI in
    // Create already, so only one that was there before needs the refresh.
    bool existed = m_UI != nullptr;
    if (UI_MiniMapUI* ui = UI_Base::Open(m_UI, "MiniMapUI", true); ui && existed) ui->InitUI();
}

void UI_MiniMapUI::OnEnable() {
    if (engine::Camera* cam = GlobalCtrl::m_cameraMiniMap.Get()) cam->SetEnabled(true);
}

void UI_MiniMapUI::OnDisable() {
    if (engine::Camera* cam = GlobalCtrl::m_cameraMiniMap.Get()) cam->SetEnabled(false);
}

void UI_MiniMapUI::OnDestroy() {
    // Only the instance the pointer names may clear it; destroying another one leaves the current
    // screen reachable.
    if (m_UI == this) m_UI = nullptr;
}

void UI_MiniMapUI::InitUI() {
    // With no minimap camera the image keeps the texture it had, and the rest of the screen is
    // still set up.
    if (engine::Camera* cam = GlobalCtrl::m_cameraMiniMap.Get()) m_imageMap->texture = cam->targetTexture;
    // Set silently: a notification would run ToggleShowNameChange, which writes the setting back
    // and refreshes the tags once more. The check mark is then switched by hand to match.
    m_toggleShowName->SetIsOnWithoutNotify(GameSetting::m_showMiniMapName);
    if (m_toggleShowName->graphic) m_toggleShowName->graphic->SetEnabled(GameSetting::m_showMiniMapName);
    // No current place counts as not a city. Elsewhere the switch is hidden, but the tags still
    // follow the saved setting.
    const bool city = Player::m_curPlace && Player::m_curPlace->m_type == PlaceType::City;
    m_buttonTransfer->object()->SetActive(city);
    m_partShowName->SetActive(city);
    m_textTips->object()->SetActive(city);
    m_textTransfer->SetText(GlobalCtrl::Lang3("传送", "傳送", "Transfer"));
    m_textShowName->SetText(GlobalCtrl::Lang3("显示名字", "顯示名字", "Show Name"));
    m_textTips->SetText(GlobalCtrl::Lang3("不含室内NPC", "不含室內NPC", "Not include the indoor NPC."));
    RefreshNameTags();
}

engine::Color UI_MiniMapUI::TagColor(const std::string& npcID, const std::vector<std::string>& clientIDs) {
    const auto& givers = GameMission::m_listRandomClientID;
    if (std::find(givers.begin(), givers.end(), npcID) != givers.end()) return {0, 1, 0, 1};
    if (std::find(clientIDs.begin(), clientIDs.end(), npcID) != clientIDs.end())
        return {1, 0.92156863f, 0.015686275f, 1};
    return {0.8f, 0.8f, 0.8f, 1};
}

// Scales the camera's 0 to 1 viewport coordinates to the view: (0.25, 0.5) in a 940 by 940 view
// gives (235, 470). Points outside the camera's picture are not clamped and land outside the view.
// Without a camera the result is (0, 0), the lower left corner.
engine::Vector2 UI_MiniMapUI::PlaceOnMap(engine::Vector3 world, engine::Vector2 viewSize) {
    engine::Camera* cam = GlobalCtrl::m_cameraMiniMap.Get();
    if (!cam) return {};
    engine::Vector3 vp = cam->WorldToViewportPoint(world);
    return {vp.x * viewSize.x, vp.y * viewSize.y};
}

void UI_MiniMapUI::ShowFollowCamera(engine::RectTransform* corner) {
    using namespace engine;
    if (!corner) return;
    // Looking the child up by name lets repeated calls reuse one view instead of stacking a new
    // one each time.
    Transform* found = corner->transform().Find("MiniMapView");
    RawImage* view = found ? found->object()->GetComponent<RawImage>() : nullptr;
    if (!view) {
        RectTransform* r = ui::CreateStretched("MiniMapView", &corner->transform());
        // On a stretched rect this is relative to the parent: a corner 200 units wide gets a
        // picture 192 wide.
        r->SetSizeDelta({-8, -8});
        r->transform().SetSiblingIndex(0);  // under the corner's frame and hero mark
        view = r->object()->AddComponent<RawImage>();
        view->raycastTarget = false;
    }
    // The camera is looked up on each call, so a rig that appeared or was replaced since the last
    // call is picked up. With no rig or no target texture the view is hidden, and a later call can
    // show it again.
    Transform* cam = CameraMiniMapCtrl::m_transformCamera;
    Camera* camera = cam ? cam->object()->GetComponent<Camera>() : nullptr;
    view->texture = camera ? camera->targetTexture : nullptr;
    view->object()->SetActive(view->texture != nullptr);
}

UI_MiniMapNameUI* UI_MiniMapUI::MakeTag() {
    using namespace engine;
    Image* img = ui::CreateImage("NameTag", &m_transformContent->transform(), {0, 0}, {120, 34}, Color(0.05f, 0.05f, 0.08f, 0.8f));
    RectTransform* r = RectTransform::Of(img->object());
    // Must agree with PlaceOnMap, whose result counts from the same corner.
    r->SetAnchors({0, 0}, {0, 0});  // placed from the view's lower left
    auto* tag = img->object()->AddComponent<UI_MiniMapNameUI>();
    tag->m_image = img;
    tag->m_textName = menus::MakeText("TextName", &img->transform(), "", 22, {0, 0}, {116, 32});
    auto* b = img->object()->AddComponent<UI_MyButton>();
    b->targetGraphic = img;
    // Captures the tag and not an NPC, since a refresh may give the same tag to someone else; the
    // NPC is read at the press.
    b->onClick.AddListener([tag] { tag->ButtonPress(); });
    m_listNameBoxUI.push_back(tag);
    return tag;
}

void UI_MiniMapUI::RefreshNameTags() {
    // Cleared before the early return too, so with names off the list holds no bodies from an
    // earlier refresh.
    m_listShowNPCCtrl.clear();
    if (!GameSetting::m_showMiniMapName) {
        for (UI_MiniMapNameUI* t : m_listNameBoxUI) t->object()->SetActive(false);
        return;
    }
    // Strictly above the limit: a body at exactly -30 counts as indoors and gets no tag. MakeTag
    // appends to the pool, which is what ends the loop that follows.
    for (NPCCtrl* body : GlobalCtrl::m_listNPCCtrl)
        if (body && body->m_npc && body->transform().position().y > kIndoorHeight) m_listShowNPCCtrl.push_back(body);
    while (m_listNameBoxUI.size() < m_listShowNPCCtrl.size()) MakeTag();
    // Surplus tags are hidden and kept for later: with 12 tags and 9 bodies, 0 to 8 show and 9 to
    // 11 are switched off.
    for (size_t i = 0; i < m_listNameBoxUI.size(); ++i) m_listNameBoxUI[i]->object()->SetActive(i < m_listShowNPCCtrl.size());

    // The client IDs are gathered once here, so TagColor need not walk the missions for each tag.
    m_tmpListStr.clear();
    for (const auto& mission : Player::m_listMissionObject)
        if (mission) m_tmpListStr.push_back(mission->m_clientID);
    const engine::Vector2 viewSize = m_transformBase->size();
    for (size_t i = 0; i < m_listShowNPCCtrl.size(); ++i) {
        NPCCtrl* body = m_listShowNPCCtrl[i];
        UI_MiniMapNameUI* tag = m_listNameBoxUI[i];
        engine::RectTransform::Of(tag->object())->SetAnchoredPosition(PlaceOnMap(body->transform().position(), viewSize));
        tag->m_npc = body->m_npc;
        // The text has to be in place before its preferred width is read below.
        tag->m_textName->SetText(body->m_npc->m_name.GetStr());
        tag->m_textName->color = TagColor(body->m_npc->m_id, m_tmpListStr);
        // The plate fits its name, so neighbours overlap less.
        float width = std::clamp(tag->m_textName->preferredWidth() + 14, 60.0f, 220.0f);
        // The width is the text plus 14, held between 60 and 220: a name 100 units wide gives 114,
        // one of 20 gives 60 and one of 300 gives 220.
        engine::RectTransform::Of(tag->object())->SetSizeDelta({width, 34});
        engine::RectTransform::Of(tag->m_textName->object())->SetSizeDelta({width, 32});
    }
}

void UI_MiniMapUI::ToggleShowNameChange(bool isOn) {
    // Stored first, because RefreshNameTags reads the setting and not the argument.
    GameSetting::m_showMiniMapName = isOn;
    RefreshNameTags();
}

void UI_MiniMapUI::ButtonTransferPress() {
    GlobalCtrl::HideUI(object());
    UI_TransferUI::OpenUI();
}

void UI_MiniMapUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_MiniMapUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}
