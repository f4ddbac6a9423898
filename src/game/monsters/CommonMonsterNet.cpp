// A monster in a co-op room: the owner's state stream, how the other copies follow it, the
// remote calls every copy answers (each checked before it runs) and the owner's "AnimState"
// sent to the copies so that their hit events fire with the owner's attacks.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/net/NetView.h"
#include "engine/net/RoomClient.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/ui/Graphic.h"
#include "game/core/GameHooks.h"
#include "game/content/Monster.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/RoomCalls.h"
#include "game/hero/RoomSenders.h"
#include "game/hero/HUD_Blood.h"
#include "game/hero/HUD_Damage.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/skills/BlackHoleCtrl.h"

namespace {
// Before the room's first network object: every monster kind's body can be made from the
// room, and a remote pull moves a monster only toward a live black hole of the sender's.
void InstallRoomBodies() {
    CommonMonsterCtrl::RegisterRoomBodies();
    CommonMonsterCtrl::m_blackHoleCheck = &BlackHoleCtrl::OwnsBlackHoleNear;
}
const bool kRoomHooked = (GameHooks::Get().roomBodies.push_back(&InstallRoomBodies), true);
}  // namespace

using engine::Vector3;
using engine::net::CallInfo;

namespace {
bool Finite(float v) { return std::isfinite(v); }
bool Amount(float v) { return std::isfinite(v) && v >= 0; }
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(engine::Quaternion q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}
}  // namespace

void CommonMonsterCtrl::WriteState(engine::net::StateWriter& w) {
    w.Write(GetAnimSpeed());
    w.Write(m_isDying);
    w.Write(m_hp);
    w.Write(m_hpLimit);
    w.Write(m_attackVal);
    w.Write((int32_t)m_attackIndex);
    w.Write(m_isMutant);
    w.Write(m_skillState->m_trapRate);
    w.Write(m_skillState->m_rotVal);
    w.Write(m_transform->position());
    w.Write(m_transform->rotation());
    w.Write(m_monster ? std::string_view(m_monster->m_id) : std::string_view());
}

void CommonMonsterCtrl::ReadState(engine::net::StateReader& r) {
    float speed = r.Next<float>();
    bool dying = r.Next<bool>();
    double hp = r.Next<double>();
    double hpLimit = r.Next<double>();
    float attack = r.Next<float>();
    int32_t attackIndex = r.Next<int32_t>();
    bool mutant = r.Next<bool>();
    float trapRate = r.Next<float>();
    float rotVal = r.Next<float>();
    Vector3 pos = r.Next<Vector3>();
    engine::Quaternion rot = r.Next<engine::Quaternion>();
    std::string id = r.Next<std::string>();
    if (!r.Ok()) return;  // a short or mistyped state changes nothing
    // Nor does one with values no monster has: a NaN would stick in the HP bar, the hits
    // and the navigation agent.
    if (!Finite(speed) || !std::isfinite(hp) || !std::isfinite(hpLimit) || !Finite(attack) ||
        !Finite(trapRate) || !Finite(rotVal) || !Finite(pos) || !Finite(rot)) {
        engine::LogOnce(engine::LogLevel::Warning, "monster state with a value that is not a finite number refused");
        return;
    }
    LearnDefinition(id);
    SetAnimSpeed(std::clamp(speed, 0.0f, 10.0f));
    if (dying && !m_isDying) {
        // The copy falls and fades with the owner's copy; its bar goes at once.
        m_dyingTime = 3;
        if (HUD_Blood* bar = m_hud.Get()) bar->Recycle();
        m_hud.Reset(nullptr);
    }
    m_isDying = dying;
    m_hp = hp;
    m_hpLimit = hpLimit;
    m_attackVal = attack;
    m_attackIndex = attackIndex;
    m_isMutant = mutant;
    m_skillState->m_trapRate = trapRate;
    m_skillState->m_rotVal = rotVal;
    m_networkPos = pos;
    m_networkRotation = rot;
    if ((m_transform->position() - pos).SqrMagnitude() > 100) SetPosition(pos);
}

void CommonMonsterCtrl::FollowNetwork(float dt) {
    if (m_isDying) {
        m_dyingTime -= dt;
        RefreshLook();
    }
    Vector3 pos = m_transform->position();
    if ((pos - m_networkPos).SqrMagnitude() > 400) return;  // stands until the next state moves it
    float t = std::clamp(10 * dt, 0.0f, 1.0f);
    SetPosition(pos + (m_networkPos - pos) * t);
    engine::Quaternion target = m_networkRotation;
    if (target.x == 0 && target.y == 0 && target.z == 0 && target.w == 0) target = m_transform->rotation();
    m_transform->SetRotation(engine::Quaternion::Slerp(m_transform->rotation(), target, t));
    if (engine::Time::frameCount % 200 == 0) TintLevelText();
}

namespace {
bool Element(BattleAttribute a) { return (int)a >= 0 && (int)a <= 4; }

// No skill, trap or summon of the game holds a monster in a state for a minute.
constexpr float kMaxStatusSeconds = 60;
bool Seconds(float v) { return Amount(v) && v <= kMaxStatusSeconds; }

// How many damage and status calls one member's units send one monster a second, at most:
// melee swings, life steal, arrows, summons and a skill's ticks together stay well below
// the first; a poison swamp or a black hole sends its status every physics step.
enum Lane { kDamage = 0, kStatus = 1 };
std::string Whole(double v) { return std::to_string((long long)std::llround(std::min(v, 1e15))); }
constexpr double kRate[2] = {30, 120};
constexpr double kBurst[2] = {60, 240};

// A member's call on a monster: this client's own units are trusted; another member must be
// in the room, have a hero of its own, send finite values, ask for no more than one hit of
// its units could deal (`amount`), or finish off a monster already below the soul arrow's
// threshold (`finish`), and stay within the lane's rate on this monster.
bool Accept(const CallInfo& info, bool valuesOk, Lane lane = kStatus, double amount = 0,
            const CommonMonsterCtrl* finish = nullptr) {
    if (info.local) return valuesOk;
    std::string call = "\"" + std::string(info.method) + "\"";
    const char* kind = lane == kDamage ? "monster damage" : "monster status";
    if (!engine::net::RoomClient::Main().FindMember(info.sender)) {
        roomcalls::Refuse(info.sender, kind, call + " from no room member");
        return false;
    }
    if (!valuesOk) {
        roomcalls::Refuse(info.sender, kind, call + " with a value out of range");
        return false;
    }
    double reach = roomsenders::HitReach(info.sender);
    if (reach <= 0) {
        roomcalls::Refuse(info.sender, kind, call + " from a member with no hero in the room");
        return false;
    }
    bool finishing = finish && finish->m_hpLimit > 0 && finish->m_hp <= finish->m_hpLimit * roomsenders::FinishShare() &&
                     amount <= finish->m_hp + 2;
    if (amount > reach && !finishing) {
        roomcalls::Refuse(info.sender, kind,
                          call + " of " + Whole(amount) + ", more than one hit of its units could deal (" + Whole(reach) + ")");
        return false;
    }
    if (!roomcalls::WithinRate(info.sender, info.objectId, lane, kRate[lane], kBurst[lane])) {
        roomcalls::Refuse(info.sender, kind, call + " faster than its units could send them");
        return false;
    }
    return true;
}

// Whether the hit was a player's: this client's own units say so themselves; another
// member's accepted call came from its own units, so it is.
bool ByPlayer(const CallInfo& info, bool claimed) { return info.local ? claimed : true; }

double Most(std::initializer_list<float> values) {
    double m = 0;
    for (float v : values) m = std::max(m, (double)v);
    return m;
}
}  // namespace

void CommonMonsterCtrl::OnNetworkCreated(engine::net::NetObject& net, bool /*own*/) {
    BindNetwork(*object(), net);
    HUD_Damage::ReceiveOn(net, *object());
}

void CommonMonsterCtrl::BindNetwork(engine::Object& object, engine::net::NetObject& net) {
    CommonMonsterCtrl* m = object.GetComponent<CommonMonsterCtrl>();
    if (!m) return;
    engine::Weak<CommonMonsterCtrl> self(m);
    auto run = [self](auto&& fn) {
        if (CommonMonsterCtrl* c = self.Get()) fn(*c);
    };
    net.SetStateWriter([run](engine::net::StateWriter& w) { run([&](CommonMonsterCtrl& c) { c.WriteState(w); }); });
    net.SetStateReader([run](engine::net::StateReader& r) { run([&](CommonMonsterCtrl& c) { c.ReadState(r); }); });

    net.Bind("BeAttack", [run](const CallInfo& i, BattleAttribute a, float atk, float poison, bool byPlayer,
                                bool weaponRot, bool dragonSlayer, bool isCritical, bool isWeaponDamage, float direct) {
        if (Accept(i, Element(a) && Amount(atk) && Amount(poison) && Amount(direct), kDamage, Most({atk, poison, direct})))
            run([&](CommonMonsterCtrl& c) {
                c.BeAttack(a, atk, poison, ByPlayer(i, byPlayer), weaponRot, dragonSlayer, isCritical, isWeaponDamage,
                           direct);
            });
    });
    net.Bind("ReduceHPRPC", [run, self](const CallInfo& i, float damage, bool showHUD, bool byPlayer, bool isCritical) {
        if (Accept(i, Amount(damage), kDamage, damage, self.Get()))
            run([&](CommonMonsterCtrl& c) { c.ReduceHPRPC(damage, showHUD, ByPlayer(i, byPlayer), isCritical); });
    });
    net.Bind("AddArrowEvade", [run](const CallInfo& i, float factor) {
        if (Accept(i, Amount(factor))) run([&](CommonMonsterCtrl& c) { c.AddArrowEvade(factor); });
    });
    net.Bind("GenFollowEffect", [run](const CallInfo& i, std::string name, float duration) {
        bool known = engine::Resources::IsSafeName(name) && engine::Templates::Exists("Effect/" + name);
        if (Accept(i, known && Seconds(duration))) run([&](CommonMonsterCtrl& c) { c.GenFollowEffect(name, duration); });
    });
    net.Bind("SufferDizzy", [run](const CallInfo& i, float d) {
        if (Accept(i, Seconds(d))) run([&](CommonMonsterCtrl& c) { c.SufferDizzy(d); });
    });
    net.Bind("SufferPush", [run](const CallInfo& i, float dis, Vector3 vec) {
        if (Accept(i, Amount(dis) && Finite(vec))) run([&](CommonMonsterCtrl& c) { c.SufferPush(dis, vec); });
    });
    net.Bind("SufferPoisonSwamp", [run](const CallInfo& i, float d, float damage, float factor) {
        if (Accept(i, Seconds(d) && Amount(damage) && Amount(factor), kStatus, damage))
            run([&](CommonMonsterCtrl& c) { c.SufferPoisonSwamp(d, damage, factor); });
    });
    net.Bind("SufferPoisonWeaken", [run](const CallInfo& i, float d, float factor) {
        if (Accept(i, Seconds(d) && Finite(factor))) run([&](CommonMonsterCtrl& c) { c.SufferPoisonWeaken(d, factor); });
    });
    net.Bind("SufferFrozen", [run](const CallInfo& i, float d) {
        if (Accept(i, Seconds(d))) run([&](CommonMonsterCtrl& c) { c.SufferFrozen(d); });
    });
    net.Bind("SufferRot", [run](const CallInfo& i, float d, float val) {
        if (Accept(i, Seconds(d) && Amount(val), kStatus, val)) run([&](CommonMonsterCtrl& c) { c.SufferRot(d, val); });
    });
    net.Bind("SufferIce", [run](const CallInfo& i, float d) {
        if (Accept(i, Seconds(d))) run([&](CommonMonsterCtrl& c) { c.SufferIce(d); });
    });
    net.Bind("SufferBlackHole", [run](const CallInfo& i, float d) {
        if (Accept(i, Seconds(d))) run([&](CommonMonsterCtrl& c) { c.SufferBlackHole(d); });
    });
    net.Bind("SufferBlackHole", [run](const CallInfo& i, Vector3 pos) {
        // A pull moves the monster only toward a live black hole of the sender's.
        bool owns = Finite(pos) && m_blackHoleCheck && m_blackHoleCheck(i.sender, pos);
        if (Accept(i, owns)) run([&](CommonMonsterCtrl& c) { c.SufferBlackHole(pos); });
    });
    net.Bind("SufferPoisonSkill", [run](const CallInfo& i, float t, float damage) {
        if (Accept(i, Seconds(t) && Amount(damage), kStatus, damage))
            run([&](CommonMonsterCtrl& c) { c.SufferPoisonSkill(t, damage); });
    });
    net.Bind("SufferBackStab", [run](const CallInfo& i) {
        if (Accept(i, true)) run([&](CommonMonsterCtrl& c) { c.SufferBackStab(); });
    });
    net.Bind("SufferTrap", [run](const CallInfo& i, float t, float rate) {
        if (Accept(i, Seconds(t) && Amount(rate))) run([&](CommonMonsterCtrl& c) { c.SufferTrap(t, rate); });
    });
    net.Bind("SufferPoisonDamage", [run](const CallInfo& i, float damage) {
        if (Accept(i, Amount(damage), kDamage, damage)) run([&](CommonMonsterCtrl& c) { c.SufferPoisonDamage(damage); });
    });
    net.Bind("SufferAttributeDamage", [run](const CallInfo& i, BattleAttribute a, float damage, bool isCritical) {
        if (Accept(i, Element(a) && Amount(damage), kDamage, damage))
            run([&](CommonMonsterCtrl& c) { c.SufferAttributeDamage(a, damage, isCritical); });
    });

    // The owner's animation state, so a copy plays (and fires the hit events of) the attack
    // the owner started. Only the owner's word counts.
    int owner = net.OwnerActor();
    net.Bind("AnimState", [run, owner](const CallInfo& i, int32_t state) {
        if (i.sender != owner && !i.local) return;
        run([&](CommonMonsterCtrl& c) {
            if (c.m_animator) c.m_animator->ApplyRemoteInteger("AnimState", state);
        });
    });
    if (engine::Animator* anim = object.GetComponent<engine::Animator>()) {
        std::weak_ptr<engine::net::NetObject> weakNet = engine::net::RoomClient::Main().Find(net.Id());
        anim->onIntegerChanged = [weakNet](engine::Animator&, const std::string& name, int value) {
            auto n = weakNet.lock();
            if (n && name == "AnimState" && n->IsMine())
                engine::net::RoomClient::Main().Call(*n, "AnimState", engine::net::Target::Others, (int32_t)value);
        };
    }
    // Aims only from the member whose copy runs the monster.
    net.Bind("SetAttackVec", [run](const CallInfo& i, Vector3 vec) {
        run([&](CommonMonsterCtrl& c) {
            if (c.FromOwner(i) && Finite(vec)) c.SetAttackVec(vec);
        });
    });
    m->BindKindCalls(net);
    // A copy made active before its network object was known registers now.
    if (!net.IsMine() && object.activeInHierarchy()) m->RegisterCopy();
}

bool CommonMonsterCtrl::FromOwner(const CallInfo& info) const {
    auto* view = netView();
    auto net = view ? view->net() : nullptr;
    if (info.local || (net && info.sender == net->OwnerActor())) return true;
    std::string name(info.method);
    engine::LogOnce(engine::LogLevel::Warning, "monster call from a non-owner " + name,
                    "monster call \"" + name + "\" from actor " + std::to_string(info.sender) +
                        " refused: only the member running the monster sends it");
    return false;
}

namespace {
template <class... A>
bool SendKindCall(engine::net::NetView* view, const char* method, const A&... args) {
    if (!NetworkPlayer::m_isMultiPlayer || !view || !view->net()) return false;
    engine::net::RoomClient::Main().Call(*view->net(), method, engine::net::Target::All, args...);
    return true;
}
}  // namespace

bool CommonMonsterCtrl::SendToAll(const char* method) { return SendKindCall(netView(), method); }
bool CommonMonsterCtrl::SendToAll(const char* method, Vector3 arg) { return SendKindCall(netView(), method, arg); }
bool CommonMonsterCtrl::SendToAll(const char* method, int arg) {
    return SendKindCall(netView(), method, (int32_t)arg);
}

void CommonMonsterCtrl::SetAttackVec(Vector3 vec) {
    float len = vec.Magnitude();
    m_tmpVec = len > 0.00001f ? vec / len : Vector3{};
}

void CommonMonsterCtrl::SendAim(Vector3 targetPos) {
    Vector3 aim = targetPos - (m_transform->position() + m_transform->forward() * m_radius);
    if (!SendToAll("SetAttackVec", aim)) SetAttackVec(aim);
}
