#pragma once
// The run's statistics: the archer's aiming counters (shown to Archers only), dragons
// slain, jobs, harvests, forgings and the two challenges.
#include <array>
#include <string>

#include "engine/ui/Graphic.h"
#include "game/core/UI_Base.h"

class UI_StatisticUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_StatisticUI)
    static constexpr int kRowNum = 10;

    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textStatic[kRowNum] = {};
    engine::Text* m_textDynamic[kRowNum] = {};
    engine::Object* m_partArcher = nullptr;  // rows 0 to 3
    static UI_StatisticUI* m_UI;

    static void OpenUI();
    void ButtonClosePress();

    // The ten values as the screen shows them.
    static std::array<std::string, kRowNum> Values();

    void Start() override { RefreshText(); }
    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void RefreshText();
};
