// What using an interactable opens: InteractCtrl's members that call the screens live here,
// with the screens they open.
#include <string>

#include "engine/core/Log.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/player/StorageBox.h"
#include "game/screens/items/UI_HomeBagUI.h"
#include "game/screens/life/UI_FarmUI.h"
#include "game/screens/life/UI_FishingUI.h"
#include "game/screens/life/UI_ProtectUI.h"
#include "game/screens/life/UI_SleepUI.h"
#include "game/screens/menus/UI_ConfirmUI.h"
#include "game/story/GlobalUpdateCtrl.h"
#include "game/world/InteractCtrl.h"

namespace {
// The rest reminder takes over from the bed after four hours of play.
constexpr float kRestAfterSeconds = 14400;
}  // namespace

void InteractCtrl::ExecuteInteract() {
    switch (m_type) {
        case InteractType::Sleep:
            // The order matters: past the limit the reminder opens even if the player has turned
            // the sleep question off. At exactly 14400 seconds the bed still works as usual.
            if (GlobalUpdateCtrl::m_timeSinceStart > kRestAfterSeconds) UI_ProtectUI::OpenUI(0);
            else if (Player::m_confirmSleep)
                UI_ConfirmUI::OpenUI(object(),
                                     GlobalCtrl::Lang3("确认要睡觉来恢复体力吗?", "確認要睡覺來恢復體力嗎?",
                                                       "Do you want sleep to recover strength?"),
                                     true);
            else UI_SleepUI::OpenUI();
            break;
        case InteractType::Box: {
            // The lookup uses find because indexing the map would add an empty entry for an
            // unknown id.
            auto it = Player::m_dicStorageBox.find(m_id);
            if (it == Player::m_dicStorageBox.end() || !it->second) {
                // A scene naming a box the player does not have opens nothing.
                engine::LogError("storage box " + object()->name() + ": the player has no box \"" + m_id + "\"");
                return;
            }
            UI_HomeBagUI::OpenUI(it->second);
            break;
        }
        case InteractType::Fishing: UI_FishingUI::OpenUI(m_id); break;
        case InteractType::Farming: UI_FarmUI::OpenUI(this); break;
        case InteractType::Purchase: {
            // Nothing is paid here. This only builds the question, and Buy runs from Update once
            // the player has agreed. A house at 500 reads "Are you sure to pay $500 to buy this
            // house?".
            std::string price = std::to_string(GetPrice());
            std::string tips = GlobalCtrl::Lang3("确认要花费$", "確認要花費$", "Are you sure to pay $") + price;
            tips += m_purchaseType == InteractPurchaseType::House
                        ? GlobalCtrl::Lang3("购买这个房子吗?", "購買這個房子嗎?", " to buy this house?")
                        : GlobalCtrl::Lang3("购买这块田地吗?", "購買這塊田地嗎?", " to buy this farmland?");
            UI_ConfirmUI::OpenUI(object(), tips, false);
            break;
        }
    }
}

void InteractCtrl::Update() {
    // The turn is multiplied on the left, so the marker spins about its parent's up axis even if
    // it is tilted itself.
    transform().SetLocalRotation(engine::Quaternion::AngleAxis(0.5f, engine::Vector3::Up()) *
                                 transform().localRotation());
    // The object passed to UI_ConfirmUI::OpenUI is the key here, so an interactable reacts only to
    // the question it asked itself.
    if (!UI_ConfirmUI::TakeFinish(object())) return;
    if (m_type == InteractType::Purchase) {
        Buy();
    } else if (m_type == InteractType::Sleep) {
        // The choice to skip the question is stored only when sleep is confirmed. From then on
        // ExecuteInteract goes straight to the sleep screen, unless the rest reminder comes first.
        if (UI_ConfirmUI::m_noMoreTips) Player::m_confirmSleep = false;
        UI_SleepUI::OpenUI();
    }
}
