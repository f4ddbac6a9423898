#pragma once
// The victory screen at the end of a run: the run summed up in nine rows. Closing it
// unlocks Very Hard on this device after a Hard or Very Hard win and turns the run into
// free play.
#include <string>

#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"

class UI_WinUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_WinUI)

    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textClose = nullptr;
    engine::Text* m_textVersion = nullptr;
    engine::Text* m_textTime = nullptr;
    engine::Text* m_textName = nullptr;
    engine::Text* m_textCheat = nullptr;
    engine::Text* m_textMod = nullptr;
    engine::Image* m_imageCG = nullptr;
    engine::Text* m_textInfoStatic[9] = {};
    engine::Text* m_textInfoDynamic[9] = {};

    static UI_WinUI* m_UI;

    static void OpenUI();

    void Start() override { InitUI(); }
    void Update() override;
    void OnDestroy() override;

    void InitUI();
    void RefreshTextStatic();
    void RefreshDynamic();
    // The unlock check, then the screen closes and the run goes on as free play.
    void ButtonClosePress();

    // The play time label: hours with one decimal and the unit.
    static std::string GetTimeStr(double seconds);
    // An NPC's name in the current language; "-" for none.
    static std::string GetNPCNameOrDash(const std::string& npcID);

    static engine::Object* Create(engine::Transform* parent);
};
