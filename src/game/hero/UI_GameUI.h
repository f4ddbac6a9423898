#pragma once
// The main HUD screen: the root screen of every place. Only the root-screen shell, the
// calls the player model makes and the skill slots' spending are here; the HUD's panels come
// with the HUD.
#include <memory>

#include "game/core/UI_Base.h"

class CommonMonsterCtrl;
class Skill;

class UI_GameUI : public UI_RootBase {
public:
    ZARN_BEHAVIOUR(UI_GameUI)
    static UI_GameUI* m_UI;
    // The monster whose HP the top panel shows and the seconds it stays (the HUD counts
    // them down; the panel itself comes with the HUD).
    static CommonMonsterCtrl* m_targetMonsterCtrl;
    static float m_targetMonsterTime;
    // Seconds left on each of the six worn skill slots (below 0 counts as ready).
    static float m_skillCD[6];

    // Parts that only show outdoors (null until the HUD's panels are laid out).
    engine::Object* m_partMiniMap = nullptr;
    engine::Object* m_partBigMapButton = nullptr;
    engine::Object* m_buttonNavigate = nullptr;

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
    // 1-6 press it. Waits for the HUD's skill panel.
    static void ButtonSkillPress(int index);
    // Spends a cast: the cool-down of the slot wearing it (the skill's minus the equipment's),
    // its MP and its experience (+2 on Very Easy, else +1).
    static void UseSkill(const std::shared_ptr<Skill>& skill);
    // The slots' cool-downs run down on scaled time.
    void Update() override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static engine::Object* Create(engine::Transform* parent);
};
