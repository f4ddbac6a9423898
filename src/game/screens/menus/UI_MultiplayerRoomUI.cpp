/*
 * Shows the members of the joined room and takes host and helpers from there into the same field.
 * Service callbacks and OpenUI lead to RefreshStatic (room name, place, start button) and
 * RefreshDynamic (member slots and m_listPlayer). The host's start loads m_place and raises its
 * network state. A helper's Update polls that state and calls FollowHost, which loads the place
 * named in the host's properties. Leaving by any way other than a start hides the screen, and the
 * ways that begin on this side also disconnect.
 */
#include "game/screens/menus/UI_MultiplayerRoomUI.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "game/content/GamePlace.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/player/Player.h"
#include "game/player/SaveLoadManager.h"
#include "game/screens/menus/MenuLayout.h"
#include "game/screens/travel/UI_LoadingUI.h"

using engine::Object;
using engine::net::Member;
using engine::net::RoomClient;

// The place chosen on this machine. Only the host's start loads it; a helper goes by the host's
// "PlaceID" instead.
std::shared_ptr<GamePlace> UI_MultiplayerRoomUI::m_place;
UI_MultiplayerRoomUI* UI_MultiplayerRoomUI::m_UI = nullptr;

namespace {

RoomClient& Room() { return RoomClient::Main(); }

// The result is empty when the member has no such value, which happens while its properties are
// still on their way, so callers need a fallback.
template <class T>
std::optional<T> Prop(const Member& m, const char* key) {
    return engine::net::GetProperty<T>(m.properties, key);
}

// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics =
    engine::Statics::Keep(UI_MultiplayerRoomUI::m_place, UI_MultiplayerRoomUI::m_UI, UI_MultiplayerRoomUI::m_listPlayer);

const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_MultiplayerRoomUI", [] { return std::make_unique<UI_MultiplayerRoomUI>(); });
    engine::Templates::RegisterBuilder("UIPrefab/MultiplayerRoomUI", &UI_MultiplayerRoomUI::Create);
    return true;
}();

std::string L(const char* zh, const char* tc, const char* en) { return GlobalCtrl::Lang3(zh, tc, en); }
void Tip(const std::string& text) { GlobalCtrl::ShowCenterTips(text, 2, false); }

// False as well when there is no current place. ButtonStartPress hands the result to Save.
bool InCity() { return Player::m_curPlace && Player::m_curPlace->m_type == PlaceType::City; }

}  // namespace

Object* UI_MultiplayerRoomUI::Create(engine::Transform* parent) {
    using namespace engine;
    Object* root = menus::MakeScreenRoot("MultiplayerRoomUI", 20, parent);
    auto* s = root->AddComponent<UI_MultiplayerRoomUI>();
    Transform* rt = &root->transform();
    menus::MakeBackdrop(rt);
    Image* panel = menus::MakePanel("Panel", rt, {0, 0}, {1560, 940});
    Transform* pt = &panel->transform();
    s->m_textTitle = menus::MakeText("TextTitle", pt, "", 56, {0, 405}, {900, 80}, TextAnchor::MiddleCenter, menus::kGold);
    s->m_textRoomName = menus::MakeText("TextRoomName", pt, "", 40, {-360, 325}, {640, 60});
    s->m_textPlaceName = menus::MakeText("TextPlaceName", pt, "", 40, {360, 325}, {640, 60});
    for (int i = 0; i < kSlots; ++i) {
        // Slots sit at x = -490, 0 and 490. At 450 wide that leaves a gap of 40 between
        // neighbours.
        const float x = -490.0f + 490.0f * i;
        Image* slot = menus::MakePanel("PartSlot" + std::to_string(i), pt, {x, 15}, {450, 520},
                                       Color(0.05f, 0.05f, 0.09f, 0.8f));
        slot->raycastTarget = false;
        Transform* st = &slot->transform();
        s->m_textSubtitle[i] = menus::MakeText("TextSubtitle", st, "", 38, {0, 215}, {400, 60}, TextAnchor::MiddleCenter,
                                               i == 0 ? menus::kGold : menus::kCream);
        Object* info = ui::CreateRect("PartInfo", st, {0, -30}, {430, 420})->object();
        s->m_partInfo[i] = info;
        Transform* it = &info->transform();
        s->m_imageCG[i] = ui::CreateImage("ImageCG", it, {0, 50}, {300, 300});
        s->m_imageCG[i]->preserveAspect = true;
        s->m_imageCG[i]->raycastTarget = false;
        s->m_textName[i] = menus::MakeText("TextName", it, "", 38, {0, -130}, {420, 56});
        s->m_textCareer[i] = menus::MakeText("TextCareer", it, "", 32, {0, -180}, {420, 50}, TextAnchor::MiddleCenter,
                                             menus::kMuted);
        // A slot stays hidden until RefreshDynamic finds a member with a name for it.
        info->SetActive(false);
    }
    s->m_textTips = menus::MakeText("TextTips", pt, "", 28, {0, -290}, {1400, 50}, TextAnchor::MiddleCenter, menus::kMuted);
    s->m_textTips->SetText(L("等待帮手加入后点击开始，所有人将进入你选择的副本。", "等待幫手加入後點擊開始，所有人將進入你選擇的副本。",
                             "When your helpers are in, press Start: everyone enters the field you chose."));
    s->m_buttonStart = menus::MakeButton("ButtonStart", pt, "", {-220, -385}, {360, 100}, 42);
    UI_MyButton* cancel = menus::MakeButton("ButtonCancel", pt, "", {220, -385}, {360, 100}, 42);
    s->m_textStart = menus::LabelOf(s->m_buttonStart);
    s->m_textCancel = menus::LabelOf(cancel);
    s->m_buttonStart->onClick.AddListener([s] { s->ButtonStartPress(); });
    cancel->onClick.AddListener([s] { s->ButtonCancelPress(); });
    return root;
}

void UI_MultiplayerRoomUI::OpenUI(const std::shared_ptr<GamePlace>& place) {
    // Set before the screen opens, so that the start button finds the new place whether the screen
    // is new or reused.
    m_place = place;
    bool existed = m_UI != nullptr;
    // Only a reused screen is refreshed here, since a new one does it in its own Start.
    if (UI_MultiplayerRoomUI* ui = UI_Base::Open(m_UI, "MultiplayerRoomUI", true); ui && existed) ui->Refresh();
}

void UI_MultiplayerRoomUI::Start() { Refresh(); }

void UI_MultiplayerRoomUI::Refresh() {
    RefreshStatic();
    RefreshDynamic();
}

void UI_MultiplayerRoomUI::OnEnable() { Room().AddListener(this); }

void UI_MultiplayerRoomUI::OnDisable() {
    // Drops a pending RefreshLater. Run after the game has started, it would rewrite m_listPlayer,
    // which hero placement reads.
    StopAllRoutines();
    Room().RemoveListener(this);
}

void UI_MultiplayerRoomUI::OnDestroy() {
    Room().RemoveListener(this);
    if (m_UI == this) m_UI = nullptr;
}

void UI_MultiplayerRoomUI::RefreshStatic() {
    RoomClient& room = Room();
    m_textRoomName->SetText(GlobalCtrl::EscapeRichText(room.RoomName()));
    // The name shown is that of the host's place, looked up by the id in its properties. With no
    // master, no id yet or an unknown id the label keeps its text, and OnMemberPropertiesChanged
    // tries again when the host's data arrives.
    if (const Member* master = room.MasterMember())
        if (auto id = Prop<std::string>(*master, "PlaceID")) {
            auto it = GlobalCtrl::m_dicPlace.find(*id);
            if (it != GlobalCtrl::m_dicPlace.end() && it->second) m_textPlaceName->SetText(it->second->m_name.GetStr());
        }
    m_textTitle->SetText(L("多人联机", "多人聯機", "Multiplayer"));
    m_textSubtitle[0]->SetText(L("主机", "主機", "Host"));
    for (int i = 1; i < kSlots; ++i) m_textSubtitle[i]->SetText(L("帮手", "幫手", "Helper"));
    m_textStart->SetText(L("开始", "開始", "Start"));
    m_textCancel->SetText(L("取消", "取消", "Cancel"));
    // Asked anew on each refresh. Helpers see a muted button that takes no press and no hint, and
    // ButtonStartPress checks the same condition again.
    const bool master = room.IsMasterClient();
    m_buttonStart->SetInteractable(master);
    m_textStart->color = master ? menus::kCream : menus::kMuted;
    m_textTips->object()->SetActive(master);
}

void UI_MultiplayerRoomUI::RefreshDynamic() {
    const std::vector<Member>& members = Room().Members();
    // The list takes every member, also those without a name yet, so its size follows the room and
    // not the filled slots.
    m_listPlayer.clear();
    for (const Member& m : members) m_listPlayer.push_back(m.actor);
    for (int i = 0; i < kSlots && i < (int)members.size(); ++i) {
        auto name = Prop<std::string>(members[i], "PlayerName");
        if (!name) continue;  // its properties have not arrived yet
        // A peer's number: only the six careers have a name and a portrait.
        int32_t value = Prop<int32_t>(members[i], "PlayerCareer").value_or(0);
        // 30 passes and is cast as it is. 35 fails the remainder test, 70 is out of range and a
        // missing value reads as 0, so these three show as Warrior.
        auto career = value >= 10 && value <= 60 && value % 10 == 0 ? (PlayerCareer)value : PlayerCareer::Warrior;
        m_partInfo[i]->SetActive(true);
        m_textName[i]->SetText(GlobalCtrl::EscapeRichText(*name));
        m_textCareer[i]->SetText(Player::GetCareerStr(career, false));
        m_imageCG[i]->SetSprite(Player::GetSpritePath(career));
    }
    // With two members only slot 2 is hidden. With three or more the loop does not run.
    for (int i = (int)members.size(); i < kSlots; ++i) m_partInfo[i]->SetActive(false);
}

engine::Routine UI_MultiplayerRoomUI::RefreshLater() {
    // Real seconds, so a stopped or slowed game clock does not hold up the list.
    co_await engine::WaitRealSeconds{kHostRefreshDelay};
    RefreshDynamic();
}

void UI_MultiplayerRoomUI::OnMemberEntered(const Member&) {
    // The host waits for the newcomer's properties, and during that time its HostGate in
    // UI_MultiplayerUI.cpp may already have taken the newcomer out. Helpers redraw at once, and
    // late properties redraw the slots again.
    if (Room().IsMasterClient()) StartRoutine(RefreshLater());
    else RefreshDynamic();
}

void UI_MultiplayerRoomUI::OnMemberPropertiesChanged(const Member& member, const engine::net::Properties&) {
    // A member's name or the host's place arriving late shows as soon as it is there.
    if (member.actor == Room().MasterActor()) RefreshStatic();
    RefreshDynamic();
}

void UI_MultiplayerRoomUI::OnMemberLeft(const Member& member) {
    // The service still names a leaving master here; what a member says of itself does not count.
    if (member.actor == Room().MasterActor()) return CloseDisconnected();
    // When a helper leaves, the remaining members move up, so slots and m_listPlayer are rebuilt
    // together.
    RefreshDynamic();
}

void UI_MultiplayerRoomUI::OnServiceDisconnected(engine::net::NetError, const std::string&) {
    // Does nothing when another screen is in front or this one was closed, so the tip appears only
    // to a player still waiting here.
    if (!IsCurrentUI()) return;
    GlobalCtrl::HideUI(object());
    Tip(L("与服务器失去连接", "與服務器失去連接", "Disconnected from the server."));
}

void UI_MultiplayerRoomUI::CloseDisconnected() {
    // Hidden before Disconnect, so that OnServiceDisconnected, which acts only on the current
    // screen, does not show the same tip again.
    GlobalCtrl::HideUI(object());
    Room().Disconnect();
    Tip(L("与服务器失去连接", "與服務器失去連接", "Disconnected from the server."));
}

void UI_MultiplayerRoomUI::ButtonStartPress() {
    RoomClient& room = Room();
    if (!room.IsMasterClient() || !m_place) return;
    // The host counts as a member, so 2 means one helper. Both the service's list and the list
    // last drawn must have reached it.
    if (room.Members().size() < 2 || m_listPlayer.size() < 2)
        return Tip(L("至少有1个帮手才能开始", "至少有1個幫手才能開始", "You need at least 1 helper."));
    // Saving comes first, so the save is written before the strength is paid and before the place
    // changes.
    SaveLoadManager::Save(InCity());
    m_listPlayer.clear();
    // Taken afresh from the service, because a member may have come or gone since the last
    // RefreshDynamic.
    for (const Member& m : room.Members()) m_listPlayer.push_back(m.actor);
    // The cost goes in as a negative amount: a cost of 5 adds -5.
    Player::AddStrength(-m_place->m_strengthCost, 1);
    GlobalCtrl::HideAllUI();
    UI_LoadingUI::LoadPlace(m_place, 0, true);
    // The signal to the others: a helper's Update waits for a host state of 1 or more, and from
    // then on HostGate turns newcomers away.
    NetworkPlayer::SetNetworkState(1);
    Player::m_adsBuff = 0;
}

void UI_MultiplayerRoomUI::ButtonCancelPress() {
    GlobalCtrl::HideUI(object());
    Room().Disconnect();
}

std::shared_ptr<GamePlace> UI_MultiplayerRoomUI::HostPlace(const std::string& placeID) {
    auto it = GlobalCtrl::m_dicPlace.find(placeID);
    // The id comes from another player, so it may be unknown here or lead to an empty entry.
    if (it == GlobalCtrl::m_dicPlace.end() || !it->second) return nullptr;
    const GamePlace& place = *it->second;
    if (place.m_type == PlaceType::City || place.m_sceneName.empty()) return nullptr;
    return it->second;
}

void UI_MultiplayerRoomUI::FollowHost() {
    const Member* master = Room().MasterMember();
    // A missing master or a missing "PlaceID" gives an empty id, which goes through the same test
    // as any other.
    std::string id = master ? Prop<std::string>(*master, "PlaceID").value_or("") : "";
    std::shared_ptr<GamePlace> place = HostPlace(id);
    if (!place) {
        // Only a modified host names such a place: nobody loads it.
        engine::LogWarning("room: the host's place \"" + id + "\" is not a field; leaving the room");
        GlobalCtrl::HideUI(object());
        Room().Disconnect();
        return Tip(L("主机玩家的地点无法进入", "主機玩家的地點無法進入", "The host's place can not be entered."));
    }
    Player::m_adsBuff = 0;
    // Hiding the screens also ends the polling in Update, which runs only for the current screen.
    // Otherwise the place would be loaded again while the host's state stays at 1 or more. The
    // helper keeps the m_listPlayer of its last RefreshDynamic.
    GlobalCtrl::HideAllUI();
    UI_LoadingUI::LoadPlace(place, 0, true);
}

void UI_MultiplayerRoomUI::Update() {
    if (!IsCurrentUI()) return;
    RoomClient& room = Room();
    // Tested before the host check, so Escape leaves the room for host and helper alike.
    if (menus::TakeEscape(this)) return ButtonCancelPress();
    if (room.IsMasterClient()) return;
    // Polled each frame. A host without a published state reads as 0, which means not started.
    const Member* master = room.MasterMember();
    // At or past 1: the host's next state may arrive in the same frame as its start.
    if (master && Prop<int32_t>(*master, "NetworkState").value_or(0) >= 1) FollowHost();
}
