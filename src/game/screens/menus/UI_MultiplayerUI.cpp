/*
 * Runs the lobby: connects to the room service, publishes this player's properties, then creates
 * or joins a room by name and hands over to UI_MultiplayerRoomUI. Each request raises a cover and
 * a countdown in m_waitingTime; a service callback lifts the cover, or Update gives up when the
 * time runs out. The joining rules are checked on both sides: OnRoomJoined lets a newcomer turn
 * back by itself, and HostGate removes one on the host's machine. Two story actions open the same
 * lobby for a fixed place.
 */
#include "game/screens/menus/UI_MultiplayerUI.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/net/Settings.h"
#include "game/content/GamePlace.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/screens/start/UI_StartMenuUI.h"
#include "game/player/Player.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/player/SaveLoadManager.h"
#include "game/screens/menus/UI_MultiplayerRoomUI.h"
#include "game/hero/PlayerCtrl.h"
#include "game/story/GameEvent.h"
#include "game/story/StoryError.h"

using engine::Object;
using engine::net::Member;
using engine::net::NetError;
using engine::net::RoomClient;

// The place the host will offer. OpenUI sets it, PublishProperties sends its id and JoinRoomUI
// passes it on to the room screen.
std::shared_ptr<GamePlace> UI_MultiplayerUI::m_place;
UI_MultiplayerUI* UI_MultiplayerUI::m_UI = nullptr;

namespace {

RoomClient& Room() { return RoomClient::Main(); }

// The fallback stands in for a property the member has not published, so each caller picks a value
// that gives the right answer for "unknown".
template <class T>
T Prop(const Member& m, const char* key, T fallback) {
    return engine::net::GetProperty<T>(m.properties, key).value_or(fallback);
}

// The host's side of the joining rules: a member whose career is already in the room, whose
// version differs from the host's, or who arrives after the host started is taken out.
class HostGate : public engine::net::RoomListener {
public:
    void OnMemberEntered(const Member& member) override { Check(member, true); }
    void OnMemberPropertiesChanged(const Member& member, const engine::net::Properties& changes) override {
        // Of the properties the rules read from a member, these two can break them by changing, so
        // other changes need no new check.
        if (changes.count("PlayerCareer") || changes.count("GameVersion")) Check(member, false);
    }

private:
    // Finds the first rule the member breaks and removes it from the room. The entering flag
    // limits the "game has started" rule to newcomers.
    static void Check(const Member& member, bool entering) {
        RoomClient& room = Room();
        // Every client that opened the lobby has a gate, but only the master's acts, and never on
        // itself.
        if (!room.IsMasterClient() || member.isLocal) return;
        std::string why;
        // The two fallbacks differ, 0 here and -1 for the others, so two members without a
        // published career do not count as equal.
        const int career = Prop<int32_t>(member, "PlayerCareer", 0);
        for (const Member& other : room.Members()) {
            // The earlier member keeps its career. With careers 10, 20, 20 in join order, the
            // check of the second stops before the third and passes, while the third meets the
            // second and is taken out.
            if (other.actor == member.actor) break;  // only those who were there first
            if (Prop<int32_t>(other, "PlayerCareer", -1) == career) why = "its career is already in the room";
        }
        // A member without a published version compares as an empty string.
        if (why.empty() && Prop<std::string>(member, "GameVersion", "") != UI_StartMenuUI::m_version)
            why = "it plays another version";
        const Member* self = room.LocalMember();
        // Without the entering test, a member already playing would be thrown out by a later
        // change of its career or version property.
        if (why.empty() && entering && self && Prop<int32_t>(*self, "NetworkState", 0) > 0)
            why = "the game has started";
        if (why.empty()) return;
        engine::LogWarning("room: member " + std::to_string(member.actor) + " taken out of the room: " + why);
        room.RemoveMember(member.actor);
    }
};
HostGate g_hostGate;
// Set once the gate is listening, so that opening the lobby again does not add it twice.
bool g_hostGateOn = false;

// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_MultiplayerUI::m_place, UI_MultiplayerUI::m_UI, g_hostGateOn);

// The story's way to the demon king's place with friends: save, set the aiming, open the lobby.
void OpenForDemonKing(bool autoAim) {
    auto it = GlobalCtrl::m_dicPlace.find("GP1023");
    // Thrown before anything is saved or changed, so a missing place leaves the game as it was.
    if (it == GlobalCtrl::m_dicPlace.end() || !it->second) throw StoryError("地点ID<GP1023>不存在");
    SaveLoadManager::Save(true);
    PlayerCtrl::m_isAutoAim = autoAim;
    UI_MultiplayerUI::OpenUI(it->second);
}

// Besides the screen itself, this ties two common story actions to the lobby: 25 opens it with
// automatic aiming off, 26 with it on.
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_MultiplayerUI", [] { return std::make_unique<UI_MultiplayerUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/MultiplayerUI", &UI_MultiplayerUI::Create);
    GameEvent::SetCommonAction(25, [](const GameEvent&) { OpenForDemonKing(false); });
    GameEvent::SetCommonAction(26, [](const GameEvent&) { OpenForDemonKing(true); });
    return true;
}();

std::string L(const char* zh, const char* tc, const char* en) { return GlobalCtrl::Lang3(zh, tc, en); }
void Tip(const std::string& text) { GlobalCtrl::ShowCenterTips(text, 2, false); }

}  // namespace

// Builds the panel with empty labels, which RefreshStatic fills later. The order of creation
// matters for the cover, which comes last to lie over the buttons and the input field.
Object* UI_MultiplayerUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("MultiplayerUI", 20, parent);
    auto* s = root->AddComponent<UI_MultiplayerUI>();
    Transform* rt = &root->transform();
    menus::MakeDim(rt, 0.6f);
    Image* panel = menus::MakePanel("Panel", rt, {0, 0}, {1320, 900});
    Transform* pt = &panel->transform();
    s->m_textTitle = menus::MakeText("TextTitle", pt, "", 56, {0, 385}, {900, 80}, TextAnchor::MiddleCenter, menus::kGold);
    s->m_textPlaceName = menus::MakeText("TextPlaceName", pt, "", 42, {0, 300}, {1000, 64});

    s->m_textRoomName = menus::MakeText("TextRoomName", pt, "", 38, {-400, 185}, {300, 88}, TextAnchor::MiddleRight);
    Image* field = ui::CreateImage("InputFieldName", pt, {110, 185}, {640, 88}, Color(0.03f, 0.03f, 0.06f, 0.9f));
    s->m_inputFieldName = field->object()->AddComponent<InputField>();
    s->m_inputFieldName->targetGraphic = field;
    s->m_inputFieldName->textComponent = menus::MakeText("Text", &field->transform(), "", 40, {0, 0}, {600, 80});
    // Limits the room name as it is typed. Create and join test only for an empty name.
    s->m_inputFieldName->SetCharacterLimit(20);

    UI_MyButton* create = menus::MakeButton("ButtonCreateRoom", pt, "", {-220, 50}, {380, 100}, 40);
    UI_MyButton* join = menus::MakeButton("ButtonJoinRoom", pt, "", {220, 50}, {380, 100}, 40);
    s->m_textCreateRoom = menus::LabelOf(create);
    s->m_textJoinRoom = menus::LabelOf(join);

    Image* rules = ui::CreateImage("PartRules", pt, {0, -170}, {1200, 270}, Color(0.03f, 0.03f, 0.06f, 0.55f));
    // The box is only a background for the rules and must not take presses.
    rules->raycastTarget = false;
    // The four lines are 64 apart, at y = 96, 32, -32 and -96.
    for (int i = 0; i < 4; ++i)
        s->m_textTips[i] = menus::MakeText("TextTips" + std::to_string(i), &rules->transform(), "", 28,
                                           {0, 96.0f - 64.0f * i}, {1140, 60}, TextAnchor::MiddleLeft, menus::kMuted);

    UI_MyButton* cancel = menus::MakeButton("ButtonCancel", pt, "", {0, -370}, {340, 96}, 38);
    s->m_textCancel = menus::LabelOf(cancel);

    // The cover over the whole panel while a request runs: it takes every press.
    Image* cover = menus::MakePanel("PartCover", pt, {0, 0}, {1320, 900}, Color(0.04f, 0.04f, 0.07f, 0.93f));
    // The cover has the size of the whole panel, cancel button included, so while it is up Escape
    // is the way to give up.
    s->m_partCover = cover->object();
    s->m_textCover = menus::MakeText("TextCover", &cover->transform(), "", 46, {0, 0}, {800, 80},
                                     TextAnchor::MiddleCenter, menus::kGold);
    s->m_partCover->SetActive(false);

    create->onClick.AddListener([s] { s->ButtonCreateRoomPress(); });
    join->onClick.AddListener([s] { s->ButtonJoinRoomPress(); });
    cancel->onClick.AddListener([s] { s->ButtonCancelPress(); });
    return root;
}

void UI_MultiplayerUI::OpenUI(const std::shared_ptr<GamePlace>& place) {
    // Set first, because StartStep shows the place's name and may publish its id.
    m_place = place;
    // The gate must be listening before a room exists, as this client may become its host.
    ListenAsHost();
    bool existed = m_UI != nullptr;
    if (UI_MultiplayerUI* ui = UI_Base::Open(m_UI, "MultiplayerUI", false); ui && existed) ui->StartStep();
}

void UI_MultiplayerUI::ListenAsHost() {
    // The gate is a global object that stays registered when this screen is hidden, so it keeps
    // watching through the room screen and the running game.
    if (g_hostGateOn) return;
    Room().AddListener(&g_hostGate);
    g_hostGateOn = true;
}

void UI_MultiplayerUI::Start() { StartStep(); }

void UI_MultiplayerUI::OnEnable() { Room().AddListener(this); }

// A hidden lobby hears no service events; from then on the room screen listens for itself.
void UI_MultiplayerUI::OnDisable() { Room().RemoveListener(this); }

void UI_MultiplayerUI::OnDestroy() {
    Room().RemoveListener(this);
    if (m_UI == this) m_UI = nullptr;
}

// Runs at each opening and takes one of two ways: a ready connection is used again at once,
// otherwise the cover stays up until OnServiceConnected or the waiting limit.
void UI_MultiplayerUI::StartStep() {
    RefreshStatic();
    NetworkPlayer::InstallObjectHooks();  // before the room's objects arrive
    RoomClient& room = Room();
    if (room.IsConnected() && room.IsReady()) {
        // -1 means that nothing is being waited for; Update stops at any value of 0 or less.
        m_waitingTime = -1;
        ShowCover(false);
        PublishProperties();  // the place may differ from the last opening
        return;
    }
    m_waitingTime = kWaitLimit;
    ShowCover(true);
    // Where the server is (and the application id) are settings of the data folder.
    engine::net::NetSettings settings = engine::net::NetSettings::Load(engine::App::persistentDataPath());
    // Comes after Load, so it replaces the region from the settings.
    if (UI_StartMenuUI::m_isCn) settings.region = "cn";
    // A connection that is up but not ready yet is not started a second time; the countdown covers
    // the rest of its way.
    if (!room.IsConnected()) room.Connect(settings);
}

void UI_MultiplayerUI::RefreshStatic() {
    m_textTitle->SetText(L("多人联机", "多人聯機", "Multiplayer"));
    m_textPlaceName->SetText(m_place ? m_place->m_name.GetStr() : "");
    m_textRoomName->SetText(L("房间名称", "房間名稱", "Room Name"));
    m_textCreateRoom->SetText(L("创建房间", "創建房間", "Create Room"));
    m_textJoinRoom->SetText(L("加入房间", "加入房間", "Join Room"));
    m_textCancel->SetText(L("取消", "取消", "Cancel"));
    m_textCover->SetText(L("连接中...", "連接中...", "Connecting..."));
    m_textTips[0]->SetText(L("1. 你可以创建一个房间，邀请最多两个朋友通过加入同名房间来帮你打副本。",
                             "1. 你可以創建一個房間，邀請最多兩個朋友通過加入同名房間來幫你打副本。",
                             "1. You can create a room and invite 2 friends to help you by joining the same name room."));
    m_textTips[1]->SetText(L("2. 如果你是帮手，将无法捡起魔物掉落的物品。", "2. 如果你是幫手，將無法撿起魔物掉落的物品。",
                             "2. If you join a room as a helper, you can't pick up items dropped by monsters."));
    m_textTips[2]->SetText(L("3. 如果你是帮手，干掉魔物无法获得金钱和经验，全部归主机玩家。",
                             "3. 如果你是幫手，幹掉魔物無法獲得金錢和經驗，全部歸主機玩家。",
                             "3. If you join a room as a helper, you can't get money and exp by killing monsters."));
    m_textTips[3]->SetText(L("4. 在多人游戏中死亡不会消耗你的复活次数。", "4. 在多人遊戲中死亡不會消耗你的復活次數。",
                             "4. Dying in multiplayer game will not cost your chances of resurrection."));
}

bool UI_MultiplayerUI::IsCoverShown() const { return m_partCover && m_partCover->activeSelf(); }

void UI_MultiplayerUI::ShowCover(bool on) {
    if (m_partCover) m_partCover->SetActive(on);
}

// Publishes what the other clients decide by: career and version for the joining rules, the state
// for "already started" and the place id for the helpers' load. The state goes back to 0, or a
// value left from an earlier game would make this player's next room look started. The casts to
// int32_t match the type the readers ask for.
void UI_MultiplayerUI::PublishProperties() {
    Room().SetLocalProperties({{"PlayerCareer", (int32_t)Player::m_career},
                               {"PlayerName", Player::m_playerName},
                               {"GameVersion", UI_StartMenuUI::m_version},
                               {"NetworkState", (int32_t)0},
                               {"PlaceID", m_place ? m_place->m_id : std::string()}});
}

// The checks run from the place to the strength to the name, and the first that fails ends the
// press before a request goes out.
void UI_MultiplayerUI::ButtonCreateRoomPress() {
    if (!m_place) return;
    if (m_place->IsLock()) return Tip(L("未解锁地点!", "未解锁地点!", "Locked."));
    if (m_place->m_type == PlaceType::City)
        return Tip(L("必须先在地图中选择一个副本!", "必須先在地圖中選擇一個副本!", "You need to select a field in the map."));
    // The strength is only checked here. It is paid when the host presses Start in the room
    // screen.
    if (!Player::CheckEnoughStrength(m_place->m_strengthCost)) return;
    const std::string& name = m_inputFieldName->text();
    if (name.empty()) return Tip(L("房间名称不能为空", "房間名稱不能為空", "The room name can not be empty."));
    m_waitingTime = kWaitLimit;
    ShowCover(true);
    // A request that cannot go out is answered by the waiting limit.
    Room().CreateRoom(name, 3);
}

// Unlike creating, joining needs no place, lock or strength check, because a helper loads the
// host's place.
void UI_MultiplayerUI::ButtonJoinRoomPress() {
    const std::string& name = m_inputFieldName->text();
    if (name.empty()) return Tip(L("房间名称不能为空", "房間名稱不能為空", "The room name can not be empty."));
    // A request refused at once gets its own tip, and the cover is not raised for it.
    if (!Room().JoinRoom(name))
        return Tip(L("加入房间失败，请重启游戏试试", "加入房間失敗，請重啟遊戲試試", "Join room failed. Please restart the game."));
    m_waitingTime = kWaitLimit;
    ShowCover(true);
}

void UI_MultiplayerUI::ButtonCancelPress() {
    // Drops a pending OpenRoomLater, which would otherwise open the room screen after the
    // connection was ended.
    StopAllRoutines();
    // Stops the countdown, so a cancelled request does not run out later.
    m_waitingTime = -1;
    Room().Disconnect();
    GlobalCtrl::HideUI(object());
}

void UI_MultiplayerUI::JoinRoomUI() {
    ShowCover(false);
    GlobalCtrl::HideUI(object());
    // Host and helper both pass their own m_place, but only the host's start in the room screen
    // uses it.
    UI_MultiplayerRoomUI::OpenUI(m_place);
}

engine::Routine UI_MultiplayerUI::OpenRoomLater() {
    // The lobby stays current during this wait, so Escape still cancels. The countdown is off by
    // then and can not cut it short.
    co_await engine::WaitRealSeconds{kOpenRoomDelay};
    JoinRoomUI();
}

void UI_MultiplayerUI::Update() {
    if (!IsCurrentUI()) return;
    if (menus::TakeEscape(this)) return ButtonCancelPress();
    // Idle, as after a connection or a joined room.
    if (m_waitingTime <= 0) return;
    // Real time: a lobby opened in a field in single play runs with the world stopped.
    m_waitingTime -= (float)engine::Time::unscaledDeltaTime;
    // A failed create or join lifts the cover but leaves the countdown running, so without the
    // cover it runs out silently. With 0.01 s left and a frame of 0.016 s the rest is -0.006, and
    // a covered lobby gives up.
    if (m_waitingTime > 0 || !IsCoverShown()) return;
    Tip(L("无法连接服务器", "無法連接服務器", "Can not connect to the server."));
    ButtonCancelPress();
}

void UI_MultiplayerUI::OnServiceConnected() {
    ShowCover(false);
    m_waitingTime = -1;
    // Published as soon as the service is ready, so the properties are set before the player can
    // ask for a room.
    PublishProperties();
}

void UI_MultiplayerUI::OnCreateRoomFailed(NetError, const std::string& message) {
    // Only the cover goes. The connection and the typed name stay, so the player can try again.
    ShowCover(false);
    Tip(L("创建房间失败: ", "創建房間失敗: ", "Create room failed. ") + message);
}

void UI_MultiplayerUI::OnJoinRoomFailed(NetError, const std::string& message) {
    ShowCover(false);
    Tip(L("加入房间失败: ", "加入房間失敗: ", "Join room failed. ") + message);
}

void UI_MultiplayerUI::Refuse(const std::string& tip) {
    Tip(tip);
    // Leaves the room but not the service, so another room can be tried without connecting again.
    Room().LeaveRoom();
    // Out of the room the connection is ready again, as when it was first made.
    ShowCover(false);
}

// Called for the creator as well as for a joiner. A creator finds no other members and is the
// master, so it passes straight to the end.
void UI_MultiplayerUI::OnRoomJoined() {
    // The room is joined: whatever follows, the request did not time out.
    m_waitingTime = -1;
    RoomClient& room = Room();
    for (const Member* other : room.OtherMembers())
        if (Prop<int32_t>(*other, "PlayerCareer", 0) == (int32_t)Player::m_career)
            return Refuse(L("房间中已有相同职业，请选择其他职业", "房間中已有相同職業，請選擇其他職業",
                            "There is same character in the room. Please play other characters."));
    // These rules compare with the host, so the host skips them. They come in the order of no
    // host, started game, other version, and the first that applies is the one shown.
    if (!room.IsMasterClient()) {
        const Member* master = room.MasterMember();
        if (!master) return Refuse(L("加入房间失败: ", "加入房間失敗: ", "Join room failed. ") + "no host");
        // The same limit HostGate uses: any state above 0 is a started game.
        if (Prop<int32_t>(*master, "NetworkState", 0) > 0)
            return Refuse(L("不能加入已经开始的游戏", "不能加入已經開始的遊戲", "Can not join a started game."));
        // This text comes from another player, so it is escaped before it goes into the tip.
        std::string version = Prop<std::string>(*master, "GameVersion", "");
        if (version != UI_StartMenuUI::m_version)
            return Refuse(GlobalCtrl::Lang3("主机玩家的版本为", "主機玩家的版本為", "The game version of the host is ") +
                          GlobalCtrl::EscapeRichText(version) +
                          L("，请使用相同版本", "，請使用相同版本", ". Please use the same version."));
    }
    // Set before the room screen opens, once every refusal is behind.
    NetworkPlayer::SetNetworkBool("Host", room.IsMasterClient());
    engine::LogInfo("lobby: in room " + room.RoomName() + (room.IsMasterClient() ? " as its host" : " as a helper"));
    StartRoutine(OpenRoomLater());
}
