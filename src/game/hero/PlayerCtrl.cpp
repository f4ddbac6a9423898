/*
 * Runs a hero's body: hands out pooled or networked bodies, places and turns them, picks monsters
 * to aim at and switches locomotion states. GetOne comes first, since it has InitComponent look up
 * the animator and agent and clears the attack state. From then on CommonUpdate drives the frame.
 * A copy of another client's hero just follows its received position there, while the local hero
 * refreshes its room values, moves camera, arrow and minimap, attacks and counts down to death.
 * m_curAnimIndex ties animation to combat: AutoAttack needs battle idle, and StartSkill clears the
 * index so that the next locomotion call takes effect.
 */
#include "game/hero/PlayerCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/net/RoomClient.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Effects.h"
#include "engine/resources/Templates.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GameSetting.h"
#include "game/core/GameHooks.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/hero/AttackControl.h"
#include "game/hero/HUD_Damage.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/hero/MoveControl.h"
#include "game/hero/SkillPreview.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/EquipmentObject.h"
#include "game/hero/RoomSenders.h"
#include "game/player/Player.h"
#include "game/world/PosInfo.h"

using engine::Object;
using engine::Quaternion;
using engine::Vector3;

bool PlayerCtrl::m_isAutoAim = true;
bool PlayerCtrl::m_isAttackPressing = false;
int PlayerCtrl::m_fellowBehavior = 0;
std::map<PlayerCareer, PlayerCtrl*> PlayerCtrl::m_dicPlayerCtrl;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(PlayerCtrl::m_isAutoAim, PlayerCtrl::m_isAttackPressing,
                                                 PlayerCtrl::m_fellowBehavior, PlayerCtrl::m_dicPlayerCtrl);
}  // namespace

ZARN_REGISTER_BEHAVIOUR(PlayerCtrl);
ZARN_ANIM_EVENT(PlayerCtrl, PlayMoveSound);

namespace {
// Room bodies are created here and recycled ones are moved here, until SetPosition places them.
constexpr Vector3 kParked{0, -600, 0};

Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

Vector3 CirclePos(CommonMonsterCtrl* m) {
    return m->m_transformCircle ? m->m_transformCircle->position() : m->transform().position();
}
}  // namespace

// ---- pool ----

const char* PlayerCtrl::GetCareerName(PlayerCareer career) {
    switch (career) {
        case PlayerCareer::Archer: return "Archer";
        case PlayerCareer::Mage: return "Mage";
        case PlayerCareer::Summoner: return "Summoner";
        case PlayerCareer::Assassin: return "Assassin";
        case PlayerCareer::Poisoner: return "Poisoner";
        default: return "Warrior";
    }
}

PlayerCtrl* PlayerCtrl::GetOne(PlayerCareer career) {
    const std::string name = GetCareerName(career);
    PlayerCtrl* ctrl = nullptr;
    // A room body is made anew on each call and is not entered in m_dicPlayerCtrl, so RecycleAll
    // does not touch it.
    if (NetworkPlayer::m_isMultiPlayer) {
        ctrl = NetworkPlayer::RoomInstantiate<PlayerCtrl>(name, kParked);
        if (!ctrl) return nullptr;
        ctrl->InitComponent();
    } else {
        // The key is the body's career, so any value outside the six shares the Warrior.
        PlayerCareer key = career;
        if (name == "Warrior") key = PlayerCareer::Warrior;
        auto it = m_dicPlayerCtrl.find(key);
        if (it != m_dicPlayerCtrl.end() && it->second) {
            ctrl = it->second;
            ctrl->object()->SetActive(true);
        } else {
            Object* obj = engine::Templates::Instantiate("PlayerPrefab/" + name);
            ctrl = obj ? obj->GetComponent<PlayerCtrl>() : nullptr;
            if (!ctrl) {
                engine::LogError("PlayerPrefab/" + name + ": no hero body");
                // The instance was already created, so it is destroyed again and a failed call
                // leaves no stray object.
                if (obj) Object::Destroy(obj);
                return nullptr;
            }
            ctrl->InitComponent();
            // The map keeps a raw pointer for later calls, so the body has to outlive a scene
            // change.
            Object::DontDestroyOnLoad(obj);
            m_dicPlayerCtrl[key] = ctrl;
        }
    }
    // A reused body may have been put away in the middle of an attack. The index -1 matches no
    // locomotion state, so the first Play call really sets the animator.
    ctrl->m_attackState = 0;
    ctrl->m_curAnimIndex = -1;
    ctrl->m_resetAttackTime = 0;
    return ctrl;
}

void PlayerCtrl::InitComponent() {
    m_animator = object()->GetComponent<engine::Animator>();
    m_navAgent = object()->GetComponent<engine::NavMeshAgent>();
    m_transform = &transform();
}

void PlayerCtrl::RecycleAll() {
    for (auto& [career, ctrl] : m_dicPlayerCtrl)
        if (ctrl) ctrl->object()->SetActive(false);
}

void PlayerCtrl::Recycle() {
    // Deactivating comes first: the agent is then not active, so SetPosition skips Warp and writes
    // the parked position straight to the transform.
    object()->SetActive(false);
    SetPosition(kParked, false);
}

void PlayerCtrl::OnDestroy() {
    auto& list = NetworkPlayer::m_listPlayerCtrl;
    // Expired handles are dropped along with this hero's own.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const engine::Weak<PlayerCtrl>& h) { return !h.Get() || h.Get() == this; }),
               list.end());
    // The map holds raw pointers, so an entry left behind would make GetOne hand out a destroyed
    // body. erase returns the next iterator, which keeps the loop valid.
    for (auto it = m_dicPlayerCtrl.begin(); it != m_dicPlayerCtrl.end();)
        it = it->second == this ? m_dicPlayerCtrl.erase(it) : std::next(it);
    if (Player::m_playerCtrl.Get() == this) Player::m_playerCtrl.Reset(nullptr);
}

// ---- placement ----

void PlayerCtrl::SetPosition(Vector3 pos, bool updateCamera) {
    // Only this client's own hero walks the navigation screen's route; a copy being
    // placed by its stream must not end it.
    if (HasLocalAuthority()) Player::m_isAutoGoing = false;
    bool warped = m_navAgent && m_navAgent->isActiveAndEnabled() && m_navAgent->Warp(pos);
    if (!warped) transform().SetPosition(pos);  // parked or off the mesh
    // The camera gets the transform's position rather than pos, so it matches wherever the
    // placement ended.
    if (updateCamera && CameraCtrl::m_focus) CameraCtrl::m_focus->SetPosition(transform().position());
}

void PlayerCtrl::SetPosition(const PosInfo& info) {
    Quaternion rot = info.m_quat.Normalized();
    // The rotation must be set before the position is worked out, because the sideways step below
    // uses the transform's right vector.
    transform().SetRotation(rot);
    Vector3 pos = info.m_pos;
    if (NetworkPlayer::m_isMultiPlayer && !NetworkPlayer::IsMasterOrSingle()) {
        auto& client = engine::net::RoomClient::Main();
        static const std::vector<int> kNoOrder;
        const auto& order = GameHooks::Get().roomOrder;
        const std::vector<int>& snapshot = order ? order() : kNoOrder;
        int index = -1;
        if (!snapshot.empty()) {
            auto it = std::find(snapshot.begin(), snapshot.end(), client.LocalActor());
            if (it != snapshot.end()) index = (int)(it - snapshot.begin());
        } else {
            // A room entered without the room screen (the developer start): join order.
            const auto& members = client.Members();
            for (size_t i = 0; i < members.size(); ++i)
                if (members[i].actor == client.LocalActor()) index = (int)i;
        }
        // With right along +x and the place at x = 10, index 1 stands at 11. Any other index,
        // including -1 for a member not found, stands at 9.
        pos = pos + transform().right() * (index == 1 ? 1.0f : -1.0f);
    }
    bool warped = m_navAgent && m_navAgent->isActiveAndEnabled() && m_navAgent->Warp(pos);
    if (!warped) transform().SetPosition(pos);
    if (CameraCtrl::m_focus) {
        CameraCtrl::m_focus->SetRotation(rot);
        CameraCtrl::m_focus->SetPosition(transform().position());
    }
}

void PlayerCtrl::SetForward(Vector3 vec) {
    vec.y = 0;  // the body stands upright
    // LookRotation needs a vector with a length. An infinite or NaN vector is refused too, so it
    // cannot spoil the rotation.
    if (vec.SqrMagnitude() < 1e-10f || !std::isfinite(vec.SqrMagnitude())) return;
    transform().SetRotation(Quaternion::LookRotation(vec));
}

// ---- aim and targets ----

CommonMonsterCtrl* PlayerCtrl::FindNearestMonster(float bound, bool ignoreObstacle) {
    const Vector3 me = transform().position();
    CommonMonsterCtrl* best = nullptr;
    // Distances stay squared throughout, so a bound of 10000 means 100 units.
    float bestD2 = bound;
    for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl) {
        if (!m || m->m_isDying) continue;
        float d2 = (m->transform().position() - me).SqrMagnitude();
        if (!(d2 < bestD2)) continue;
        // The ray is cast last, so only a monster nearer than the best so far costs one.
        if (!ignoreObstacle && HasObstacle(m->transform().position())) continue;
        best = m;
        bestD2 = d2;
    }
    return best;
}

// Turns the body towards the nearest monster, with a random sideways miss if hasError is set.
// minSqrtDis is used as a squared distance: 100 reaches 10 units. Without a target the facing
// stays as it is.
void PlayerCtrl::AutoAim(bool hasError, float minSqrtDis, bool ignoreObstacle) {
    CommonMonsterCtrl* m = FindNearestMonster(minSqrtDis, ignoreObstacle);
    if (!m) return;
    // The arrow's rotation is saved here and put back at the end, so turning the body does not
    // swing the arrow.
    Quaternion arrow = m_transformArrowBase ? m_transformArrowBase->rotation() : Quaternion{};
    const Vector3 me = transform().position();
    float e = 0;
    if (hasError) {
        float d2 = (m->transform().position() - me).SqrMagnitude();
        // The miss grows with distance. For a core radius of 0.5 it is at most 0.4 at 4 units, 0.5
        // at 7 units and 0.6 from 10 units on.
        float k = d2 < 25 ? 0.8f : d2 >= 100 ? 1.2f : 1.0f;
        e = engine::Random::Range(0.0f, m->m_radiusCore * k);
    }
    Vector3 c = CirclePos(m);
    Vector3 d = Flat(c - me);
    float len = d.Magnitude();
    // The unit vector across the line of sight on the ground: d = (3, 0, 4) gives (-0.8, 0, 0.6).
    // Straight above or below the target it is zero, and the miss vanishes.
    Vector3 p = len > 1e-6f ? Vector3{-d.z / len, 0, d.x / len} : Vector3{};
    Vector3 a = c + p * e, b = c - p * e;
    Vector3 fwd = transform().forward();
    Vector3 da = Flat(a - me), db = Flat(b - me);
    // Of the two points beside the target, the one needing the smaller turn is taken. Without an
    // error both are the circle's centre.
    Vector3 target = Vector3::Angle(fwd, da) < Vector3::Angle(fwd, db) ? a : b;
    SetForward(Flat(target - me));
    if (m_transformArrowBase) m_transformArrowBase->SetRotation(arrow);
}

// Only returns a direction and turns nothing. It searches up to 100 units and falls back to the
// present facing.
Vector3 PlayerCtrl::GetAutoAimVec(bool ignoreObstacle) {
    CommonMonsterCtrl* m = FindNearestMonster(10000, ignoreObstacle);
    if (!m) return transform().forward();
    return Flat(m->transform().position() - transform().position()).Normalized();
}

// Closest is meant by angle to the facing, not by distance. If both are within dis, a monster 6
// units away at 10 degrees beats one 2 units away at 30 degrees. A dis of zero or less stands for
// the attack distance.
CommonMonsterCtrl* PlayerCtrl::GetClosestMonster(float dis) {
    if (dis <= 0) dis = Player::GetAttackDis();
    const Vector3 me = transform().position(), fwd = transform().forward();
    CommonMonsterCtrl* best = nullptr;
    float bestAngle = 40;  // only angles below it count
    for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl) {
        if (!m || m->m_isDying) continue;
        Vector3 pos = m->transform().position();
        if (Vector3::Distance(pos, me) > dis) continue;
        float angle = Vector3::Angle(fwd, Flat(pos - me));
        if (angle < bestAngle) {
            best = m;
            bestAngle = angle;
        }
    }
    return best;
}

bool PlayerCtrl::HasObstacle(Vector3 pos) {
    Vector3 me = transform().position();
    Vector3 u = (pos - me).Normalized();
    // The ray starts 0.4 ahead and 1 above the hero's position and ends 1 unit short of the target
    // point. For a target 5 units away on level ground it runs about 3.7 units.
    Vector3 o = me + u * 0.4f + Vector3{0, 1, 0};
    Vector3 toPos = pos - o;
    float length = toPos.Magnitude() - 1;
    // So close to the target there is no room for a ray, and the way counts as free.
    if (length <= 0) return false;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(o, toPos, hit, length)) return false;
    // Only an untagged collider blocks. If the ray meets a tagged one first, the way counts as
    // free, whatever stands behind it.
    return hit.collider && hit.collider->object()->CompareTag("Untagged");
}

void PlayerCtrl::UpdateArrow() {
    if (!m_transformArrowBase) return;
    CommonMonsterCtrl* m = FindNearestMonster(1000, false);
    // The monster's radius is taken off the distance: with an attack distance of 5 and a radius of
    // 1, a monster 5.8 units away is aimed at. Without one in reach the arrow follows the body.
    if (m && Vector3::Distance(m->transform().position(), transform().position()) - m->m_radius <=
                 Player::GetAttackDis()) {
        Vector3 d = Flat(CirclePos(m) - m_transformArrowBase->position());
        if (d.SqrMagnitude() > 1e-10f) {
            m_transformArrowBase->SetRotation(Quaternion::LookRotation(d));
            return;
        }
    }
    m_transformArrowBase->SetRotation(transform().rotation());
}

BattleAttribute PlayerCtrl::GetBattleAttribute() {
    // Player describes this client's player alone, so in a room the body's own m_network is read,
    // which also works for a copy of another member's hero.
    return NetworkPlayer::m_isMultiPlayer ? m_network.m_battleAttribute : Player::GetBattleAttribute();
}

// ---- effects and texts ----

void PlayerCtrl::GenEffect(const std::string& prefabName, Vector3 pos) {
    InstantEffectCtrl::GenOne(prefabName, nullptr, pos, -1);
}

void PlayerCtrl::GenHitEffect(Vector3 monsterPos, float radius) {
    Vector3 me = transform().position();
    Vector3 v = (me - monsterPos).Normalized();
    // The point lies 0.8 of the radius from the monster towards the hero, 1 above the hero's
    // position. On level ground with the monster at x = 10, the hero at 0 and a radius of 2, it is
    // at x = 8.4.
    Vector3 point{monsterPos.x + v.x * radius * 0.8f, me.y + 1, monsterPos.z + v.z * radius * 0.8f};
    GlobalCtrl::GenHitEffect(GetBattleAttribute(), point);
}

void PlayerCtrl::AddHUDDamage(const std::string& damageStr, int fontSize) {
    HUD_Damage::GetOne(&transform(), damageStr, fontSize, 0, 0, 2);
}

void PlayerCtrl::PlayMoveSound(int type) {
    SoundManager::Play3D(SoundType::Move, transform().position(), type == 0 ? 0.1f : 0.2f);
}

// ---- animation ----

void PlayerCtrl::SetAnim(int state) {
    // AnimState numbers differ from m_curAnimIndex: idle is 0 in both, but walk is 2 here and 1
    // there, run 3 and 2, battle idle 1 and 3.
    if (m_animator) m_animator->SetInteger("AnimState", state);
}

void PlayerCtrl::TrailsOff() {
    if (m_weaponTrail) m_weaponTrail->emitting = false;
    if (m_weaponTrail2) m_weaponTrail2->emitting = false;
}

void PlayerCtrl::SetArrowProjector(bool on) {
    if (m_arrowProjector) m_arrowProjector->object()->SetActive(on);
}

void PlayerCtrl::PlayWalkAnimation() {
    m_attackState = 0;
    // Set on every call, not just on entering the state, so the animation keeps pace when the
    // walking speed changes. A speed of 2 plays at normal rate.
    if (m_animator) m_animator->speed = Player::GetWalkSpeed() * 0.5f;
    if (m_curAnimIndex != 1) {
        m_curAnimIndex = 1;
        SetAnim(2);
        TrailsOff();
    }
}

void PlayerCtrl::PlayRunAnimation() {
    m_attackState = 0;
    if (m_animator) m_animator->speed = Player::GetMoveSpeed(true) / 5.5f;
    if (m_curAnimIndex != 2) {
        m_curAnimIndex = 2;
        SetAnim(3);
        TrailsOff();
    }
}

void PlayerCtrl::PlayIdleAnimation() {
    m_attackState = 0;
    if (m_curAnimIndex == 0) return;
    m_curAnimIndex = 0;
    SetAnim(0);
    // Walking and running leave the animator's speed scaled, so a resting state has to restore it.
    if (m_animator) m_animator->speed = 1;
    TrailsOff();
    SetArrowProjector(false);
}

// Unlike plain idle, this state shows the ground arrow and lets AutoAttack fire.
void PlayerCtrl::PlayBattleIdleAnimation() {
    m_attackState = 0;
    if (m_curAnimIndex == 3) return;
    m_curAnimIndex = 3;
    SetAnim(1);
    if (m_animator) m_animator->speed = 1;
    TrailsOff();
    SetArrowProjector(true);
}

void PlayerCtrl::StartSkill(int animVal) {
    // Holds AutoAttack back until one of the locomotion calls sets the state to 0 again.
    m_attackState = 1;
    m_curAnimIndex = -1;
    SetAnim(animVal);
    if (m_animator) m_animator->speed = 1;
    LostInvisible();
}

void PlayerCtrl::AutoAttack() {
    // Each condition stands for a case in which a held attack must wait: death, any state but
    // battle idle, no attack held, a touched stick, a running attack or a remaining cool-down.
    // StartAttack is empty in this class and left to the careers.
    if (Player::m_isDying || m_curAnimIndex != 3 || !m_isAttackPressing || MoveControl::m_isDown ||
        m_attackState != 0 || m_resetAttackTime > 0)
        return;
    StartAttack();
}

// ---- per frame ----

void PlayerCtrl::CommonUpdate() {
    const float dt = engine::Time::deltaTime;
    Vector3 me = transform().position();
    // 1. A copy of another client's hero follows its stream.
    if (NetworkPlayer::m_isMultiPlayer && !HasLocalAuthority()) {
        // A gap above 20 units is not smoothed, and the copy stays where it is.
        if ((me - m_networkPos).SqrMagnitude() > 400) return;
        // Each frame closes a share of the gap: 20 percent at 0.02 s. From 0.1 s on the clamp
        // makes it the whole gap, so a slow frame cannot overshoot.
        float t = std::clamp(dt * 10, 0.0f, 1.0f);
        SetPosition(me + (m_networkPos - me) * t, false);
        return;
    }
    // 2.
    if (engine::Time::frameCount % 5 == 0) UpdateNetworkData();
    // 3. Camera follow.
    if (engine::Transform* focus = CameraCtrl::m_focus) {
        Vector3 f = focus->position();
        float d2 = (f - me).SqrMagnitude();
        // Within about 0.32 units the focus snaps to the hero. At 0.01 s per frame it otherwise
        // moves up to 0.5 units when more than 5 away, else up to 0.15. The caps of 5 and 0.3
        // limit the jump after a long frame.
        if (d2 < 0.1f) focus->SetPosition(me);
        else focus->SetPosition(Vector3::MoveTowards(f, me, d2 > 25 ? std::min(dt * 50, 5.0f) : std::min(dt * 15, 0.3f)));
    }
    // 4. Aim arrow.
    if (m_isAutoAim) {
        UpdateArrow();
    } else if (m_transformArrowBase) {
        // With manual aim, a standing hero turns to the arrow while aiming. While he moves and
        // aims, the arrow is left alone, so he can run one way and aim another. Without aiming it
        // follows the body.
        if (!MoveControl::m_isMoving) {
            if (AttackControl::m_isAiming) SetForward(Flat(m_transformArrowBase->forward()));
            else m_transformArrowBase->SetRotation(transform().rotation());
        } else if (!AttackControl::m_isAiming) {
            m_transformArrowBase->SetRotation(transform().rotation());
        }
    }
    // 5.
    SkillPreview::UpdateSkillPreview();
    // 6. Minimap rig.
    if (engine::Transform* rig = CameraMiniMapCtrl::m_transform) {
        rig->SetPosition(me);
        if (engine::Transform* cam = CameraMiniMapCtrl::m_transformCamera) {
            // A fixed map takes its rotation from the overall minimap camera. Otherwise the camera
            // looks straight down from 30 above, and the map turns with the main camera's focus.
            if (GameSetting::m_fixedMiniMap) {
                cam->SetLocalRotation(Quaternion::Identity());
                cam->SetLocalPosition({0, 0, -30});
                if (auto* total = GlobalCtrl::m_cameraMiniMap.Get()) rig->SetRotation(total->transform().rotation());
            } else {
                cam->SetLocalRotation(Quaternion::Euler(90, 0, 0));
                cam->SetLocalPosition({0, 30, 0});
                if (CameraCtrl::m_focus) rig->SetRotation(CameraCtrl::m_focus->rotation());
            }
        }
    }
    // 7.
    if (m_resetAttackTime > 0) m_resetAttackTime -= dt;
    // 8.
    AutoAttack();
    // 9. Dying countdown of the sacrifice.
    if (Player::m_dyingCount > 0) {
        m_tmpDyingTime += dt;
        if (m_tmpDyingTime >= 1) {
            // Taking off 1 instead of clearing keeps the remainder: 1.03 leaves 0.03, so the count
            // does not drift behind real time.
            m_tmpDyingTime -= 1;
            Player::m_dyingCount -= 1;
            AddHUDDamage(GlobalCtrl::GetNumStr(Player::m_dyingCount), 40);
            if (Player::m_dyingCount <= 0) {
                Player::SetHP(0);
                Player::m_isDying = true;
                // The block below runs in this same frame, so the 4 seconds start to shrink at
                // once.
                m_dyingTime = 4;
                SetAnim(4);
                if (m_animator) m_animator->speed = 1;
            }
        }
    }
    // 10.
    if (Player::m_isDying) {
        m_dyingTime -= dt;
        if (m_dyingTime <= 0) ExecuteDeath();
    }
}

// ---- room data ----

void PlayerCtrl::InitNetworkData() {
    // The title is read only here; UpdateNetworkData refreshes the attack value but not this flag.
    m_network.m_hasEmperorEngine = Player::HasTitle("GT1004");
    m_network.m_attackVal = roomsenders::OwnHitBase();
}

void PlayerCtrl::UpdateNetworkData() {
    m_network.m_battleAttribute = Player::GetBattleAttribute();
    EquipmentObject* armour = Player::m_wearingEquip[1];
    // With nothing worn in slot 1 the pointer is null, and the rebound is off.
    m_network.m_isRebound = armour && armour->m_magic == EquipMagic::ArmorThorns;
    m_network.m_defenceVal = Player::GetDefenceVal(true, false, true);
    m_network.m_invisibleTime = Player::m_skillState.m_invisibleTime;
    m_network.m_attackVal = roomsenders::OwnHitBase();
}
