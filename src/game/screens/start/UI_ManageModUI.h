#pragma once
// The mod screen, opened from the start screen: lists the mods found, loads the one pressed
// and removes a loaded one. Loading and removing rebuild every content table at once, after
// one frame in which the cover is drawn.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/ui/Widgets.h"
#include "game/content/ModManager.h"
#include "game/core/UI_Base.h"

class UI_ManageModUI;

// One row of the list: a mod's name, folder and format version.
class UI_ManageModRowUI : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(UI_ManageModRowUI)
    engine::Text* m_textName = nullptr;
    engine::Text* m_textPath = nullptr;
    engine::Text* m_textVersion = nullptr;
    UI_ManageModUI* m_baseUI = nullptr;
    int m_index = 0;

    void ButtonPress();

    static constexpr float kHeight = 120;
    // The row template "UIPrefab/ManageModRowUI".
    static engine::Object* Create(engine::Transform* parent);
};

class UI_ManageModUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_ManageModUI)

    // Widgets (set by the template).
    engine::RectTransform* m_parentTransform = nullptr;  // the scrolling list content
    std::string m_rowTemplate = "UIPrefab/ManageModRowUI";
    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textAboutMod = nullptr;
    engine::Button* m_buttonRemoveMod = nullptr;
    engine::Button* m_buttonAboutMod = nullptr;
    engine::Button* m_buttonDownload = nullptr;
    engine::Button* m_buttonClose = nullptr;
    engine::Object* m_partCover = nullptr;
    engine::Text* m_textModVer = nullptr;
    engine::Text* m_textAdNum = nullptr;
    engine::Button* m_buttonAdNum = nullptr;
    engine::Text* m_textFinish = nullptr;

    std::vector<UI_ManageModRowUI*> m_listRow;  // rows made so far, reused
    std::shared_ptr<ModInfo> m_mi;              // the mod last pressed

    static UI_ManageModUI* m_UI;
    // A load or removal finished; the start screen clears it and refreshes its mod line.
    static bool m_isFinish;

    // The start screen's mod button.
    static void OpenUI();
    // What every opening runs: discovery when nothing was found yet, the texts, the list.
    void InitUI();
    void RefreshStaticText();
    void RefreshList();

    void RowPress(int index);
    void ButtonRemoveModPress();
    void ButtonAboutModPress();
    void ButtonDownloadPress();
    // The mod points: the stored preference "ModAdNum" (0 until points are stored).
    static int GetAdNum();
    static void SetAdNum(int num);
    static constexpr int kAdNumLimit = 10;  // no points are added from here
    void ButtonAdNumPress();
    void ButtonClosePress();

    engine::Routine ExecuteLoadMod();
    engine::Routine ExecuteRemoveMod();

    void Update() override;
    void OnDestroy() override;

    // The list content's height for a number of mods: at least the viewport's 760.
    static float GetListHeight(size_t count);
    // Grey below format 108, red from 108 on.
    static engine::Color GetVersionColor(int version);
    // Whether a pressed mod may load; when not, the tip that says why.
    static bool CheckCanLoad(const ModInfo& mi, std::string& tip);

    // The screen template "UIPrefab/ManageModUI".
    static engine::Object* Create(engine::Transform* parent);
};
