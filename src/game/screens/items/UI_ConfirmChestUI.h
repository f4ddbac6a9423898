#pragma once
// The chest question: shows the item of a loot chest the player tapped (or reached with the
// HUD's pick-up button) and asks whether to pick it up. The player may switch the question
// off for good (Player::m_jumpChestUI); later chests then go straight into the bag.
#include <string>

#include "engine/core/Object.h"
#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"
#include "game/screens/items/ItemsLayout.h"

class BoxCtrl;

class UI_ConfirmChestUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_ConfirmChestUI)

    static engine::Weak<BoxCtrl> m_boxCtrl;
    static UI_ConfirmChestUI* m_UI;
    // The item of the last chest picked up, copied before the chest went back to its pool.
    static std::string m_pickedID;

    engine::Image* m_imageSelect = nullptr;
    engine::Text* m_textSelectName = nullptr;
    engine::Text* m_textSelectRare = nullptr;
    engine::Text* m_textSelectPrice = nullptr;
    engine::Text* m_textSelectDescription = nullptr;
    engine::Text* m_textOK = nullptr;
    engine::Text* m_textCancel = nullptr;
    engine::Text* m_textJumpUI = nullptr;
    engine::Object* m_partXBox[2] = {nullptr, nullptr};  // the pad's A and B hints
    engine::Toggle* m_toggleJumpUI = nullptr;

    // Asks about the chest, or with the question switched off picks it up at once (an
    // inactive chest, already taken, is left alone).
    static void OpenUI(BoxCtrl* boxCtrl);
    // The pick-up itself: true when the item went into the bag and the chest left the world.
    // `jumpUI`: no question was asked, so the pick-up events and the tip run here.
    static bool PickUp(bool jumpUI);

    void Start() override { StartStep(); }
    void Update() override;
    void OnDestroy() override;

    void StartStep();
    void ButtonOKPress();
    void ButtonClosePress();

    static engine::Object* Create(engine::Transform* parent);

private:
    items::InfoPanel m_info;
    void TakeToggle();
};
