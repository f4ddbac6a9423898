/*
 * Turns a ring of bombs and bursts them one at a time, with each burst decided on the ring's
 * owning copy. StartRotate arms the bombs and points them back at the ring; a bomb's trigger then
 * reports to OnSonTouched, which sends the bomb's index through the BombOne call, and ExecuteBomb
 * plays the burst and deals the damage. FollowOwner has to be called every frame to move the ring
 * and run its time down, while other copies glide towards the state they receive. Rings without a
 * network object go back to a pool keyed by model name.
 */
#include "game/projectiles/RotateBombCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/net/NetObject.h"
#include "engine/net/NetView.h"
#include "engine/net/RoomClient.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Resources.h"
#include "game/allies/SummonCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/SoundManager.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/Player.h"
#include "game/projectiles/ModelPool.h"
#include "game/projectiles/MoveBombCtrl.h"

using engine::Object;
using engine::Quaternion;
using engine::Vector3;
using engine::net::CallInfo;

ZARN_REGISTER_BEHAVIOUR(RotateBombCtrl);
ZARN_REGISTER_BEHAVIOUR(RotateBombSonCtrl);

// Parked rings by model name. The handles are weak, so a ring destroyed while parked leaves an
// empty handle, not a dangling pointer.
std::unordered_map<std::string, std::deque<engine::Weak<RotateBombCtrl>>> RotateBombCtrl::m_dicListBomb;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(RotateBombCtrl::m_dicListBomb);
}  // namespace

// ---- one bomb ----

void RotateBombSonCtrl::OnTriggerEnter(engine::Collider* other) {
    if (!other || !m_baseCtrl) return;
    if (other->CompareTag("Player") || other->CompareTag("Summon")) m_baseCtrl->OnSonTouched(*this);
}

void RotateBombSonCtrl::ExecuteBomb() {
    if (!object()->activeSelf()) return;  // burst already: a second contact or a late call
    m_transform = &transform();
    const Vector3 pos = m_transform->position();
    // Hidden before any damage is dealt, so a contact or call that arrives during the hits stops
    // at the check above.
    object()->SetActive(false);
    const char* effect = RingBombEffectName(m_attribute);
    if (*effect) InstantEffectCtrl::GenOne(effect, nullptr, pos, -1);
    SoundManager::Play3D(SoundType::FireExplosion, pos, 1);
    // Loops over a copy, so a hit that changes the global summon list cannot break the iteration.
    std::vector<SummonCtrl*> summons = GlobalCtrl::m_listSummonCtrl;
    for (SummonCtrl* s : summons) JudgeAttack(s);
    if (NetworkPlayer::m_isMultiPlayer) {
        std::vector<engine::Weak<PlayerCtrl>> heroes = NetworkPlayer::m_listPlayerCtrl;
        for (auto& h : heroes) JudgeAttack(h.Get());
    } else {
        JudgeAttack(Player::m_playerCtrl.Get());
    }
}

void RotateBombSonCtrl::JudgeAttack(PlayerUnit* playerUnit) {
    if (!playerUnit) return;
    engine::Transform* t = playerUnit->GetTransform();
    Vector3 pos = m_transform ? m_transform->position() : transform().position();
    // Measured between the two transforms, without collider size: with radius 3 a unit at 2.9 is
    // hit and one at exactly 3 is not.
    if (t && Vector3::Distance(t->position(), pos) < m_radius) playerUnit->BeAttack(m_attribute, m_attackVal, 0);
}

// ---- the ring ----

RotateBombCtrl* RotateBombCtrl::GetOne(const std::string& prefabName) { return TakeModel(m_dicListBomb, prefabName); }

void RotateBombCtrl::StartRotate(BattleAttribute attribute, float attackVal, float radius, float duration) {
    for (RotateBombSonCtrl* son : m_bombSonCtrl) {
        if (!son) continue;
        son->m_attribute = attribute;
        son->m_attackVal = attackVal;
        son->m_radius = radius;
        son->m_baseCtrl = this;
        son->m_transform = &son->transform();
        // Activated last, so a contact on the very first step already finds the ring pointer and
        // the attack values.
        son->object()->SetActive(true);
    }
    m_leftTime = duration;
}

int RotateBombCtrl::IndexOf(const RotateBombSonCtrl& son) const {
    auto it = std::find(m_bombSonCtrl.begin(), m_bombSonCtrl.end(), &son);
    return it == m_bombSonCtrl.end() ? -1 : (int)(it - m_bombSonCtrl.begin());
}

void RotateBombCtrl::OnSonTouched(RotateBombSonCtrl& son) {
    // Bursts are decided by the ring's owner only; every copy then bursts that bomb.
    if (!HasLocalAuthority() || !son.object()->activeSelf()) return;
    // The bomb travels as its place in the list, since a pointer means nothing on another machine.
    int index = IndexOf(son);
    if (index < 0) return;
    if (!Rpc("BombOne", engine::net::Target::All, (int32_t)index)) BombOne(index);
}

void RotateBombCtrl::BombOne(int index) {
    if (index < 0 || index >= (int)m_bombSonCtrl.size() || !m_bombSonCtrl[index]) return;
    m_bombSonCtrl[index]->ExecuteBomb();
}

void RotateBombCtrl::BombLeft() {
    for (int i = 0; i < (int)m_bombSonCtrl.size(); ++i) {
        RotateBombSonCtrl* son = m_bombSonCtrl[i];
        if (!son || !son->object()->activeSelf()) continue;
        if (!Rpc("BombOne", engine::net::Target::All, (int32_t)i)) BombOne(i);
    }
}

void RotateBombCtrl::Recycle() {
    // A networked ring is never pooled: its owner destroys it through the room, and on other
    // copies this call does nothing.
    if (auto n = net()) {
        if (n->IsMine()) engine::net::RoomClient::Main().Destroy(*n);
        return;
    }
    // An inactive ring is already parked; a second pool entry could hand the same ring to two
    // monsters.
    if (!object()->activeSelf()) return;
    object()->SetActive(false);
    m_dicListBomb[m_prefabName.empty() ? object()->name() : m_prefabName].emplace_back(this);
    transform().SetParent(nullptr, true);
    Object::DontDestroyOnLoad(object());
}

bool RotateBombCtrl::FollowOwner(Vector3 monsterPos, float dt) {
    transform().SetPosition(monsterPos + Vector3{0, 1.5f, 0});
    m_leftTime -= dt;
    if (m_leftTime > 0) return true;
    // The bursts come first because they need the ring and its network object, which Recycle parks
    // or destroys.
    BombLeft();
    Recycle();
    return false;
}

void RotateBombCtrl::Update() {
    if (!m_transform) m_transform = &transform();
    const float dt = engine::Time::deltaTime;
    if (HasLocalAuthority()) {
        // At a 0.02 s frame this is -1.8 degrees, so a full turn takes 4 s. The owner's position
        // is set by FollowOwner instead.
        m_transform->SetRotation(m_transform->rotation() * Quaternion::AngleAxis(kTurnSpeed * dt, {0, 1, 0}));
        return;
    }
    // Share of the remaining gap closed this frame: 0.2 at 0.02 s, and the whole gap from 0.1 s
    // up, so the copy cannot overshoot.
    float t = std::min(1.0f, std::max(0.0f, 10 * dt));
    Vector3 pos = m_transform->position();
    m_transform->SetPosition(pos + (m_networkPos - pos) * t);
    m_transform->SetRotation(Quaternion::Slerp(m_transform->rotation(), m_networkRotation, 10 * dt));
}

void RotateBombCtrl::WriteState(engine::net::StateWriter& w) {
    w.Write(transform().position());
    w.Write(transform().rotation());
}

void RotateBombCtrl::ReadState(engine::net::StateReader& r) {
    auto pos = r.Next<Vector3>();
    auto rot = r.Next<Quaternion>();
    // A short or non-finite state is dropped whole, leaving the previous targets in force.
    if (!r.Ok() || !std::isfinite(pos.x) || !std::isfinite(pos.y) || !std::isfinite(pos.z)) return;
    Quaternion q = rot.Normalized();
    if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z)) return;
    m_networkPos = pos;
    m_networkRotation = q;
    // Compares squared distance, so the limit is 10 units: a gap of 12 (144) jumps, a gap of 8
    // (64) is left to the glide in Update.
    if ((transform().position() - pos).SqrMagnitude() > 100) transform().SetPosition(pos);
}

void RotateBombCtrl::OnNetworkCreated(engine::net::NetObject& net, bool /*own*/) {
    m_transform = &transform();
    // Seeds the targets with the current pose, so a copy does not drift elsewhere before its first
    // state arrives.
    m_networkPos = transform().position();
    m_networkRotation = transform().rotation();
    net.SetStateWriter([this](engine::net::StateWriter& w) { WriteState(w); });
    net.SetStateReader([this](engine::net::StateReader& r) { ReadState(r); });
    // Only the ring's owner decides a burst; each bomb bursts once on every copy.
    net.Bind("BombOne", [this](const CallInfo& info, int32_t index) {
        if (FromOwner(info) || info.local) BombOne(index);
    });
}

void RotateBombCtrl::ResetStatics() { m_dicListBomb.clear(); }
