#pragma once
// The main HUD screen: the root screen of every place. Only the root-screen shell and the
// calls the player model makes are here; the HUD's panels come with the HUD.
#include "game/core/UI_Base.h"

class UI_GameUI : public UI_RootBase {
public:
    ZARN_BEHAVIOUR(UI_GameUI)
    static UI_GameUI* m_UI;

    int GetSortOrder() const override { return 10; }

    // Activates the HUD and makes it the current screen.
    static void ShowUI();
    // Deactivates the HUD.
    static void HideUI();
    static void RefreshStatic();
    static void RefreshDynamic();
    // The skill button of worn slot `index` (0-5): the HUD's buttons, the pad and the keys
    // 1-6 press it. Waits for the HUD's skill panel.
    static void ButtonSkillPress(int index);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static engine::Object* Create(engine::Transform* parent);
};
