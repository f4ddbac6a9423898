#pragma once
// The log screen, the hero's diary: the game log (logged tips and the day notices), the
// run's difficulty with the lives left, the team's level capacity, and the buttons to the
// fishing, food and monster records, the statistics and the titles.
#include <vector>

#include "engine/ui/Graphic.h"
#include "game/core/UI_Base.h"
#include "game/screens/records/RecordLayout.h"

class UI_LogRowUI : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(UI_LogRowUI)
    engine::Text* m_textDate = nullptr;
    engine::Text* m_textLog = nullptr;
};

class UI_LogUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_LogUI)
    static constexpr float kRowHeight = 70, kMinHeight = 760;

    // The third modified-data flag, saved with the player: while set, monsters take no damage.
    static bool m_state;
    static UI_LogUI* m_UI;

    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textTips = nullptr;
    engine::Text* m_textLife = nullptr;
    engine::Text* m_textTeamLevel = nullptr;
    engine::Text* m_textButton[5] = {};
    records::List m_list;
    engine::RectTransform* m_parentTransform = nullptr;
    std::vector<UI_LogRowUI*> m_listRow;

    static void OpenUI();
    void ButtonClosePress();
    void ButtonFishingRecordPress();
    void ButtonFoodRecordPress();
    void ButtonMonsterRecordPress();
    void ButtonStatisticPress();
    void ButtonTitlePress();

    static float ContentHeight(int rows);
    static std::string LifeStr();
    static std::string TeamLevelStr();

    void Start() override { Refresh(); }
    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void Refresh();
    UI_LogRowUI* MakeRow(int index);
};
