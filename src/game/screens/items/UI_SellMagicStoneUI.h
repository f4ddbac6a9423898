#pragma once
// The magic-stone sale: a pop-up over the NPC's menu selling stones in lots of 100, 1000,
// 10000 or all, one money each and a tenth of the lot in adventure score. The story reads
// back whether the sale raised the career level.
#include <array>

#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"
#include "game/core/UI_Widgets.h"

class UI_SellMagicStoneUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_SellMagicStoneUI)

    static constexpr int kLotNum = 4;
    static UI_SellMagicStoneUI* m_UI;

    engine::Text* m_textStoneNum = nullptr;
    std::array<UI_MyButton*, kLotNum> m_buttonSell{};
    std::array<engine::Text*, kLotNum> m_textSell{};
    std::array<engine::Text*, kLotNum> m_textSellDescription{};
    engine::Text* m_textCancel = nullptr;

    // Nothing opens without stones.
    static void OpenUI();
    // The stones lot `index` sells now: 100, 1000, 10000, or all held for 3.
    static int LotSize(int index);

    void Start() override { StartStep(); }
    void Update() override;
    void OnDestroy() override;

    void StartStep();
    void RefreshText();
    void ButtonSellPress(int index);
    void ButtonCancelPress();

    static engine::Object* Create(engine::Transform* parent);
};
