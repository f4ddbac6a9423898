#pragma once
// The mission list: the main goal, the plots in progress and the accepted missions, with
// the selected row's details.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "game/core/UI_Base.h"
#include "game/screens/records/RecordLayout.h"

class UI_MissionUI;
class MissionObject;

class UI_MissionRowUI : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(UI_MissionRowUI)
    engine::Image* m_imageSelTag = nullptr;
    engine::Text* m_textName = nullptr;
    UI_MissionUI* m_baseUI = nullptr;
    int m_index = 0;
    void ButtonPress();
};

class UI_MissionUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_MissionUI)
    static constexpr float kRowHeight = 110, kMinHeight = 770;

    records::List m_list;
    engine::RectTransform* m_parentTransform = nullptr;
    std::vector<UI_MissionRowUI*> m_listRow;
    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textName = nullptr;
    engine::Text* m_textDescription = nullptr;
    engine::Text* m_textClient = nullptr;
    engine::Text* m_textLeftDay = nullptr;
    std::string m_strB;  // the main goal's description
    // The plots listed after the main goal: ids the plot table holds.
    std::vector<std::string> m_listPlotID;
    // An accepted mission's texts, read when the list is filled.
    struct MissionRow {
        std::shared_ptr<MissionObject> mission;
        std::string name, description, client, leftDay;
    };
    std::vector<MissionRow> m_listMission;
    static UI_MissionUI* m_UI;

    static void OpenUI();
    void MissionRowPress(int index);
    void ButtonClosePress();

    static float ContentHeight(int rows);
    // The plots in progress that the plot table still holds.
    static std::vector<std::string> ListPlots();
    // The accepted missions whose texts the tables can still fill, with those texts.
    static std::vector<MissionRow> ListMissions();
    // "剩余" + days + "天 [progress]", or days + " days left [progress]".
    static std::string LeftDayStr(int leftDay, const std::string& progress);
    // The main goal's name and description for the run state.
    static std::string BaseMissionName();
    static std::string BaseMissionDescription();

    void Start() override { Refresh(); }
    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void Refresh();
    void RefreshList();
    void RefreshStatic();
    void ShowBaseMission();
    UI_MissionRowUI* MakeRow(int index);
};
