#pragma once
// Three small screens with fixed texts: the letter to the player (from the help screen),
// how mods are installed (from the mod screen), and an empty screen with a close button
// that nothing opens. Their texts are the same in every language.
#include <string>

#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"

class UI_AboutGameUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_AboutGameUI)
    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textPlayer = nullptr;
    engine::Text* m_textLetter = nullptr;
    std::string m_strB;
    static UI_AboutGameUI* m_UI;

    static void OpenUI();
    void Start() override { InitUI(); }
    void Update() override;
    void OnDestroy() override;
    void InitUI();
    void ButtonClosePress();
    static engine::Object* Create(engine::Transform* parent);
};

class UI_AboutModUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_AboutModUI)
    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textDescription = nullptr;
    std::string m_strB;
    static UI_AboutModUI* m_UI;

    static void OpenUI();
    // The folder the game reads mods from on this machine.
    static std::string ModFolder();
    void Start() override { InitUI(); }
    void Update() override;
    void OnDestroy() override;
    void InitUI();
    void ButtonClosePress();
    static engine::Object* Create(engine::Transform* parent);
};

class UI_LoadUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_LoadUI)
    static UI_LoadUI* m_UI;
    static void OpenUI();
    void OnDestroy() override;
    void ButtonClosePress();
    static engine::Object* Create(engine::Transform* parent);
};
