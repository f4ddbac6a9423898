#pragma once
// The main HUD screen: the root screen of every place. Only the root-screen shell and the
// calls the player model makes are here; the HUD's panels come with the HUD.
#include "game/core/UI_Base.h"

class CommonMonsterCtrl;

class UI_GameUI : public UI_RootBase {
public:
    ZARN_BEHAVIOUR(UI_GameUI)
    static UI_GameUI* m_UI;
    // The monster whose HP the top panel shows and the seconds it stays (the HUD counts
    // them down; the panel itself comes with the HUD).
    static CommonMonsterCtrl* m_targetMonsterCtrl;
    static float m_targetMonsterTime;

    int GetSortOrder() const override { return 10; }

    // Activates the HUD and makes it the current screen.
    static void ShowUI();
    // Deactivates the HUD.
    static void HideUI();
    static void RefreshStatic();
    static void RefreshDynamic();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static engine::Object* Create(engine::Transform* parent);
};
