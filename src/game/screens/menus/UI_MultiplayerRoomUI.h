#pragma once
// The co-op room: its name, the host's place and the members in the order they joined (the
// host first), each with name, career and portrait. The host starts once a helper is there:
// the game is saved, the field's strength paid and every member loads the host's place as
// a room game. Helpers follow the host's start, loading the host's place when it is a
// known place outside the cities, and leave the room otherwise. The room ends for the
// others when the service's master (the host) leaves, never on a member's own claim.
#include <array>
#include <memory>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/net/RoomClient.h"
#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"
#include "game/core/UI_Widgets.h"

class GamePlace;

class UI_MultiplayerRoomUI : public UI_Base, public engine::net::RoomListener {
public:
    ZARN_BEHAVIOUR(UI_MultiplayerRoomUI)

    static constexpr int kSlots = 3;
    static constexpr float kHostRefreshDelay = 1.5f;  // [real s] for a newcomer's properties

    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textStart = nullptr;
    engine::Text* m_textCancel = nullptr;
    engine::Text* m_textRoomName = nullptr;
    engine::Text* m_textPlaceName = nullptr;
    engine::Text* m_textTips = nullptr;  // the host's hint
    std::array<engine::Text*, kSlots> m_textSubtitle{};
    std::array<engine::Object*, kSlots> m_partInfo{};
    std::array<engine::Image*, kSlots> m_imageCG{};
    std::array<engine::Text*, kSlots> m_textName{};
    std::array<engine::Text*, kSlots> m_textCareer{};
    UI_MyButton* m_buttonStart = nullptr;

    static std::shared_ptr<GamePlace> m_place;
    static UI_MultiplayerRoomUI* m_UI;
    // Actor numbers of the room's members as last taken from the service, in join order
    // (host first); the host takes them once more as it starts. Hero placement reads it.
    static inline std::vector<int> m_listPlayer;

    static void OpenUI(const std::shared_ptr<GamePlace>& place);

    void RefreshStatic();
    void RefreshDynamic();
    void ButtonStartPress();
    // Closes the screen, then disconnects.
    void ButtonCancelPress();

    // The place a helper loads for the host's "PlaceID": a known place with a scene that is
    // not a city; null otherwise.
    static std::shared_ptr<GamePlace> HostPlace(const std::string& placeID);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

    void OnServiceDisconnected(engine::net::NetError cause, const std::string& message) override;
    void OnMemberEntered(const engine::net::Member& member) override;
    void OnMemberLeft(const engine::net::Member& member) override;
    void OnMemberPropertiesChanged(const engine::net::Member& member, const engine::net::Properties& changes) override;

    static engine::Object* Create(engine::Transform* parent);

private:
    void Refresh();
    // Closes the screen and ends the connection with the tip that it was lost.
    void CloseDisconnected();
    void FollowHost();
    engine::Routine RefreshLater();
};
