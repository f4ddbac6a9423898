/*
 * Registers the four named probes through which play scripts read co-op state; each looks at the
 * live room client, game flag or lobby when asked and answers in text.
 */
#include "game/screens/menus/RoomProbes.h"

#include <string>

#include "engine/net/RoomClient.h"
#include "engine/script/PlayScript.h"
#include "game/core/NetworkPlayer.h"
#include "game/screens/menus/UI_MultiplayerUI.h"

void RegisterRoomProbes() {
    using engine::PlayScript;
    // The probes copy this helper because they outlive the function it is local to.
    auto yes = [](bool b) { return std::string(b ? "true" : "false"); };
    PlayScript::RegisterProbe("roomMembers", [] {
        auto& room = engine::net::RoomClient::Main();
        return std::to_string(room.InRoom() ? room.Members().size() : 0);
    });
    PlayScript::RegisterProbe("roomGame", [yes] { return yes(NetworkPlayer::m_isMultiPlayer); });
    PlayScript::RegisterProbe("roomHost", [yes] { return yes(engine::net::RoomClient::Main().IsMasterClient()); });
    PlayScript::RegisterProbe("lobbyCover", [yes] {
        UI_MultiplayerUI* lobby = UI_MultiplayerUI::m_UI;
        // A lobby may exist but be hidden, so both cases answer "none".
        if (!lobby || !lobby->object()->activeInHierarchy()) return std::string("none");
        return yes(lobby->IsCoverShown());
    });
}
