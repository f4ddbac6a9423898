#pragma once
// The buy-back list: rarity-S equipment the player once obtained and owns no longer (not
// worn, not in a bag, not in any storage box) can be bought again, new, at its base price.
// The reward store opens it.
#include <string>
#include <vector>

#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"
#include "game/screens/records/RecordLayout.h"

class UI_RedeemUI;

class UI_RedeemRowUI : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(UI_RedeemRowUI)
    engine::Image* m_imageIcon = nullptr;
    engine::Text* m_textName = nullptr;
    engine::Text* m_textPrice = nullptr;
    UI_RedeemUI* m_baseUI = nullptr;
    int m_index = 0;
    void ButtonPress();
};

class UI_RedeemUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_RedeemUI)

    static constexpr int kRowHeight = 130;
    static constexpr int kMinContentHeight = 760;
    static UI_RedeemUI* m_UI;

    std::vector<std::string> m_listEquipment;  // the ids on offer, in the order obtained
    std::vector<UI_RedeemRowUI*> m_listRow;
    engine::RectTransform* m_parentTransform = nullptr;
    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textEmpty = nullptr;
    engine::Text* m_textMoney = nullptr;  // what the player has to spend

    // Opens the list, or fills it again when it is shown again.
    static void OpenUI();
    // The ids the list offers now: the player's record of S pieces minus those he owns,
    // skipping ids no equipment definition holds any longer.
    static std::vector<std::string> OfferedIDs();

    void Start() override { RefreshList(); }
    void Update() override;
    void OnDestroy() override;

    void RefreshListEquipment();
    void RefreshList();
    void RowPress(int index);
    void ButtonClosePress();

    static engine::Object* Create(engine::Transform* parent);

private:
    records::List m_list;
    UI_RedeemRowUI* AddOneRow(int index);
};
