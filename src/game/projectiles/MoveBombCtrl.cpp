/*
 * Moves a thrown bomb on the copy that has authority, while other copies ease toward the last
 * position they read. A throw takes two calls: GetOne fetches a bomb of the wanted model, then
 * StartMove fills in the flight and clears m_hasBurst, without which the owning copy neither moves
 * nor bursts. Time running out and a contact both lead to ExecuteBomb, which shows the burst,
 * deals the hits and calls Recycle. Recycle destroys a networked bomb and parks any other in
 * m_dicListBomb for a later GetOne.
 */
#include "game/projectiles/MoveBombCtrl.h"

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

using engine::Object;
using engine::Vector3;
using engine::net::CallInfo;

ZARN_REGISTER_BEHAVIOUR(MoveBombCtrl);

std::unordered_map<std::string, std::deque<engine::Weak<MoveBombCtrl>>> MoveBombCtrl::m_dicListBomb;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(MoveBombCtrl::m_dicListBomb);
}  // namespace

// An attribute without a look gives an empty string, not null, so a caller may read the first
// character without a null check.
const char* MoveBombEffectName(BattleAttribute attribute) {
    switch (attribute) {
        case BattleAttribute::Thunder: return "NovaLightning";
        case BattleAttribute::Fire: return "NovaFire";
        case BattleAttribute::Physic: return "NovaEarth";
        default: return "";
    }
}

// Not the same table as the moving bomb's: Dark has a look here and Fire has none.
const char* RingBombEffectName(BattleAttribute attribute) {
    switch (attribute) {
        case BattleAttribute::Dark: return "NovaShadow";
        case BattleAttribute::Thunder: return "NovaLightning";
        case BattleAttribute::Physic: return "NovaEarth";
        default: return "";
    }
}

MoveBombCtrl* MoveBombCtrl::GetOne(const std::string& prefabName) {
    MoveBombCtrl* bomb = TakeModel(m_dicListBomb, prefabName);
    // A room's bombs end with their network object; alone they are live effects.
    if (bomb && !NetworkPlayer::m_isMultiPlayer) GlobalCtrl::m_listCommonEffect.push_back(bomb);
    return bomb;
}

void MoveBombCtrl::StartMove(Vector3 startPos, Vector3 vec, float duration, BattleAttribute attribute, float attackVal,
                             float radius) {
    m_transform = &transform();
    m_transform->SetPosition(startPos);
    // The easing target starts at the launch point too, so nothing from an earlier flight is left
    // in it.
    m_networkPos = startPos;
    m_leftTime = duration;
    m_vec = vec;
    m_attribute = attribute;
    m_attackVal = attackVal;
    m_radius = radius;
    // Arms the bomb. With a vec of length 5 and a duration of 1.6 it covers about 8 units before
    // it bursts by itself.
    m_hasBurst = false;
}

void MoveBombCtrl::Update() {
    if (!m_transform) m_transform = &transform();
    const float dt = engine::Time::deltaTime;
    if (!HasLocalAuthority()) {
        Vector3 pos = m_transform->position();
        // Closes 10 * dt of the gap, clamped to 0..1 so that a long frame cannot overshoot: a
        // fifth at dt 0.02, the whole gap from dt 0.1 on.
        m_transform->SetPosition(pos + (m_networkPos - pos) * std::min(1.0f, std::max(0.0f, 10 * dt)));
        return;
    }
    if (m_hasBurst) return;
    m_leftTime -= dt;
    // Tested before the move, so the bomb bursts where the previous frame left it. A duration of
    // zero or less bursts in the first Update.
    if (m_leftTime <= 0) {
        ExecuteBomb();
        return;
    }
    m_transform->SetPosition(m_transform->position() + m_vec * dt);
}

void MoveBombCtrl::OnTriggerEnter(engine::Collider* other) {
    if (!other || m_hasBurst || !HasLocalAuthority()) return;
    if (other->CompareTag("Player") || other->CompareTag("Summon")) ExecuteBomb();
}

void MoveBombCtrl::ExecuteBomb() {
    // A second contact in the same step, or a late call, finds it already burst.
    if (m_hasBurst || !HasLocalAuthority()) return;
    // Set before any hit is dealt, so a call that arrives while the hits run returns at the check
    // above.
    m_hasBurst = true;
    ExecuteBombEffect();
    // Goes to the others only, because this copy has just shown the burst through the direct call.
    Rpc("ExecuteBombEffect", engine::net::Target::Others);
    // Loops over a copy, so a summon that leaves the global list while being hit cannot upset the
    // loop.
    std::vector<SummonCtrl*> summons = GlobalCtrl::m_listSummonCtrl;
    for (SummonCtrl* s : summons) JudgeAttackSummon(s);
    if (NetworkPlayer::m_isMultiPlayer) {
        std::vector<engine::Weak<PlayerCtrl>> heroes = NetworkPlayer::m_listPlayerCtrl;
        for (auto& h : heroes) JudgeAttackPlayer(h.Get());
    } else {
        JudgeAttackPlayer(Player::m_playerCtrl.Get());
    }
    // Undoes the entry made in GetOne; otherwise the list of live effects would still name a
    // parked bomb.
    GlobalCtrl::Unlist(GlobalCtrl::m_listCommonEffect, static_cast<CommonEffect*>(this));
    Recycle();
}

void MoveBombCtrl::ExecuteBombEffect() {
    Vector3 pos = transform().position();
    const char* effect = MoveBombEffectName(m_attribute);
    if (*effect) InstantEffectCtrl::GenOne(effect, nullptr, pos, -1);
    SoundManager::Play3D(SoundType::FireExplosion, pos, 1);
}

bool MoveBombCtrl::InReach(PlayerUnit& unit) const {
    engine::Transform* t = unit.GetTransform();
    // Measured between the two origins, not between colliders, so even the unit whose touch set
    // off the bomb is hurt only if its origin is in reach. With a radius of 3, a distance of
    // exactly 3 misses.
    return t && Vector3::Distance(t->position(), transform().position()) < m_radius;
}

void MoveBombCtrl::JudgeAttackSummon(SummonCtrl* summonCtrl) {
    if (!summonCtrl || !InReach(*summonCtrl)) return;
    if (NetworkPlayer::m_isMultiPlayer)
        summonCtrl->Rpc("BeAttackRPC", engine::net::Target::All, m_attribute, m_attackVal, 0.0f);
    else
        summonCtrl->BeAttack(m_attribute, m_attackVal, 0);
}

void MoveBombCtrl::JudgeAttackPlayer(PlayerCtrl* playerCtrl) {
    if (!playerCtrl || !InReach(*playerCtrl)) return;
    if (NetworkPlayer::m_isMultiPlayer) playerCtrl->Rpc("BeAttackRPC", engine::net::Target::All, m_attribute, m_attackVal, 0.0f);
    else playerCtrl->BeAttack(m_attribute, m_attackVal, 0);
}

void MoveBombCtrl::Recycle() {
    // Also disarms a bomb that is ended before it burst.
    m_hasBurst = true;
    if (auto n = net()) {
        if (n->IsMine()) engine::net::RoomClient::Main().Destroy(*n);
        return;
    }
    // An inactive bomb is already parked. Parking it twice would let two throws receive the same
    // object.
    if (!object()->activeSelf()) return;
    object()->SetActive(false);
    m_dicListBomb[m_prefabName.empty() ? object()->name() : m_prefabName].emplace_back(this);
}

// Covers a bomb destroyed without a burst. The pool needs no such step, since its handles are
// weak.
void MoveBombCtrl::OnDestroy() { GlobalCtrl::Unlist(GlobalCtrl::m_listCommonEffect, static_cast<CommonEffect*>(this)); }

void MoveBombCtrl::WriteState(engine::net::StateWriter& w) { w.Write(transform().position()); }

void MoveBombCtrl::ReadState(engine::net::StateReader& r) {
    auto pos = r.Next<Vector3>();
    // A short or non-finite state is dropped whole, and the copy keeps easing toward its previous
    // target.
    if (!r.Ok() || !std::isfinite(pos.x) || !std::isfinite(pos.y) || !std::isfinite(pos.z)) return;
    m_networkPos = pos;
    // The limit is squared: beyond 10 units the copy jumps instead of sliding.
    if ((transform().position() - pos).SqrMagnitude() > 100) transform().SetPosition(pos);
}

void MoveBombCtrl::OnNetworkCreated(engine::net::NetObject& net, bool /*own*/) {
    m_transform = &transform();
    // Until the first state arrives, the copy eases toward this point and so stays where it was
    // created.
    m_networkPos = transform().position();
    net.SetStateWriter([this](engine::net::StateWriter& w) { WriteState(w); });
    net.SetStateReader([this](engine::net::StateReader& r) { ReadState(r); });
    net.Bind("ExecuteBombEffect", [this](const CallInfo& info) {
        if (FromOwner(info)) ExecuteBombEffect();
    });
}

void MoveBombCtrl::ResetStatics() { m_dicListBomb.clear(); }
