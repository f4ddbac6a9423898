// The co-op lobby and room screen of this game against a real room server, the other members
// being small clients of the test: the refusals of creating and joining in their order, the
// host's own checks of joiners, the start, the waiting limit and the ways a room ends.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/net/NetTestUtil.h"
#include "game/core/NetworkPlayer.h"
#include "game/story/GlobalUpdateCtrl.h"
#include "game/screens/start/UI_StartMenuUI.h"
#include "game/places/PlacesFixture.h"
#include "game/screens/menus/UI_MultiplayerRoomUI.h"
#include "game/screens/menus/UI_MultiplayerUI.h"
#include "game/player/SaveLoadManager.h"
#include "game/story/GameEvent.h"

namespace {

using engine::net::Properties;

class LobbyTest : public PlacesTest {
protected:
    void SetUp() override {
        PlacesTest::SetUp();
        ASSERT_TRUE(server.Running()) << "zarn-server did not start";
        UseServer(server.port);
        GlobalCtrl::m_language = Language::English;
        Load("GP1001", 0);
    }
    void TearDown() override {
        engine::net::RoomClient::Main().Disconnect();
        engine::net::RoomClient::Main().Service();
        PlacesTest::TearDown();
    }
    void UseServer(uint16_t port) {
        std::ofstream(dataDir + "/net.json") << "{\"address\": \"127.0.0.1\", \"port\": " << port << ", \"appId\": \""
                                             << nettest::kAppId << "\", \"timeoutMs\": 2000}";
    }
    // Game frames and the test's clients, until `done` or `seconds` of real time.
    bool Pump(const std::function<bool()>& done, double seconds = 5) {
        double deadline = nettest::Now() + seconds;
        while (true) {
            Frames(1);
            for (nettest::TestClient* c : others) c->client.Service();
            if (done()) return true;
            if (nettest::Now() > deadline) return false;
            usleep(1000);
        }
    }
    UI_MultiplayerUI* OpenLobby(const std::shared_ptr<GamePlace>& place) {
        UI_MultiplayerUI::OpenUI(place);
        UI_MultiplayerUI* lobby = UI_MultiplayerUI::m_UI;
        EXPECT_NE(lobby, nullptr);
        if (!lobby) return nullptr;
        EXPECT_TRUE(Pump([&] { return engine::net::RoomClient::Main().IsReady() && !lobby->IsCoverShown(); }))
            << "the lobby never connected";
        return lobby;
    }
    // A client of the test in its own room (or joining one), publishing what a game would.
    nettest::TestClient& Peer(PlayerCareer career, const std::string& version, int state = 0,
                              const std::string& place = "GP1003") {
        auto c = std::make_unique<nettest::TestClient>(false);
        c->client.SetLocalProperties({{"PlayerCareer", (int32_t)career},
                                      {"PlayerName", std::string("P") + std::to_string(peers.size())},
                                      {"GameVersion", version},
                                      {"NetworkState", (int32_t)state},
                                      {"PlaceID", place}});
        EXPECT_TRUE(nettest::ConnectAndWait(*c, server.port));
        others.push_back(c.get());
        peers.push_back(std::move(c));
        return *peers.back();
    }
    bool HostRoom(nettest::TestClient& c, const std::string& name) {
        return c.client.CreateRoom(name, 3) && Pump([&] { return c.client.InRoom(); });
    }
    bool Join(nettest::TestClient& c, const std::string& name) {
        return c.client.JoinRoom(name) && Pump([&] { return c.client.InRoom(); });
    }
    void Type(UI_MultiplayerUI* lobby, const std::string& name) { lobby->m_inputFieldName->SetText(name); }
    std::string LastTip() const {
        return GlobalCtrl::m_listCenterTipsWaiting.empty() ? "" : GlobalCtrl::m_listCenterTipsWaiting.back();
    }
    // Joins by the lobby and waits for the room screen.
    bool IntoRoomScreen(UI_MultiplayerUI* lobby, const std::string& name, bool create) {
        Type(lobby, name);
        if (create) lobby->ButtonCreateRoomPress();
        else lobby->ButtonJoinRoomPress();
        bool open =
            Pump([&] { return UI_MultiplayerRoomUI::m_UI && GlobalCtrl::GetCurUI() == UI_MultiplayerRoomUI::m_UI; });
        Frames(2);  // its start step fills it
        return open;
    }

    nettest::ServerProcess server;
    std::vector<std::unique_ptr<nettest::TestClient>> peers;
    std::vector<nettest::TestClient*> others;
};

std::shared_ptr<GamePlace> PlaceLike(const std::string& id, PlaceType type, int cost, bool locked) {
    auto p = std::make_shared<GamePlace>(*GlobalCtrl::m_dicPlace.at("GP1003"));
    p->m_id = id;
    p->m_type = type;
    p->m_strengthCost = cost;
    if (locked) p->m_listCondition = GlobalCtrl::m_dicPlace.at("GP1002")->m_listCondition;  // a level not reached
    else p->m_listCondition.clear();
    GlobalCtrl::m_dicPlace[id] = p;
    return p;
}

TEST_F(LobbyTest, CreatingIsRefusedInOrderLockedCityStrengthEmptyNameAndCreatesNothing) {
    ASSERT_TRUE(Place("GP1002")->IsLock()) << "the fixture needs a locked place";
    struct Case {
        std::shared_ptr<GamePlace> place;
        const char* tip;
    } cases[] = {
        // Each place fails every later check too, so only the order picks the tip.
        {PlaceLike("GP9001", PlaceType::City, 100000, true), "Locked."},
        {PlaceLike("GP9002", PlaceType::City, 100000, false), "You need to select a field in the map."},
        {PlaceLike("GP9003", PlaceType::Field, 100000, false), "Lack of strength. You should go home and take a rest."},
        {PlaceLike("GP9004", PlaceType::Field, 0, false), "The room name can not be empty."},
    };
    for (const Case& c : cases) {
        UI_MultiplayerUI* lobby = OpenLobby(c.place);
        ASSERT_NE(lobby, nullptr);
        Type(lobby, "");
        lobby->ButtonCreateRoomPress();
        EXPECT_EQ(LastTip(), c.tip) << c.place->m_id;
        EXPECT_FALSE(lobby->IsCoverShown()) << c.place->m_id;
        Pump([] { return false; }, 0.2);
        EXPECT_FALSE(engine::net::RoomClient::Main().InRoom()) << c.place->m_id << " created a room";
    }
    // A good field and a name: the room is made and its screen opens half a second later.
    UI_MultiplayerUI* lobby = UI_MultiplayerUI::m_UI;
    ASSERT_TRUE(IntoRoomScreen(lobby, "Meadow", true));
    EXPECT_TRUE(engine::net::RoomClient::Main().IsMasterClient());
    EXPECT_EQ(UI_MultiplayerRoomUI::m_UI->m_textRoomName->text(), "Meadow");
    EXPECT_TRUE(UI_MultiplayerRoomUI::m_UI->m_buttonStart->interactable());

    // The host alone cannot start.
    const int strength = Player::GetStrength();
    UI_MultiplayerRoomUI::m_UI->ButtonStartPress();
    EXPECT_EQ(LastTip(), "You need at least 1 helper.");
    EXPECT_FALSE(UI_LoadingUI::IsLoading());
    EXPECT_EQ(Player::GetStrength(), strength);
}

TEST_F(LobbyTest, JoiningIsRefusedForTheSameCareerThenAStartedGameThenTheVersion) {
    const std::string mine = UI_StartMenuUI::m_version;
    // Each host fails every later check too, so only the order picks the tip.
    HostRoom(Peer(PlayerCareer::Warrior, "v0.1", 1), "A");
    HostRoom(Peer(PlayerCareer::Archer, "v0.1", 1), "B");
    HostRoom(Peer(PlayerCareer::Archer, "v0.1", 0), "C");
    struct Case {
        const char* room;
        std::string tip;
    } cases[] = {
        {"A", "There is same character in the room. Please play other characters."},
        {"B", "Can not join a started game."},
        {"C", "The game version of the host is v0.1. Please use the same version."},
    };
    UI_MultiplayerUI* lobby = OpenLobby(Place("GP1001"));  // joining needs no field
    ASSERT_NE(lobby, nullptr);
    for (const Case& c : cases) {
        Type(lobby, c.room);
        lobby->ButtonJoinRoomPress();
        EXPECT_TRUE(lobby->IsCoverShown());
        ASSERT_TRUE(Pump([&] { return LastTip() == c.tip; })) << c.room << ": " << LastTip();
        Pump([] { return false; }, 0.8);  // past the room screen's delay
        EXPECT_FALSE(engine::net::RoomClient::Main().InRoom()) << c.room;
        EXPECT_EQ(GlobalCtrl::GetCurUI(), lobby) << c.room;
        EXPECT_FALSE(lobby->IsCoverShown()) << c.room << ": the lobby is ready for another try";
    }
    // The same host with this version is joined, and its room screen shows both.
    HostRoom(Peer(PlayerCareer::Archer, mine), "D");
    ASSERT_TRUE(IntoRoomScreen(lobby, "D", false));
    EXPECT_FALSE(UI_MultiplayerRoomUI::m_UI->m_buttonStart->interactable()) << "only the host starts";
    EXPECT_EQ(UI_MultiplayerRoomUI::m_listPlayer.size(), 2u);
    EXPECT_EQ(UI_MultiplayerRoomUI::m_UI->m_textName[0]->text(), "P3");
    EXPECT_EQ(UI_MultiplayerRoomUI::m_UI->m_textName[1]->text(), Player::m_playerName);
    EXPECT_EQ(UI_MultiplayerRoomUI::m_UI->m_textPlaceName->text(), Place("GP1003")->m_name.GetStr());
}

TEST_F(LobbyTest, AFourthJoinerGetsTheServicesRefusal) {
    nettest::TestClient& host = Peer(PlayerCareer::Archer, UI_StartMenuUI::m_version);
    ASSERT_TRUE(HostRoom(host, "Full"));
    ASSERT_TRUE(Join(Peer(PlayerCareer::Mage, UI_StartMenuUI::m_version), "Full"));
    ASSERT_TRUE(Join(Peer(PlayerCareer::Summoner, UI_StartMenuUI::m_version), "Full"));
    UI_MultiplayerUI* lobby = OpenLobby(Place("GP1003"));
    ASSERT_NE(lobby, nullptr);
    Type(lobby, "Full");
    lobby->ButtonJoinRoomPress();
    ASSERT_TRUE(Pump([&] { return LastTip().rfind("Join room failed. ", 0) == 0; })) << LastTip();
    EXPECT_NE(LastTip().find("full"), std::string::npos) << LastTip();
    EXPECT_FALSE(lobby->IsCoverShown());
    EXPECT_FALSE(engine::net::RoomClient::Main().InRoom());
}

// Joiners that skip their own checks (a modified client) are taken out by the host.
TEST_F(LobbyTest, TheHostTakesOutAJoinerOfItsCareerOrAnotherVersionAndAnyoneAfterTheStart) {
    UI_MultiplayerUI* lobby = OpenLobby(Place("GP1003"));
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(IntoRoomScreen(lobby, "Gate", true));
    auto& room = engine::net::RoomClient::Main();
    struct Case {
        PlayerCareer career;
        std::string version;
    } refused[] = {{PlayerCareer::Warrior, UI_StartMenuUI::m_version}, {PlayerCareer::Archer, "v9.99"}};
    for (const Case& c : refused) {
        nettest::TestClient& p = Peer(c.career, c.version);
        ASSERT_TRUE(p.client.JoinRoom("Gate"));
        ASSERT_TRUE(Pump([&] { return !p.client.IsConnected(); })) << "the host kept it";
        EXPECT_EQ(p.lastError, engine::net::NetError::RemovedByMaster);
        ASSERT_TRUE(Pump([&] { return room.Members().size() == 1; }));
    }
    // A fitting helper stays; the room screen lists it after the host's delay.
    nettest::TestClient& helper = Peer(PlayerCareer::Archer, UI_StartMenuUI::m_version);
    ASSERT_TRUE(Join(helper, "Gate"));
    ASSERT_TRUE(Pump([&] { return UI_MultiplayerRoomUI::m_listPlayer.size() == 2; }));
    EXPECT_TRUE(helper.client.InRoom());
    EXPECT_TRUE(UI_MultiplayerRoomUI::m_UI->m_partInfo[1]->activeSelf());

    // The host starts: saved, the strength paid, its field loading as a room game.
    const int strength = Player::GetStrength();
    UI_MultiplayerRoomUI::m_UI->ButtonStartPress();
    EXPECT_TRUE(UI_LoadingUI::IsLoading());
    EXPECT_TRUE(NetworkPlayer::m_isMultiPlayer);
    EXPECT_EQ(Player::GetStrength(), strength - Place("GP1003")->m_strengthCost);
    ASSERT_TRUE(Pump([&] {
        const auto* me = helper.client.FindMember(room.LocalActor());
        return me && engine::net::GetProperty<int32_t>(me->properties, "NetworkState").value_or(0) >= 1;
    }));
    // Anyone joining now is taken out, even of a free career.
    nettest::TestClient& late = Peer(PlayerCareer::Mage, UI_StartMenuUI::m_version);
    ASSERT_TRUE(late.client.JoinRoom("Gate"));
    ASSERT_TRUE(Pump([&] { return !late.client.IsConnected(); }, 8));
    EXPECT_EQ(late.lastError, engine::net::NetError::RemovedByMaster);
}

// The room ends for a helper only when the service's master leaves: a member who calls
// itself "Host" and leaves changes nothing.
TEST_F(LobbyTest, AForgedHostLeavingChangesNothingAndTheRealHostLeavingClosesTheRoom) {
    nettest::TestClient& host = Peer(PlayerCareer::Archer, UI_StartMenuUI::m_version);
    ASSERT_TRUE(HostRoom(host, "R"));
    nettest::TestClient& forger = Peer(PlayerCareer::Mage, UI_StartMenuUI::m_version);
    ASSERT_TRUE(Join(forger, "R"));
    forger.client.SetLocalProperties({{"Host", true}});
    UI_MultiplayerUI* lobby = OpenLobby(Place("GP1003"));
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(IntoRoomScreen(lobby, "R", false));
    ASSERT_EQ(UI_MultiplayerRoomUI::m_listPlayer.size(), 3u);

    forger.client.LeaveRoom();
    ASSERT_TRUE(Pump([&] { return UI_MultiplayerRoomUI::m_listPlayer.size() == 2; }));
    EXPECT_EQ(GlobalCtrl::GetCurUI(), UI_MultiplayerRoomUI::m_UI);
    EXPECT_TRUE(engine::net::RoomClient::Main().InRoom());
    EXPECT_FALSE(UI_MultiplayerRoomUI::m_UI->m_partInfo[2]->activeSelf());

    host.client.LeaveRoom();
    ASSERT_TRUE(Pump([&] { return LastTip() == "Disconnected from the server."; }));
    EXPECT_FALSE(engine::net::RoomClient::Main().InRoom());
    Frames(30);
    EXPECT_NE(GlobalCtrl::GetCurUI(), UI_MultiplayerRoomUI::m_UI);
}

// A helper follows the host's start only into a known place outside the cities.
TEST_F(LobbyTest, AHelperLeavesARoomWhoseHostNamesACityOrAnUnknownPlace) {
    for (const char* id : {"GP1001", "GP9999"}) {
        SCOPED_TRACE(id);
        GlobalCtrl::m_listCenterTipsWaiting.clear();
        nettest::TestClient& host = Peer(PlayerCareer::Archer, UI_StartMenuUI::m_version, 0, id);
        const std::string name = std::string("P-") + id;
        ASSERT_TRUE(HostRoom(host, name));
        UI_MultiplayerUI* lobby = OpenLobby(Place("GP1003"));
        ASSERT_NE(lobby, nullptr);
        ASSERT_TRUE(IntoRoomScreen(lobby, name, false));
        host.client.SetLocalProperties({{"NetworkState", (int32_t)1}});
        ASSERT_TRUE(Pump([&] { return LastTip() == "The host's place can not be entered."; })) << LastTip();
        EXPECT_FALSE(UI_LoadingUI::IsLoading());
        EXPECT_FALSE(NetworkPlayer::m_isMultiPlayer);
        EXPECT_EQ(Player::m_curPlace->m_id, "GP1001");
        EXPECT_FALSE(engine::net::RoomClient::Main().InRoom());
        Frames(30);
    }
}

// No answer within the limit: the tip, and the lobby closes. The limit counts real time, so
// a lobby opened in a field in single play (the world stopped under a screen) runs it too.
TEST_F(LobbyTest, NoAnswerForFifteenSecondsClosesTheLobbyEvenWithTheWorldStopped) {
    Load("GP1003", 0);
    server.Stop();
    UI_MultiplayerUI::OpenUI(Place("GP1003"));
    UI_MultiplayerUI* lobby = UI_MultiplayerUI::m_UI;
    ASSERT_NE(lobby, nullptr);
    Frames(2);
    EXPECT_TRUE(lobby->IsCoverShown());
    ASSERT_EQ(GlobalUpdateCtrl::ComputeTimeScale(), 0.0f) << "a screen in a field stops the world in single play";
    engine::Time::timeScale = 0;  // as the world update sets it
    Frames(60 * 14);
    EXPECT_EQ(GlobalCtrl::GetCurUI(), lobby) << "still waiting after 14 s";
    EXPECT_TRUE(Pump([&] { return LastTip() == "Can not connect to the server."; }, 5)) << LastTip();
    Frames(30);
    EXPECT_NE(GlobalCtrl::GetCurUI(), lobby);
}

// The story's way to the demon king with friends: a save, the aiming mode, the lobby for
// "GP1023"; without that place the event fails as a content error.
TEST_F(LobbyTest, CommonEvents25And26SaveSetTheAimingAndOpenTheLobbyForTheDemonKing) {
    for (int value : {25, 26}) {
        SCOPED_TRACE(value);
        SaveLoadManager::WaitForSaves();  // saves are written on the file writer thread
        std::filesystem::remove(SaveLoadManager::GetFilePath(Player::m_career));
        PlayerCtrl::m_isAutoAim = value == 25;
        auto event = std::make_shared<GameEvent>();
        event->m_eventType = GameEventType::Common;
        event->m_valueInt = value;
        event->ExecuteEvent();
        EXPECT_FALSE(GameEvent::m_isExecuting);
        EXPECT_EQ(PlayerCtrl::m_isAutoAim, value == 26);
        SaveLoadManager::WaitForSaves();
        EXPECT_TRUE(std::filesystem::exists(SaveLoadManager::GetFilePath(Player::m_career)));
        ASSERT_NE(UI_MultiplayerUI::m_UI, nullptr);
        EXPECT_EQ(GlobalCtrl::GetCurUI(), UI_MultiplayerUI::m_UI);
        EXPECT_EQ(UI_MultiplayerUI::m_place, Place("GP1023"));
        UI_MultiplayerUI::m_UI->ButtonCancelPress();
        Frames(30);
    }
    GlobalCtrl::m_dicPlace.erase("GP1023");
    auto event = std::make_shared<GameEvent>();
    event->m_eventType = GameEventType::Common;
    event->m_valueInt = 25;
    EXPECT_THROW(event->ExecuteEvent(), std::exception);
}

}  // namespace
