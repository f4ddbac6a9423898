#pragma once
// The summon enhancement screen: permanent +800 HP or +100 attack for the Summoner's four
// summon kinds (Death, earth, fire, ice), each purchase paid with one stone of the kind (or
// a phoenix stone, which serves any) and 500 magic stones. The bonuses live in SMAddition,
// saved with the game and added when a summon is called. The story's common event 24 opens
// it. Its texts are Simplified Chinese only.
#include <array>

#include "engine/ui/Graphic.h"
#include "game/core/UI_Base.h"

class UI_SMAdditionUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_SMAdditionUI)
    static constexpr int kRows = 4;
    static constexpr int kStoneCost = 500;  // magic stones per purchase
    // Row stones by row (Death, earth, fire, ice) and the phoenix stone that serves any row.
    static const char* const kRowStone[kRows];
    static constexpr const char* kPhoenixStone = "EM1020";

    static UI_SMAdditionUI* m_UI;
    std::array<int, 5> m_stoneNum{};  // phoenix stones, then the stones of rows 0-3
    std::array<engine::Text*, 2> m_textStoneNum{};  // phoenix stones, magic stones
    std::array<engine::Text*, kRows> m_textAttackStoneNum{};
    std::array<engine::Text*, kRows> m_textHPStoneNum{};
    std::array<engine::Text*, kRows> m_textAdditionHP{};
    std::array<engine::Text*, kRows> m_textAdditionAttack{};
    std::array<engine::Image*, kRows> m_imageHP{};
    std::array<engine::Image*, kRows> m_imageAttack{};

    static void OpenUI();
    void ButtonAdditionHPPress(int index);
    void ButtonAdditionAttackPress(int index);
    void ButtonCancelPress();
    void RefreshDynamic();
    // Pays for one purchase of a row: 500 magic stones and the row's stone, else a phoenix
    // stone. False, spending nothing, with a centre tip when either is short.
    bool CostStone(int index);

    void Start() override { RefreshDynamic(); }
    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);
};
