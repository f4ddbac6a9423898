#pragma once
// The farm screen of one plot: choose a seed to sow an empty plot, or see how a sown plot
// grows, use fertiliser or insecticide on it, and harvest it when ripe. Every use costs 5
// strength.
//
// Calls that wait for later classes: the farming title check (`GameTitle::CheckFarmingKing`)
// logs once.
#include <array>
#include <memory>

#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"
#include "game/screens/life/LifeLayout.h"

class InteractCtrl;
class FarmObject;

class UI_FarmUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_FarmUI)

    engine::Object* m_partBag = nullptr;
    engine::Object* m_partInfo = nullptr;
    engine::Text* m_textOK = nullptr;
    engine::Text* m_textClose = nullptr;
    engine::Text* m_textSelectItem = nullptr;
    engine::Text* m_textName = nullptr;
    std::array<engine::Text*, 4> m_textInfoStatic{};
    std::array<engine::Text*, 4> m_textInfoDynamic{};
    engine::Image* m_imageCrop = nullptr;
    life::SlotGrid m_grid;  // m_buttonBox, m_textBoxNum and m_imageSelTag
    int m_curSelIndex = -1;

    static engine::Weak<InteractCtrl> m_interactCtrl;
    static std::shared_ptr<FarmObject> m_farmObject;
    static UI_FarmUI* m_UI;

    // Opens the screen for the plot, making its record the first time.
    static void OpenUI(InteractCtrl* interactCtrl);

    void ButtonBoxPress(int index);
    void ButtonOKPress();
    void ButtonClosePress();
    // Which part shows: true the item choice, false the plot's state.
    bool IsBagShown() const;

    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void InitUI();
    void RefreshBag();
    void RefreshInfo();
    void Close();
    bool m_sown = false;  // the item part is for a sown plot
};
