#pragma once
// The teleport points of the current place: up to five named positions the hero can jump
// back to, added from where the hero stands and deleted after a confirmation. Names are
// the player's own text: they are kept short and shown escaped.
#include <array>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "game/core/UI_Base.h"
#include "game/player/TransferInfo.h"

class UI_TransferUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_TransferUI)
    static constexpr int kMaxPoints = 5;
    // Longest name, in code points.
    static constexpr int kNameLimit = 12;

    engine::Object* m_partList = nullptr;
    engine::Object* m_partInputName = nullptr;
    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textAdd = nullptr;
    engine::Text* m_textClose = nullptr;
    engine::Text* m_textInputName = nullptr;
    engine::Text* m_textOK = nullptr;
    engine::Text* m_textCancel = nullptr;
    engine::InputField* m_inputFieldName = nullptr;
    std::array<engine::Object*, kMaxPoints> m_transferRow{};
    std::array<engine::Text*, kMaxPoints> m_textTransfer{};
    engine::Button* m_buttonAdd = nullptr;
    int m_curIndex = 0;
    // The place whose list is shown; its list lives in Player::m_dicTransferInfo and is
    // looked up on every use, so a save loaded meanwhile never leaves a stale list here.
    std::string m_placeID;
    std::vector<TransferInfo>* ListTransferInfo() const;
    static UI_TransferUI* m_UI;

    static void OpenUI();

    void ButtonTransferPress(int index);
    void ButtonDeletePress(int index);
    void ButtonAddPress();
    void ButtonOKPress();
    void ButtonCancelPress();
    void ButtonClosePress();

    // The name as it is kept: cut to kNameLimit code points, blanks at its ends removed.
    static std::string CleanName(const std::string& typed);

    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void InitUI();
    void RefreshList();
    // Rows only ever name entries that exist.
    bool Shown(int index) const;
};
