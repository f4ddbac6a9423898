#pragma once
// The potion synthesis screen: a chemist combines two potions into a new one for a fee,
// with the success chance the story gives. The two potions are dragged (or added) from the
// potion bag onto two slots; while there they have left the bag, go back whenever the
// screen closes, and are saved as in the bag. A product that can itself be combined stays
// in the first slot for the next try.
#include <array>
#include <optional>
#include <string>

#include "engine/ui/UI.h"
#include "game/core/UI_Base.h"
#include "game/player/HeldItems.h"
#include "game/screens/items/ItemPages.h"
#include "game/screens/items/ItemsLayout.h"
#include "game/screens/items/SlotDrag.h"

class Drug;
class GameEvent;

class UI_SynthesisUI : public UI_Base, public SlotDrag::Screen, public HeldItems::Holder {
public:
    ZARN_BEHAVIOUR(UI_SynthesisUI)
    static UI_SynthesisUI* m_UI;
    static int m_synthesisFee;
    static int m_successRate;  // percent
    static SlotDrag m_drag;

    engine::Text* m_textTitle = nullptr;
    std::array<engine::Text*, 3> m_textSubtitle{};  // fee, potions, success rate
    engine::Text* m_textFee = nullptr;
    engine::Text* m_textSuccessRate = nullptr;
    UI_MyButton* m_buttonAdd = nullptr;
    engine::Text* m_textAdd = nullptr;
    UI_MyButton* m_buttonSynthesis = nullptr;
    engine::Text* m_textSynthesis = nullptr;
    std::array<engine::Image*, 2> m_imageSynthesis{};
    std::array<engine::Image*, items::kSlotNum> m_buttonBox{};
    std::array<UI_SlotButton*, items::kSlotNum> m_pressBox{};
    std::array<engine::Image*, 2> m_imageSelTag{};  // 0 on a bag slot, 1 on a synthesis slot
    engine::Image* m_imageDrag = nullptr;

    std::array<std::string, 2> m_drugID{};  // "" = empty
    const Drug* m_curSelItem = nullptr;
    int m_curSelTag = -1;
    int m_curSelIndex = -1;

    static void OpenUI(int successRate, int fee);
    // The story's synthesis event: its second number is the success rate, its first the fee.
    static void OpenFromStory(const GameEvent& e);
    // Whether a roll (0-100) succeeds at a rate: below it, and always from a rate of 100.
    static bool Succeeds(int roll, int rate);

    void ButtonItemPress(int index);
    void ButtonSynthesisBoxPress(int index);
    void ButtonAddPress();
    void ButtonSynthesizePress();
    void ButtonClosePress();

    // Moves the selected potion to a target; index -1 is the synthesis side as a whole.
    // False when refused or nothing moved.
    bool FinishDrag(int toTag, int toIndex);
    void MobileInput() { m_drag.Step(*this, SlotDrag::Pointer::Touch); }
    void DesktopInput() { m_drag.Step(*this, SlotDrag::Pointer::Mouse); }

    void Start() override { StartStep(); }
    void Update() override;
    void OnDestroy() override;
    void OnCloseUI() override;
    static engine::Object* Create(engine::Transform* parent);

    // SlotDrag::Screen
    bool StartHold(int tag, int index) override;
    std::string BeginDrag(int tag, int index) override;
    void Drop(const std::optional<SlotTarget>& target) override;

    // HeldItems::Holder
    void PutBack() override;
    void TakeOut() override;

private:
    void StartStep();
    void RefreshStatic();
    void RefreshBag();
    void RefreshSelectInfo();
    void RefreshSynthesisInfo();
    void ReturnAll();

    items::NpcPart m_npc;
    items::InfoPanel m_info;
    std::array<int, 2> m_putBackSlot{-1, -1};
};
