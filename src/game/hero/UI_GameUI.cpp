#include "game/hero/UI_GameUI.h"

#include "engine/render/Window.h"
#include "engine/ui/UI.h"
#include "game/content/GamePlace.h"
#include "game/core/NetworkPlayer.h"
#include "game/player/Player.h"
#include "game/hero/HeroControls.h"
#include "engine/core/Time.h"
#include "game/content/Skill.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/MoveControl.h"
#include "game/hero/PlayerCtrl.h"

UI_GameUI* UI_GameUI::m_UI = nullptr;
CommonMonsterCtrl* UI_GameUI::m_targetMonsterCtrl = nullptr;
float UI_GameUI::m_targetMonsterTime = 0;
std::array<float, 6> UI_GameUI::m_skillCD{};

namespace {
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_GameUI", [] { return std::make_unique<UI_GameUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/GameUI", &UI_GameUI::Create);
    return true;
}();
}  // namespace

engine::Object* UI_GameUI::Create(engine::Transform* parent) {
    engine::Object* o = engine::ui::CreateCanvas("GameUI", 10, parent);
    o->AddComponent<UI_GameUI>();
    BuildHeroControls(&o->transform());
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
    if (m_UI == this) m_UI = nullptr;
}

void UI_GameUI::ShowUI() {
    if (!m_UI) return;
    m_UI->object()->SetActive(true);
    GlobalCtrl::m_curUI.Reset(m_UI->object());
    RefreshStatic();
    RefreshDynamic();
}

void UI_GameUI::HideUI() {
    if (m_UI) m_UI->object()->SetActive(false);
}

void UI_GameUI::RefreshStatic() { RefreshOutdoorParts(); }

void UI_GameUI::RefreshOutdoorParts() {
    if (!m_UI) return;
    bool outdoors = !Player::m_isIndoor;
    bool city = Player::m_curPlace && Player::m_curPlace->m_type == PlaceType::City;
    if (m_UI->m_partMiniMap) m_UI->m_partMiniMap->SetActive(outdoors);
    if (m_UI->m_partBigMapButton) m_UI->m_partBigMapButton->SetActive(outdoors && !NetworkPlayer::m_isMultiPlayer);
    if (m_UI->m_buttonNavigate) m_UI->m_buttonNavigate->SetActive(outdoors && city);
}
void UI_GameUI::RefreshDynamic() {}

void UI_GameUI::Update() {
    for (float& cd : m_skillCD)
        if (cd > 0) cd -= engine::Time::deltaTime;
}

void UI_GameUI::ButtonSkillPress(int index) {
    if (index < 0 || index >= 6) return;
    auto it = GlobalCtrl::m_dicSkill.find(Player::m_wearingSkill[index]);
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    if (it == GlobalCtrl::m_dicSkill.end() || !it->second || !hero) return;
    const std::shared_ptr<Skill>& skill = it->second;
    if ((NetworkPlayer::m_isMultiPlayer && skill->m_multiplayerForbid) || Player::m_isDying ||
        (MoveControl::m_isMoving && !skill->m_useInMoving) || m_skillCD[index] > 0 || skill->GetMP() > Player::GetMP())
        return;
    hero->ExecuteSkill(skill);
}

void UI_GameUI::UseSkill(const std::shared_ptr<Skill>& skill) {
    if (!skill) return;
    for (int i = 0; i < 6; ++i)
        if (Player::m_wearingSkill[i] == skill->m_id) {
            m_skillCD[i] = skill->GetCD() - Player::GetEquipSkillCD(skill->m_id);
            break;  // a slot that no longer wears it gets nothing
        }
    Player::AddMP(-skill->GetMP());
    Player::AddSkillExp(skill->m_id, Player::m_difficulty == GameDifficulty::VeryEasy ? 2 : 1);
}
