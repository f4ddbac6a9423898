#pragma once
// The main HUD screen: the root screen of every place. Only the root-screen shell and the
// calls the player model makes are here; the HUD's panels come with the HUD.
#include <array>
#include <memory>

#include "game/core/UI_Base.h"

class CommonMonsterCtrl;
class Skill;
namespace engine {
class Image;
}

class UI_GameUI : public UI_RootBase {
public:
    ZARN_BEHAVIOUR(UI_GameUI)
    static UI_GameUI* m_UI;
    // The monster whose HP the top panel shows and the seconds it stays (the HUD counts
    // them down; the panel itself comes with the HUD).
    static CommonMonsterCtrl* m_targetMonsterCtrl;
    static float m_targetMonsterTime;
    // Seconds of cool-down left in each worn skill slot.
    static std::array<float, 6> m_skillCD;

    // Parts that only show outdoors (null until the HUD's panels are laid out).
    engine::Object* m_partMiniMap = nullptr;
    engine::Object* m_partBigMapButton = nullptr;
    engine::Object* m_buttonNavigate = nullptr;
    // The cover of each worn skill slot: shown while the skill cannot be used.
    std::array<engine::Image*, 6> m_imageSkillCover{};

    int GetSortOrder() const override { return 10; }

    // Activates the HUD and makes it the current screen.
    static void ShowUI();
    // Deactivates the HUD.
    static void HideUI();
    static void RefreshStatic();
    // The HUD's rules for the outdoor parts: the minimap while not indoors, the big-map
    // button while not indoors and not in a room, the navigation button only in a city and
    // not indoors. Going through a door applies them.
    static void RefreshOutdoorParts();
    static void RefreshDynamic();
    // The skill button of worn slot `index` (0-5): the HUD's buttons, the pad and the keys
    // 1-6 press it. Refused while dying, while the stick moves the hero (unless the skill
    // may be cast moving), in a room for a skill forbidden there, while the slot cools down
    // or when MP is short; otherwise the hero casts it.
    static void ButtonSkillPress(int index);
    // Spends a cast skill: the cool-down (less the equipment's) on the slot that wears it,
    // the MP, and skill experience (2 at Very Easy, else 1).
    static void UseSkill(const std::shared_ptr<Skill>& skill);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static engine::Object* Create(engine::Transform* parent);
};
