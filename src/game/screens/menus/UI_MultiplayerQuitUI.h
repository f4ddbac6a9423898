#pragma once
// The menu of a room game (the HUD's menu button while in a room): end the co-op game, which
// takes this player home alone in single play, or go back to playing. The game runs on under it.
#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"

class UI_MultiplayerQuitUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_MultiplayerQuitUI)

    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textEnd = nullptr;
    engine::Text* m_textCancel = nullptr;
    static UI_MultiplayerQuitUI* m_UI;

    static void OpenUI();

    void RefreshStatic();
    // Leaves the room and loads the home city in single play.
    void ButtonEndPress();
    void ButtonCancelPress();

    void Start() override { RefreshStatic(); }
    void Update() override;
    void OnDestroy() override;

    static engine::Object* Create(engine::Transform* parent);
};
