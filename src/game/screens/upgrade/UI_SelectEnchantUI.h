#pragma once
// The enchantment chooser over the enchanting screen: the five properties for a weapon or
// for armour, what they cost and what the hero holds. It covers the screen beneath, so a
// press meant for it never reaches the bag below. Choosing sets m_isFinish for the
// enchanting screen to apply.
#include <array>

#include "engine/ui/UI.h"
#include "game/core/UI_Base.h"
#include "game/core/UI_Widgets.h"

class UI_SelectEnchantUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_SelectEnchantUI)
    static UI_SelectEnchantUI* m_UI;
    static int m_type;            // 0 a weapon, 1 any other piece
    static int m_needMagicStone;  // what the enchantment costs
    static bool m_isFinish;       // an option was chosen and not yet applied
    static int m_enchantIndex;    // the option chosen (0-4)

    std::array<engine::Text*, 2> m_textStoneNum{};  // 0 enchanted stones, 1 magic stones
    std::array<UI_MyButton*, 5> m_buttonEnchant{};
    std::array<engine::Text*, 5> m_textEnchant{};
    engine::Text* m_textCancel = nullptr;
    engine::Text* m_textTips = nullptr;

    static void OpenUI(int type, int magicStoneNum);
    // Special-item slots holding enchanted stones (slots, not stones).
    static int StoneSlots();

    void ButtonEnchantPress(int index);
    void ButtonCancelPress();

    void Start() override { RefreshText(); }
    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void RefreshText();
};
