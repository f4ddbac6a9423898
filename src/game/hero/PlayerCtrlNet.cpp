// The hero in a co-op room: the room's hero list, the state stream (HeroStream), the hero's
// remote calls (each checked against its sender) and a member leaving the room.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/net/RoomClient.h"
#include "engine/render/Effects.h"
#include "game/core/GameHooks.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/HeroStream.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/RoomCalls.h"
#include "game/hero/HUD_Damage.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/hero/RoomSenders.h"
#include "game/content/GamePlace.h"
#include "game/player/Player.h"

using engine::Quaternion;
using engine::Vector3;
using engine::net::CallInfo;

namespace {

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// One listener per client, so a member leaving is handled once however many heroes exist.
class PlayerLeftListener : public engine::net::RoomListener {
public:
    void OnMemberLeft(const engine::net::Member& member) override {
        auto& client = engine::net::RoomClient::Main();
        // The service still names a leaving master here; no member's own claim counts.
        PlayerCtrl::OnPlayerLeftRoom(member, member.actor == client.MasterActor());
    }
    // The server went away, or took this member out of the room: the game cannot go on.
    // Our own Disconnect (quitting, dying, the host gone) is already handled where it is made.
    void OnServiceDisconnected(engine::net::NetError cause, const std::string& message) override {
        if (cause == engine::net::NetError::ClientDisconnect || !NetworkPlayer::m_isMultiPlayer) return;
        engine::LogWarning("room game: the connection was lost (" + message + "); going home");
        PlayerCtrl::EndRoomGame();
    }
};
PlayerLeftListener g_leftListener;
bool g_listening = false;
bool g_hostLeftHandled = false;  // once per room session
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshLocals = engine::Statics::Keep(g_listening, g_hostLeftHandled);

void LogRefused(const char* call, const CallInfo& info) {
    engine::LogWarning(std::string("hero call ") + call + " from actor " + std::to_string(info.sender) +
                       " refused: only the hero's owner may send it");
}

using roomcalls::Amount;

// Healing reaches a hero from every member's Mage.
bool FromMember(const CallInfo& info, bool valuesOk) { return roomcalls::FromMember(info, valuesOk, "hero"); }

}  // namespace

void PlayerCtrl::OnNetworkCreated(engine::net::NetObject& net, bool own) {
    ListenForMembersLeaving();
    if (own) g_hostLeftHandled = false;  // a new hero of ours: a new session in a room
    auto& list = NetworkPlayer::m_listPlayerCtrl;
    if (std::none_of(list.begin(), list.end(), [this](const engine::Weak<PlayerCtrl>& h) { return h.Get() == this; }))
        list.emplace_back(this);
    InitComponent();
    if (own) InitNetworkData();
    m_networkPos = transform().position();
    if (!own) {
        if (m_transformArrowBase) m_transformArrowBase->object()->SetActive(false);
        if (m_circleRender) m_circleRender->SetActive(false);
    }

    HUD_Damage::ReceiveOn(net, *object());
    net.Bind("SetPosition", [this](const CallInfo& info, Vector3 pos, bool updateCamera) {
        if (!FromOwner(info)) return LogRefused("SetPosition", info);
        if (!Finite(pos)) return;
        SetPosition(pos, updateCamera && HasLocalAuthority());
    });
    net.Bind("SetForward", [this](const CallInfo& info, Vector3 vec) {
        if (!FromOwner(info)) return LogRefused("SetForward", info);
        SetForward(vec);
    });
    net.Bind("GenEffect", [this](const CallInfo& info, std::string name, Vector3 pos) {
        if (!FromOwner(info)) return LogRefused("GenEffect", info);
        // A peer's name would become a resource path: only effects that exist play.
        if (!InstantEffectCtrl::IsKnownEffect(name)) {
            engine::LogWarning("hero call GenEffect: no effect \"" + name + "\"");
            return;
        }
        if (Finite(pos)) GenEffect(name, pos);
    });
    net.Bind("GenHitEffect", [this](const CallInfo& info, Vector3 monsterPos, float radius) {
        if (!FromOwner(info)) return LogRefused("GenHitEffect", info);
        if (Finite(monsterPos) && std::isfinite(radius)) GenHitEffect(monsterPos, radius);
    });
    // The life calls: each applies only on the owner's copy (the methods check). Only the
    // host's monsters and their shots hurt heroes, besides a member's own bomb or swamp by it.
    using roomsenders::UnitHurt;
    net.Bind("BeAttackRPC", [this](const CallInfo& info, BattleAttribute a, float attack, float poison) {
        if (roomsenders::AcceptUnitHurt(info, (int)a >= 0 && (int)a <= 4 && Amount(attack) && Amount(poison),
                                        UnitHurt::Shot, transform().position(), std::max(attack, poison), "hero"))
            BeAttackRPC(a, attack, poison);
    });
    net.Bind("ReduceHPRPC", [this](const CallInfo& info, float damage, bool showHUD) {
        if (roomsenders::AcceptUnitHurt(info, Amount(damage), UnitHurt::Bomb, transform().position(), damage, "hero"))
            ReduceHPRPC(damage, showHUD);
    });
    // Any member's Mage heals the heroes near it.
    net.Bind("AddHP", [this](const CallInfo& info, float val) {
        if (FromMember(info, Amount(val))) AddHP(val);
    });
    net.Bind("SufferPoisonSwamp", [this](const CallInfo& info, float duration, float damage, float moveFactor) {
        if (roomsenders::AcceptUnitHurt(info, Amount(duration) && Amount(damage) && Amount(moveFactor), UnitHurt::Swamp,
                                        transform().position(), damage, "hero"))
            SufferPoisonSwamp(duration, damage, moveFactor);
    });
    net.Bind("GenMagicWall", [this](const CallInfo& info, float factor, float scale, float duration, Vector3 pos,
                                    Vector3 forward) {
        if (!FromOwner(info)) return LogRefused("GenMagicWall", info);
        if (Amount(factor) && Amount(scale) && std::isfinite(duration) && Finite(pos) && Finite(forward))
            GenMagicWall(factor, scale, duration, pos, forward);
    });
    net.SetStateWriter([this](engine::net::StateWriter& w) { WriteState(w); });
    net.SetStateReader([this](engine::net::StateReader& r) { ReadState(r); });
}

void PlayerCtrl::WriteState(engine::net::StateWriter& w) {
    HeroStream s;
    s.speed = m_animator ? m_animator->speed : 1.0f;
    s.animState = m_animator ? m_animator->GetInteger("AnimState") : 0;
    s.element = (int32_t)m_network.m_battleAttribute;
    s.thorns = m_network.m_isRebound;
    s.defence = m_network.m_defenceVal;
    s.invisibleTime = m_network.m_invisibleTime;
    s.emperor = m_network.m_hasEmperorEngine;
    s.position = transform().position();
    s.rotation = transform().rotation();
    s.attack = m_network.m_attackVal;
    s.Write(w);
}

void PlayerCtrl::ReadState(engine::net::StateReader& r) {
    HeroStream s;
    // A short or malformed packet, or values no hero can have, change nothing.
    if (!s.Read(r) || !std::isfinite(s.speed) || !std::isfinite(s.defence) || !std::isfinite(s.invisibleTime) ||
        !Finite(s.position) || s.animState < 0 || s.animState > 14 || s.element < 0 || s.element > 4 ||
        !std::isfinite(s.attack) || s.attack < 0)
        return;
    if (m_animator) {
        m_animator->speed = std::clamp(s.speed, 0.0f, 10.0f);
        m_animator->ApplyRemoteInteger("AnimState", s.animState);
    }
    m_network.m_battleAttribute = (BattleAttribute)s.element;
    m_network.m_isRebound = s.thorns;
    m_network.m_defenceVal = s.defence;
    m_network.m_invisibleTime = s.invisibleTime;
    m_network.m_hasEmperorEngine = s.emperor;
    m_network.m_attackVal = s.attack;
    m_networkPos = s.position;
    if ((transform().position() - s.position).SqrMagnitude() > 100) SetPosition(s.position, false);
    Quaternion q = s.rotation.Normalized();
    if (std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z)) transform().SetRotation(q);
}

void PlayerCtrl::ListenForMembersLeaving() {
    if (g_listening) return;
    engine::net::RoomClient::Main().AddListener(&g_leftListener);
    g_listening = true;
}

void PlayerCtrl::BeginRoomSession() { g_hostLeftHandled = false; }

void PlayerCtrl::EndRoomGame() {
    if (g_hostLeftHandled) return;
    g_hostLeftHandled = true;
    GlobalCtrl::HideAllUI();
    engine::net::RoomClient::Main().Disconnect();
    auto home = GlobalCtrl::m_dicPlace.find("GP1001");
    // A member still loading the room's place goes home right after that load.
    if (home != GlobalCtrl::m_dicPlace.end() && home->second) {
        if (const auto& load = GameHooks::Get().loadPlace) load(home->second, true);
    } else {
        engine::LogError("错误：地点ID<GP1001>不存在");
    }
    GlobalCtrl::ShowCenterTips(GlobalCtrl::Lang3("与服务器失去连接", "與服務器失去連接", "Disconnected from the server."),
                               2, false);
}

void PlayerCtrl::OnPlayerLeftRoom(const engine::net::Member& member, bool wasMaster) {
    if (!NetworkPlayer::m_isMultiPlayer) return;
    if (wasMaster) return EndRoomGame();
    std::string name = engine::net::GetProperty<std::string>(member.properties, "PlayerName").value_or("");
    GlobalCtrl::ShowCenterTips(GlobalCtrl::EscapeRichText(name) +
                                   GlobalCtrl::Lang3("已离开游戏", "已離開遊戲", " has left the game."),
                               2, false);
}

bool NetworkPlayer::HasEmperorEngine() {
    const auto& titles = Player::m_listTitle;
    if (std::find(titles.begin(), titles.end(), "GT1004") != titles.end()) return true;
    for (const auto& h : m_listPlayerCtrl)
        if (PlayerCtrl* p = h.Get(); p && p->m_network.m_hasEmperorEngine) return true;
    return false;
}
