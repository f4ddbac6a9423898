#include "game/hero/UI_GameUI.h"

#include "engine/core/Time.h"
#include "engine/render/Window.h"
#include "engine/ui/UI.h"
#include "game/content/GamePlace.h"
#include "game/content/Skill.h"
#include "game/core/NetworkPlayer.h"
#include "game/player/Player.h"
#include "game/hero/HeroControls.h"
#include "game/hero/PlayerCtrl.h"
#include "game/hero/WaitingCalls.h"

UI_GameUI* UI_GameUI::m_UI = nullptr;
CommonMonsterCtrl* UI_GameUI::m_targetMonsterCtrl = nullptr;
float UI_GameUI::m_targetMonsterTime = 0;
float UI_GameUI::m_skillCD[6] = {};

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

// The press without the HUD's panels: a worn, ready, affordable skill goes to the hero.
void UI_GameUI::ButtonSkillPress(int index) {
    if (index < 0 || index >= 6 || Player::m_isDying) return;
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    auto it = GlobalCtrl::m_dicSkill.find(Player::m_wearingSkill[index]);
    if (!hero || it == GlobalCtrl::m_dicSkill.end() || !it->second) return;
    if (m_skillCD[index] > 0 || Player::GetMP() < it->second->GetMP()) return;
    hero->ExecuteSkill(it->second);
}

void UI_GameUI::UseSkill(const std::shared_ptr<Skill>& skill) {
    if (!skill) return;
    // A skill taken off before its cast lands puts no cool-down on another slot.
    for (int i = 0; i < 6; ++i) {
        if (Player::m_wearingSkill[i] != skill->m_id) continue;
        m_skillCD[i] = skill->GetCD() - Player::GetEquipSkillCD(skill->m_id);
        break;
    }
    Player::SetMP(Player::GetMP() - skill->GetMP());
    Player::AddSkillExp(skill->m_id, Player::m_difficulty == GameDifficulty::VeryEasy ? 2 : 1);
}

void UI_GameUI::Update() {
    for (float& cd : m_skillCD)
        if (cd > 0) cd -= engine::Time::deltaTime;
}
