#pragma once
// The pet's two pop-ups over the HUD: the chooser of the five dragons (once a run), and the
// pet screen that spends upgrade points and turns an elemental stone and 100 magic stones
// into one more point. Their fixed texts are Simplified Chinese only.
#include <array>
#include <string>

#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"

class UI_SelectPetUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_SelectPetUI)
    std::array<engine::Text*, 5> m_textName{};
    std::array<engine::Text*, 5> m_textBattleAttribute{};
    static UI_SelectPetUI* m_UI;

    static void OpenUI();
    void Start() override { RefreshStatic(); }
    void Update() override;
    void OnDestroy() override;
    void RefreshStatic();
    // Makes the dragon of element `index` (0-4) the run's pet for good.
    void ButtonSelPress(int index);
    void ButtonCancelPress();
    static engine::Object* Create(engine::Transform* parent);
};

class UI_PetInfoUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_PetInfoUI)
    static constexpr int kRows = 7;
    engine::Image* m_imageCG = nullptr;
    engine::Text* m_textName = nullptr;
    engine::Text* m_textBattleAttribute = nullptr;
    std::array<engine::Text*, kRows> m_textStatic{};
    std::array<engine::Text*, kRows> m_textDynamic{};
    std::array<engine::Button*, 4> m_buttonAdd{};
    engine::Text* m_textUpgradePointTips = nullptr;
    engine::Image* m_imageStone = nullptr;
    engine::Text* m_textStoneNum = nullptr;
    engine::Text* m_textMagicStone = nullptr;
    std::array<engine::Text*, 2> m_textEnhace{};
    engine::Button* m_buttonEnhance = nullptr;
    engine::Text* m_textButtonEnhance = nullptr;
    engine::Text* m_textTips = nullptr;
    std::string m_stoneID;
    static UI_PetInfoUI* m_UI;

    static void OpenUI();
    // The elemental stone of each element: EM1020 Physic, EM1012 Water .. EM1015 Dark.
    static const char* StoneOf(int battleAttribute);

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void RefreshStatic();
    void RefreshDynamic();
    // 0 attack +50, 1 poison +50, 2 critical rate +1, 3 critical factor +0.1; one point each.
    void ButtonAddPress(int index);
    void ButtonEnhancePress();
    // Pays one elemental stone (the first slot holding it) and 100 magic stones.
    bool CostStone();
    void ButtonCancelPress();
    static engine::Object* Create(engine::Transform* parent);
};
