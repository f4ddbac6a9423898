/*
 * Lists the bodies of GlobalCtrl::m_listNPCCtrl and sends the hero walking to the one chosen.
 * InitUI fills a pool of rows in which row k stands for body k, and a press hands that index back
 * to RowPress, which looks the body up again in the live list. RowPress then settles the
 * destination, going through DoorFor when the body is below the indoor limit, and AutoWalk passes
 * it to the hero's navigation agent. The index is the only link between row and body, so both must
 * keep the same order.
 */
#include "game/screens/travel/UI_NavigateUI.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/content/NPC.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/travel/TravelLayout.h"
#include "game/screens/travel/UI_MiniMapUI.h"
#include "game/world/NPCCtrl.h"
#include "game/world/TransferCtrl.h"

using engine::Object;

UI_NavigateUI* UI_NavigateUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_NavigateUI::m_UI);

constexpr float kListWidth = 1300, kViewHeight = 760;

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_NavigateUI", [] { return std::make_unique<UI_NavigateUI>(); });
    engine::Templates::RegisterBehaviour("UI_NavigateRowUI", [] { return std::make_unique<UI_NavigateRowUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/NavigateUI", &UI_NavigateUI::Create);
    return true;
}();
}  // namespace

void UI_NavigateRowUI::ButtonPress() {
    // The row knows only its index; which NPC that means is settled by the list screen at the
    // press.
    if (m_baseUI) m_baseUI->RowPress(m_index);
}

Object* UI_NavigateUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("NavigateUI", 20, parent);
    auto* s = root->AddComponent<UI_NavigateUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.6f);
    Image* panel = menus::MakePanel("Panel", rt, {0, -10}, {kListWidth + 60, kViewHeight + 200});
    Transform* pt = &panel->transform();
    menus::MakeText("TextTitle", pt, "NPC", 44, {0, kViewHeight / 2 + 50}, {600, 70}, TextAnchor::MiddleCenter,
                    menus::kGold);
    RectTransform* view = ui::CreateRect("ScrollView", pt, {0, -20}, {kListWidth, kViewHeight});
    auto* mask = view->object()->AddComponent<Image>();
    mask->color = Color(0, 0, 0, 0.25f);
    view->object()->AddComponent<RectMask>();  // rows scrolled out of the view are neither drawn nor hit
    s->m_scroll = view->object()->AddComponent<ScrollRect>();
    RectTransform* content = ui::CreateRect("Content", &view->transform(), {0, 0}, {kListWidth, kViewHeight}, {0.5f, 1});
    // Anchor and pivot both sit at the top centre, so the content grows downwards as rows are
    // added and the first row stays at the top.
    content->SetPivot({0.5f, 1});
    s->m_scroll->content = content;
    s->m_parentTransform = content;
    UI_MyButton* close = menus::MakeButton("ButtonClose", pt, "✕", {kListWidth / 2 - 10, kViewHeight / 2 + 50},
                                           {84, 84}, 36, SoundType::ButtonCancelPress);
    close->onClick.AddListener([s] { s->ButtonClosePress(); });
    s->InitUI();
    return root;
}

UI_NavigateRowUI* UI_NavigateUI::MakeRow() {
    using namespace engine;
    // The pool size before the push is the new row's index, and it fixes both its position and the
    // body it stands for. Centres lie half a row below each row's top: row 0 at -75, row 2 at
    // -375. Each row is 138 high, which leaves a gap of 12.
    const int k = (int)m_listRow.size();
    RectTransform* r = ui::CreateRect("Row" + std::to_string(k), &m_parentTransform->transform(), {0, -kRowHeight * (k + 0.5f)},
                                      {kListWidth - 20, kRowHeight - 12}, {0.5f, 1});
    auto* back = r->object()->AddComponent<Image>();
    back->color = Color(0.14f, 0.13f, 0.2f, 0.92f);
    auto* row = r->object()->AddComponent<UI_NavigateRowUI>();
    Transform* t = &r->transform();
    row->m_baseUI = this;
    row->m_index = k;
    const float w = kListWidth - 20;
    row->m_imageIcon = travel::MakePortrait(t, {-w / 2 + 75, 0}, 116);
    row->m_textName = menus::MakeText("TextName", t, "", 34, {-w / 2 + 290, 32}, {280, 50}, TextAnchor::MiddleLeft,
                                      menus::kGold);
    row->m_textCareer = menus::MakeText("TextCareer", t, "", 26, {-w / 2 + 290, -14}, {280, 40}, TextAnchor::MiddleLeft);
    row->m_textLevel = menus::MakeText("TextLevel", t, "", 26, {-w / 2 + 290, -50}, {280, 36}, TextAnchor::MiddleLeft,
                                       menus::kMuted);
    row->m_textDescription = menus::MakeText("TextDescription", t, "", 24, {60, 0}, {560, 120}, TextAnchor::MiddleLeft);
    row->m_textIndoor = menus::MakeText("TextIndoor", t, "", 26, {w / 2 - 290, 0}, {140, 40}, TextAnchor::MiddleCenter,
                                        Color(0.6f, 0.85f, 1, 1));
    UI_MyButton* go = menus::MakeButton("ButtonGo", t, "", {w / 2 - 110, 0}, {180, 84}, 32);
    row->m_textGo = menus::LabelOf(go);
    // The row is captured, and it stays in the pool for reuse, so the handler is attached once and
    // not at each refresh.
    go->onClick.AddListener([row] { row->ButtonPress(); });
    m_listRow.push_back(row);
    return row;
}

void UI_NavigateUI::OpenUI() {
    bool existed = m_UI != nullptr;
    // A newly built list was filled by Create. One that already existed is filled again here,
    // because the NPCs of the place may have changed since.
    if (UI_NavigateUI* ui = UI_Base::Open(m_UI, "NavigateUI", true); ui && existed) ui->InitUI();
}

void UI_NavigateUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

// Never less than the height of the view: 5 rows need 750 and get 760, while 6 rows get 900 and
// can scroll.
float UI_NavigateUI::ContentHeight(int rows) { return std::max(kRowHeight * rows, kMinContentHeight); }

void UI_NavigateUI::InitUI() {
    const auto& bodies = GlobalCtrl::m_listNPCCtrl;
    const int n = (int)bodies.size();
    float height = ContentHeight(n);
    // The scroll height is touched only when it differs. Rows are then added up to the number of
    // bodies, and ones made for a longer list are kept but hidden.
    if (m_parentTransform->size().y != height) m_scroll->SetContentHeight(height);
    while ((int)m_listRow.size() < n) MakeRow();
    for (int k = 0; k < (int)m_listRow.size(); ++k) {
        UI_NavigateRowUI* row = m_listRow[k];
        row->object()->SetActive(k < n);
        // An entry without a body or an NPC is passed over but still takes up its row, so the
        // later rows keep the index that RowPress expects.
        if (k >= n || !bodies[k] || !bodies[k]->m_npc) continue;
        const NPC& npc = *bodies[k]->m_npc;
        travel::SetPortrait(row->m_imageIcon, npc.GetSpritePath(), npc.m_name.GetStr());
        row->m_textName->SetText(npc.m_name.GetStr());
        row->m_textCareer->SetText(npc.GetCareerStr(false));
        row->m_textLevel->SetText("Lv" + std::to_string(npc.m_info.m_level));
        row->m_textDescription->SetText(npc.m_description.GetStr());
        row->m_textGo->SetText(GlobalCtrl::Lang3("前往", "前往", "Go"));
        // The exact opposite of the map's test for a tag, so an NPC marked indoors here has no tag
        // there.
        bool indoor = bodies[k]->transform().position().y <= UI_MiniMapUI::kIndoorHeight;
        row->m_textIndoor->SetText(indoor ? GlobalCtrl::Lang3("在室内", "在室內", "Indoor") : "");
    }
}

TransferCtrl* UI_NavigateUI::DoorFor(engine::Vector3 npcPos) {
    TransferCtrl* best = nullptr;
    // Starting from the reach makes one comparison do both jobs, limit and minimum. Doors at 12
    // and 8 units give the one at 8, a door at exactly 30 is refused, and of two equally near the
    // earlier in the list wins. The distance includes height, which keeps doors on the outdoor
    // level away from rooms far below.
    float bestDis = kDoorReach;
    for (TransferCtrl* door : TransferCtrl::m_listTransferCtrl) {
        float d = (door->transform().position() - npcPos).Magnitude();
        if (d < bestDis) best = door, bestDis = d;
    }
    return best;
}

void UI_NavigateUI::AutoWalk(engine::Vector3 destination) {
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    // Leaves before the flag is set, so m_isAutoGoing does not turn true when there is no hero or
    // agent to do the walking.
    if (!hero || !hero->m_navAgent) return;
    Player::m_isAutoGoing = true;
    hero->m_navAgent->Resume();
    hero->m_navAgent->SetDestination(destination);
    hero->m_navAgent->speed = Player::GetMoveSpeed(true);
    hero->PlayRunAnimation();
}

void UI_NavigateUI::RowPress(int index) {
    // The list closes first, so it goes away even when no walk can be started below.
    GlobalCtrl::HideUI(object());
    const auto& bodies = GlobalCtrl::m_listNPCCtrl;
    // The live list may have become shorter, or lost this body, since the rows were filled.
    if (index < 0 || index >= (int)bodies.size() || !bodies[index]) return;
    engine::Vector3 destination = bodies[index]->transform().position();
    if (destination.y <= UI_MiniMapUI::kIndoorHeight) {
        TransferCtrl* door = DoorFor(destination);
        // Without a near door, or with one that has no partner, the hero stays where he is.
        if (!door || !door->m_relateCtrl) return;
        // The door found is the inner one, near the NPC; its partner is the outer end. For an NPC
        // at height -50 with a door 8 units away, the hero walks to that door's partner and not to
        // the NPC.
        destination = door->m_relateCtrl->transform().position();
    }
    AutoWalk(destination);
}

void UI_NavigateUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_NavigateUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}
