/*
 * Shows the bag's drugs of type Temp as a list at the right of the screen and uses one when its
 * row is pressed. InitUI takes a list of distinct ids from ListPotions into m_listPotion and fills
 * a pool of rows by index. RowPress turns an index back into an id through that same list, then
 * checks the drug table and the bag again before anything is used. One press uses one drug,
 * empties one bag slot and hides the screen; opening it again rebuilds the list.
 */
#include "game/screens/travel/UI_PotionUI.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "game/content/Drug.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"

using engine::Object;

UI_PotionUI* UI_PotionUI::m_UI = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_PotionUI::m_UI);

constexpr float kListWidth = 760, kViewHeight = 560;

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_PotionUI", [] { return std::make_unique<UI_PotionUI>(); });
    engine::Templates::RegisterBehaviour("UI_PotionRowUI", [] { return std::make_unique<UI_PotionRowUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/PotionUI", &UI_PotionUI::Create);
    return true;
}();
}  // namespace

void UI_PotionRowUI::ButtonPress() {
    // Only the index is passed on; m_listPotion gives it its meaning.
    if (m_baseUI) m_baseUI->RowPress(m_index);
}

Object* UI_PotionUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("PotionUI", 20, parent);
    auto* s = root->AddComponent<UI_PotionUI>();
    Transform* rt = &root->transform();
    // The HUD stays in view: the list stands at the right, over the field.
    Image* panel = menus::MakePanel("Panel", rt, {480, 20}, {kListWidth + 40, kViewHeight + 150});
    Transform* pt = &panel->transform();
    s->m_textTitle = menus::MakeText("TextTitle", pt, "", 40, {0, kViewHeight / 2 + 40}, {500, 60},
                                     TextAnchor::MiddleCenter, menus::kGold);
    RectTransform* view = ui::CreateRect("ScrollView", pt, {0, -25}, {kListWidth, kViewHeight});
    view->object()->AddComponent<Image>()->color = Color(0, 0, 0, 0.25f);
    view->object()->AddComponent<RectMask>();  // rows scrolled out of the view are neither drawn nor hit
    s->m_scroll = view->object()->AddComponent<ScrollRect>();
    RectTransform* content = ui::CreateRect("Content", &view->transform(), {0, 0}, {kListWidth, kViewHeight}, {0.5f, 1});
    content->SetPivot({0.5f, 1});
    s->m_scroll->content = content;
    s->m_parentTransform = content;
    UI_MyButton* close = menus::MakeButton("ButtonClose", pt, "✕", {kListWidth / 2 - 20, kViewHeight / 2 + 40},
                                           {72, 72}, 32, SoundType::ButtonCancelPress);
    close->onClick.AddListener([s] { s->ButtonClosePress(); });
    // The rows hang on the content rect and the title is set without a test, so this has to follow
    // the layout above.
    s->InitUI();
    return root;
}

UI_PotionRowUI* UI_PotionUI::MakeRow() {
    using namespace engine;
    // Taken before the row is added to the pool, so it is both the row's place from the top and
    // its index in m_listPotion.
    const int k = (int)m_listRow.size();
    Image* back = ui::CreateImage("Row" + std::to_string(k), &m_parentTransform->transform(), {0, -kRowHeight * (k + 0.5f)},
                                  {kListWidth - 16, kRowHeight - 10}, Color(0.14f, 0.13f, 0.2f, 0.92f));
    RectTransform* r = RectTransform::Of(back->object());
    r->SetAnchors({0.5f, 1}, {0.5f, 1});
    // Given again after the anchors change, since the offset now counts from the content's top
    // edge; half a row height down puts row 0 directly under it.
    r->SetAnchoredPosition({0, -kRowHeight * (k + 0.5f)});
    auto* row = back->object()->AddComponent<UI_PotionRowUI>();
    auto* b = back->object()->AddComponent<UI_MyButton>();
    b->targetGraphic = back;
    b->m_soundType = SoundType::None;  // drinking has its own sound
    // The whole row is the button, so the icon takes no raycasts of its own. The handler captures
    // the row and reads its index at the press.
    b->onClick.AddListener([row] { row->ButtonPress(); });
    Transform* t = &back->transform();
    const float w = kListWidth - 16;
    row->m_baseUI = this;
    row->m_index = k;
    row->m_imageIcon = ui::CreateImage("ImageIcon", t, {-w / 2 + 56, 0}, {84, 84});
    row->m_imageIcon->raycastTarget = false;
    row->m_textName = menus::MakeText("TextName", t, "", 30, {-w / 2 + 250, 22}, {280, 44}, TextAnchor::MiddleLeft,
                                      menus::kGold);
    row->m_textDescription = menus::MakeText("TextDescription", t, "", 22, {70, -18}, {w - 170, 56},
                                             TextAnchor::MiddleLeft);
    m_listRow.push_back(row);
    return row;
}

void UI_PotionUI::OpenUI() {
    bool existed = m_UI != nullptr;
    // Create fills a new screen itself, so only one that existed before this call is refreshed, to
    // match what the bag holds now.
    if (UI_PotionUI* ui = UI_Base::Open(m_UI, "PotionUI", false); ui && existed) ui->InitUI();
}

void UI_PotionUI::OnDestroy() {
    if (m_UI == this) m_UI = nullptr;
}

// Gives the ids in the order they first appear in the bag, each once, however many slots hold it.
// If "a" and "b" are both Temp drugs, the bag "a", "", "b", "a" gives "a", "b". Ids missing from
// the drug table are left out, as are null entries and drugs of other types.
std::vector<std::string> UI_PotionUI::ListPotions() {
    std::vector<std::string> out;
    for (const std::string& id : Player::m_bagDrug) {
        if (id.empty() || std::find(out.begin(), out.end(), id) != out.end()) continue;
        auto it = GlobalCtrl::m_dicDrug.find(id);
        if (it != GlobalCtrl::m_dicDrug.end() && it->second && it->second->m_type == DrugType::Temp) out.push_back(id);
    }
    return out;
}

// A short list still gets the minimum height, and a longer one grows by one row height for each
// entry.
float UI_PotionUI::ContentHeight(int rows) { return std::max(kRowHeight * rows, kMinContentHeight); }

void UI_PotionUI::InitUI() {
    m_textTitle->SetText(GlobalCtrl::Lang3("药水", "藥水", "Potion"));
    // Kept as a member because RowPress must read the same list the rows were filled from, even if
    // the bag has changed in between.
    m_listPotion = ListPotions();
    const int n = (int)m_listPotion.size();
    float height = ContentHeight(n);
    if (m_parentTransform->size().y != height) m_scroll->SetContentHeight(height);
    while ((int)m_listRow.size() < n) MakeRow();
    for (int k = 0; k < (int)m_listRow.size(); ++k) {
        UI_PotionRowUI* row = m_listRow[k];
        row->object()->SetActive(k < n);
        if (k >= n) continue;
        // The lookup cannot fail here: ListPotions has just kept only ids that have a non-null
        // entry in the table.
        const Drug& drug = *GlobalCtrl::m_dicDrug.at(m_listPotion[k]);
        row->m_imageIcon->SetSprite(drug.GetSpritePath());
        row->m_textName->SetText(drug.m_name.GetStr());
        row->m_textDescription->SetText(drug.m_description.GetStr());
    }
}

void UI_PotionUI::RowPress(int index) {
    // Refuses an index beyond the current list, such as that of a hidden row left from a longer
    // one.
    if (index < 0 || index >= (int)m_listPotion.size()) return;
    const std::string id = m_listPotion[index];
    auto it = GlobalCtrl::m_dicDrug.find(id);
    // Finds the first slot with this id, so one drug goes and duplicates stay. The slot is blanked
    // and not erased, which keeps the other slots in place: using "a" from "a", "b", "a" leaves
    // "", "b", "a".
    auto slot = std::find(Player::m_bagDrug.begin(), Player::m_bagDrug.end(), id);
    // Both lookups must succeed before the drug takes effect, so one that has left the bag since
    // the list was filled is not used.
    if (it == GlobalCtrl::m_dicDrug.end() || slot == Player::m_bagDrug.end()) return;
    // The slot iterator is written to after this call, so the code relies on ExecuteUse not
    // resizing the bag.
    it->second->ExecuteUse();
    SoundManager::Play(SoundType::UseDrug);
    *slot = "";
    // The rows still show the bag as it was before the use; hiding the screen avoids a refresh
    // here, as the next OpenUI does it.
    GlobalCtrl::HideUI(object());
}

void UI_PotionUI::ButtonClosePress() { GlobalCtrl::HideUI(object()); }

void UI_PotionUI::Update() {
    if (menus::TakeEscape(this)) ButtonClosePress();
}
