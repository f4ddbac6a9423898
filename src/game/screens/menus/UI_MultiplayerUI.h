#pragma once
// The co-op lobby for one place: connects to the room server (15 real seconds at most for
// each request), publishes who this player is, then creates a room by name (refused for a
// locked place, a city, too little strength or an empty name) or joins a friend's (refused
// for a career already there, a started game or another version), and opens the room
// screen half a second after the room is joined. Opened by the world map's multiplayer
// button and by the story's common events 25 and 26.
//
// While this client hosts a room, the host's side refuses what the joiners check for
// themselves: it takes out of the room a member of a career already there, of another
// version, or one that joins a started game (a modified client cannot skip its own check).
#include <array>
#include <memory>

#include "engine/net/RoomClient.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"
#include "game/core/UI_Widgets.h"

class GamePlace;

class UI_MultiplayerUI : public UI_Base, public engine::net::RoomListener {
public:
    ZARN_BEHAVIOUR(UI_MultiplayerUI)

    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textPlaceName = nullptr;
    engine::Text* m_textRoomName = nullptr;
    engine::Text* m_textCreateRoom = nullptr;
    engine::Text* m_textJoinRoom = nullptr;
    engine::Text* m_textCancel = nullptr;
    engine::InputField* m_inputFieldName = nullptr;
    std::array<engine::Text*, 4> m_textTips{};
    engine::Object* m_partCover = nullptr;  // blocks the lobby while a request runs
    engine::Text* m_textCover = nullptr;
    // Real seconds left before the running request counts as failed; not counting at 0 or less.
    float m_waitingTime = -1;

    static constexpr float kWaitLimit = 15;   // [real s] for connecting, creating and joining
    static constexpr float kOpenRoomDelay = 0.5f;  // [real s] from joining to the room screen

    static std::shared_ptr<GamePlace> m_place;  // the place the lobby was opened for
    static UI_MultiplayerUI* m_UI;

    static void OpenUI(const std::shared_ptr<GamePlace>& place);

    void ButtonCreateRoomPress();
    void ButtonJoinRoomPress();
    // Disconnects and closes the lobby.
    void ButtonCancelPress();
    // Hides the cover, closes the lobby and opens the room screen.
    void JoinRoomUI();
    void RefreshStatic();
    bool IsCoverShown() const;

    // The member properties this player publishes: career, name, version, state 0, place.
    static void PublishProperties();
    // Starts the host's side checks of joining members (once per run).
    static void ListenAsHost();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    void OnServiceConnected() override;
    void OnCreateRoomFailed(engine::net::NetError code, const std::string& message) override;
    void OnJoinRoomFailed(engine::net::NetError code, const std::string& message) override;
    void OnRoomJoined() override;

    static engine::Object* Create(engine::Transform* parent);

private:
    void StartStep();
    void ShowCover(bool on);
    // Leaves the room after a refused join; the lobby is ready for another try.
    void Refuse(const std::string& tip);
    engine::Routine OpenRoomLater();
};
