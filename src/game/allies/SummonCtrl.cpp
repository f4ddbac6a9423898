// Creation, set-up, upkeep, movement, stats and damage of summons and fellows.
#include "game/allies/SummonCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/net/NetView.h"
#include "engine/net/RoomClient.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "engine/render/Figure.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "engine/ui/UI.h"
#include "game/player/EquipmentObject.h"
#include "game/content/NPC.h"
#include "game/content/Summon.h"
#include "game/content/TableRow.h"
#include "game/core/TalkHooks.h"
#include "game/core/CameraCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/RoomCalls.h"
#include "game/hero/RoomSenders.h"
#include "game/core/Turning.h"
#include "game/hero/HUD_Damage.h"
#include "game/hero/HUD_Widgets.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/world/MiniMapTagCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"

using engine::Vector3;

ZARN_REGISTER_BEHAVIOUR(SummonCtrl);

// Pool used outside a room, with one unit per prefab name and type. GetOne revives the pooled
// unit, so calling the same pair again while it is still active sets up that same unit anew and
// makes no second one. An entry whose Get gives null is filled with a new unit.
std::map<std::pair<std::string, int>, engine::Weak<SummonCtrl>> SummonCtrl::m_dicSummonCtrl;
// Filled by the collider overload of GetOne, and only outside a room.
std::unordered_map<engine::Collider*, engine::Weak<SummonCtrl>> SummonCtrl::m_dicColliderToSummon;
// Optional hook: when set, ReduceHP calls it for a departing fellow in place of
// TalkHooks::OpenEscape.
std::function<void(const NPC& npc)> SummonCtrl::m_openEscapeUI;
int SummonCtrl::m_killNum = 0;
// Back to these first values before every test case (engine/core/Statics.h).
static const bool kFreshStatics =
    engine::Statics::Keep(SummonCtrl::m_dicSummonCtrl, SummonCtrl::m_dicColliderToSummon, SummonCtrl::m_killNum,
                          SummonCtrl::m_openEscapeUI);

namespace {
// Room units start 200 below the origin. GetOne does not place them, so the caller has to follow
// with SetPosition.
constexpr Vector3 kRoomSpawn{0, -200, 0};

// Uses find, not operator[], so that asking for an unknown id gives null and does not insert an
// empty row.
std::shared_ptr<NPC> FindNPC(const std::string& id) {
    auto it = GlobalCtrl::m_dicNPC.find(id);
    return it == GlobalCtrl::m_dicNPC.end() ? nullptr : it->second;
}

std::shared_ptr<Summon> FindSummon(const std::string& id) {
    auto it = GlobalCtrl::m_dicSummon.find(id);
    return it == GlobalCtrl::m_dicSummon.end() ? nullptr : it->second;
}

// Needed for values read from the room: NaN fails every ordered comparison, so a distance test
// alone would not stop it.
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
using roomcalls::Amount;
// The element indexes m_immune, where InitStats fills slots 0 to 4 for a clone. BeAttack relies on
// this check before it indexes.
bool Element(BattleAttribute a) { return (int)a >= 0 && (int)a <= 4; }

bool Running(float leftTime) { return leftTime > 0; }

// Damage and healing reach a summon from every member's monsters, shots, bombs, swamps and
// Mages.
bool FromMember(const engine::net::CallInfo& info, bool valuesOk) { return roomcalls::FromMember(info, valuesOk, "summon"); }

void LocalEffect(const char* name, Vector3 pos) { InstantEffectCtrl::GenOne(name, nullptr, pos, -1); }
}  // namespace

std::string SummonCtrl::EscapeLine() {
    return GlobalCtrl::Lang3("我坚持不住了，剩下的就交给你们了。", "我堅持不住了，剩下的就交給你們了。",
                             "I can't hold on anymore. Let me take a rest.");
}

// ---- creation and pooling ----

bool SummonCtrl::CanMake(const std::string& name, int type, const std::string& summonID, std::string* why) {
    // Fills the reason only if the caller passed a string, and returns false so that each check
    // below is a single return.
    auto fail = [why](std::string what) {
        if (why) *why = std::move(what);
        return false;
    };
    // The name is checked before it is joined into a template path; an unsafe one stops here
    // without the template lookup.
    if (!engine::Resources::IsSafeName(name) || !engine::Templates::Exists("SummonPrefab/" + name))
        return fail("召唤物<" + name + ">");
    // A clone takes its numbers from the hero, so its id is not looked up in either table.
    if (type == SummonType::Summon && !FindSummon(summonID)) return fail("召唤物ID<" + summonID + ">");
    if ((type == SummonType::Avatar || type == SummonType::Fellow) && !FindNPC(summonID))
        return fail("NPC<" + summonID + ">");
    return true;
}

// Checks the content first, then obtains a body from the room or the pool, and sets it up last.
// Returns null if any of this fails. The unit comes back neither placed nor added to
// m_listSummonCtrl. A duration of 0 or less means that it does not time out; rate scales clones
// and avatars.
SummonCtrl* SummonCtrl::GetOne(const std::string& name, int type, const std::string& summonID, float duration,
                               float rate) {
    std::string why;
    if (!CanMake(name, type, summonID, &why)) {
        GlobalCtrl::ShowCenterTips("错误：" + why + "不存在", 2, false);
        engine::LogWarning("summon " + name + " (" + summonID + "): " + why + " does not exist; nothing called");
        return nullptr;
    }
    const std::string path = "SummonPrefab/" + name;
    SummonCtrl* unit = nullptr;
    if (NetworkPlayer::m_isMultiPlayer) {
        auto& client = engine::net::RoomClient::Main();
        auto net = client.Instantiate(path, kRoomSpawn, engine::Quaternion::Identity());
        engine::Object* obj = net ? engine::net::LocalObject(*net) : nullptr;
        unit = obj ? obj->GetComponent<SummonCtrl>() : nullptr;
        if (!unit) {
            // The room did create an object, but one without a controller, so it is taken back
            // before giving up.
            if (net) client.Destroy(*net);
            engine::LogWarning("summon " + name + ": the room refused its object");
            return nullptr;
        }
        unit->InitComponent();
        unit->m_type = type;
    } else {
        auto key = std::make_pair(name, type);
        unit = m_dicSummonCtrl[key].Get();
        if (unit) {
            // The type is part of the key, so a revived unit already has the right m_type; the
            // other per-call fields are set further down.
            unit->object()->SetActive(true);
        } else {
            engine::Object* obj = engine::Templates::Instantiate(path);
            unit = obj ? obj->GetComponent<SummonCtrl>() : nullptr;
            if (!unit) {
                if (obj) engine::Object::Destroy(obj);
                engine::LogWarning("summon template " + path + " has no summon controller");
                return nullptr;
            }
            unit->InitComponent();
            unit->m_type = type;
            m_dicSummonCtrl[key].Reset(unit);
            // Keeps the unit through scene loads, so that its pool entry goes on serving later
            // calls.
            engine::Object::DontDestroyOnLoad(obj);
        }
    }
    // Recycle leaves the tag attached, so a revived unit still has one and must not get a second.
    if (!unit->m_miniMapTag)
        if (MiniMapTagCtrl* tag = MiniMapTagCtrl::GenOneSummon(type == SummonType::Fellow, unit->m_transform))
            unit->m_miniMapTag = tag->object();
    unit->m_summonID = summonID;
    unit->m_rate = rate;
    unit->m_duration = duration;
    unit->m_leftTime = duration;
    // Must come after the fields above: Init reads the duration for the bar, and the type, id and
    // rate for the stats.
    unit->Init();
    return unit;
}

// Finds the summon that a collider belongs to, or null. Outside a room the parent search is done
// once per collider and its result kept. A null result does not count as a hit, so such a collider
// is searched again on the next call.
SummonCtrl* SummonCtrl::GetOne(engine::Collider* collider) {
    if (!collider) return nullptr;
    if (NetworkPlayer::m_isMultiPlayer) return collider->object()->GetComponentInParent<SummonCtrl>();
    auto& cached = m_dicColliderToSummon[collider];
    if (SummonCtrl* s = cached.Get()) return s;
    SummonCtrl* s = collider->object()->GetComponentInParent<SummonCtrl>();
    cached.Reset(s);
    return s;
}

// Ends a unit's service in one of two ways: a room object is destroyed, a pooled one is only
// switched off for GetOne to revive. It does not touch m_listSummonCtrl; Leave and CommonUpdate
// take the unit off that list themselves.
void SummonCtrl::Recycle() {
    if (auto n = net()) {
        // Gone at once here; every copy goes when the room confirms the destroy.
        ReturnHPBar();
        object()->SetActive(false);
        engine::net::RoomClient::Main().Destroy(*n);
        return;
    }
    // A pooled unit that is already switched off has nothing left to give back, so a second call
    // does nothing.
    if (!object()->activeSelf()) return;
    object()->SetActive(false);
    ReturnHPBar();
    m_curAnimIndex = -1;
}

void SummonCtrl::InitComponent() {
    m_transform = &transform();
    m_animator = object()->GetComponent<engine::Animator>();
    m_navAgent = object()->GetComponent<engine::NavMeshAgent>();
    m_figure = object()->GetComponent<engine::Figure>();
    if (m_navAgent) {
        Vector3 scale = m_transform->localScale();
        m_height = m_navAgent->height * scale.y;
        m_radius = m_navAgent->radius * scale.x;
    }
}

// Runs for new and revived units alike, so whatever an earlier service left behind has to be reset
// here. InitStats must come before the last line, which fills m_hp from the limit.
void SummonCtrl::Init() {
    m_attackTime = 0;
    // The skill starts on cooldown; CommonUpdate counts these 30 down by frame time.
    m_skillCD = 30;
    m_isRotating = false;
    if (m_navAgent) m_navAgent->avoidancePriority = 51;
    TakeHPBar(m_duration > 0);
    m_skillState.Clear();
    // -1 matches neither idle (0) nor moving (1), so the first play call after set-up is not
    // skipped as a repeat.
    m_curAnimIndex = -1;
    SetAnimState(0);
    if (m_animator) m_animator->speed = 1;
    // Cleared before InitStats, which sets it again for fellows only. A stale true would halve
    // damage in ReduceHP.
    m_isWarrior = false;
    InitStats();
    m_hp = m_info.m_hpLimit;
}

// Fills m_info by type. The numbers are taken once, at set-up, so later changes to the hero or the
// NPC do not reach a unit already called.
void SummonCtrl::InitStats() {
    NPCInfo& s = m_info;
    // Most of the clone's numbers are the hero's times the rate: 1000 health at rate 0.5 gives
    // 500. Defence is a fixed 10, and speed is the hero's less 1, whatever the rate.
    if (m_type == SummonType::Clone) {
        const float r = m_rate;
        bool critical = false;
        s.m_hpLimit = Player::GetHPLimit(true) * r;
        s.m_hpRecovery = Player::GetHPRecovery(true, true) * r;
        s.m_attackVal = Player::GetAttackVal(true, critical, true, true, true) * r;
        s.m_defenceVal = 10;
        s.m_moveSpeed = Player::GetMoveSpeed(true) - 1;
        for (int i = 0; i < 5; ++i) s.m_immune[i] = Player::GetImmune(i, true) * r;
        s.m_poisonDamage = Player::GetPoisonDamage(true) * r;
        s.m_poisonResist = Player::GetPoisonResist(true) * r;
        s.m_criticalRate = Player::GetCriticalRate(true) * r;
        s.m_criticalVal = Player::GetCriticalVal(true) * r;
        s.m_dodge = Player::GetDodge(true) * r;
        m_battleAttribute = Player::GetBattleAttribute();
        return;
    }
    // The row supplies only speed, resistances, poison, critical and dodge values. Health limit,
    // recovery, attack, defence and element keep what they held before, and Init then copies that
    // limit into m_hp.
    if (m_type == SummonType::Summon) {
        if (auto def = FindSummon(m_summonID)) {
            const NPCInfo& d = def->m_info;
            s.m_moveSpeed = d.m_moveSpeed;
            std::copy(std::begin(d.m_immune), std::end(d.m_immune), std::begin(s.m_immune));
            s.m_poisonDamage = d.m_poisonDamage;
            s.m_poisonResist = d.m_poisonResist;
            s.m_criticalRate = d.m_criticalRate;
            s.m_criticalVal = d.m_criticalVal;
            s.m_dodge = d.m_dodge;
        }
        return;
    }
    auto npc = FindNPC(m_summonID);
    if (!npc) return;  // GetOne refuses a missing NPC before set-up
    // Copies the whole struct, so the changes below stay with this unit and leave the NPC's own
    // row alone.
    s = npc->m_info;
    m_battleAttribute = npc->m_battleAttribute;
    if (m_type == SummonType::Avatar) {
        s.m_hpLimit = npc->GetHPLimit() * m_rate;
        s.m_attackVal = npc->GetAttackVal() * m_rate;
        s.m_defenceVal = 1;
        return;
    }
    s.m_hpLimit = npc->GetHPLimit();
    s.m_attackVal = npc->GetAttackVal();
    m_isWarrior = npc->m_career == NPCCareer::Warrior;
    // Share of health below which a fellow leaves; a closer relationship makes it stay longer.
    // Relationship 0 gives 0.6, 60 gives 0.3, and 100 or more gives the floor of 0.1. The upper
    // bound of 0.8 is met at -40.
    m_escapeRate = std::clamp(0.6f - 0.005f * (float)npc->GetRelationship(), 0.1f, 0.8f);
}

// Looks for missing bodies and rows ahead of play and returns how many it found. Each problem is
// logged and kept in m_contentWarnings; the ContentError is used as a record and is not thrown.
int SummonCtrl::CheckContent() {
    int problems = 0;
    auto report = [&problems](const char* table, const std::string& id, const char* key, std::string reason) {
        ContentError w(table, -1, id, key, std::move(reason));
        engine::LogWarning(std::string("content warning: ") + w.what());
        GlobalCtrl::m_contentWarnings.push_back(std::move(w));
        ++problems;
    };
    // Every NPC of a fighting career can be invited into the team: it needs a body.
    for (const auto& [id, npc] : GlobalCtrl::m_dicNPC) {
        // Careers ordered before Warrior do not fight and need no body. NPC1062 is checked
        // whatever its career, because skill SK1013 calls it.
        if (npc->m_career < NPCCareer::Warrior && id != "NPC1062") continue;
        if (!engine::Resources::IsSafeName(npc->m_iconID) || !engine::Templates::Exists("SummonPrefab/" + npc->m_iconID))
            report("NPC", id, "icon", "no fighting body \"SummonPrefab/" + npc->m_iconID + "\": it cannot fight beside the hero");
    }
    // Each skill that calls a unit needs that unit's row.
    static const std::pair<const char*, const char*> kCalls[] = {
        {"SK1034", "SUM1001"}, {"SK1033", "SUM1002"}, {"SK1033", "SUM1003"}, {"SK1035", "SUM1004"},
        {"SK1042", "SUM1005"}, {"SK1013", "NPC1062"}};
    for (const auto& [skill, id] : kCalls) {
        // If the skill itself is not in the loaded content, nothing can call the unit and its row
        // may be absent.
        if (!GlobalCtrl::m_dicSkill.count(skill)) continue;
        // A prefix test: ids that start with "NPC" are looked up among the NPCs, the others among
        // the summons.
        bool npc = std::string(id).rfind("NPC", 0) == 0;
        if (npc ? !FindNPC(id) : !FindSummon(id))
            report(npc ? "NPC" : "Summon", id, "id", std::string("missing: skill ") + skill + " calls nothing");
    }
    return problems;
}

namespace {
// The constant exists for its initialiser, which registers the check during static set-up. The
// count is dropped there, as the problems are already recorded in m_contentWarnings.
const bool kContentCheck = [] {
    GlobalCtrl::ContentChecks().push_back([] { SummonCtrl::CheckContent(); });
    return true;
}();
}  // namespace

// Forgets the pooled units without destroying them, and leaves the m_openEscapeUI hook in place.
void SummonCtrl::ResetStatics() {
    m_dicSummonCtrl.clear();
    m_dicColliderToSummon.clear();
    m_killNum = 0;
}

// ---- placement and movement ----

void SummonCtrl::SetPosition(Vector3 pos) {
    // Warp moves the agent without walking. Setting the destination to the same spot replaces the
    // old goal, towards which the unit would otherwise set off again. With no active agent, or if
    // Warp fails, the transform is moved directly.
    if (m_navAgent && m_navAgent->isActiveAndEnabled() && m_navAgent->Warp(pos)) {
        m_navAgent->SetDestination(pos);
        return;
    }
    transform().SetPosition(pos);
}

void SummonCtrl::SetPosition(Vector3 pos, Vector3 forward) {
    SetPosition(pos);
    // Only the horizontal part counts, so the unit stays upright when the direction points up or
    // down.
    forward.y = 0;
    turning::SetForward(transform(), forward);
}

// Walks only if the agent accepts the goal and reports a complete path; in all other cases the
// unit goes idle.
void SummonCtrl::SetDestination(Vector3 des) {
    if (!m_navAgent || !m_navAgent->isActiveAndEnabled() || !m_navAgent->SetDestination(des) ||
        m_navAgent->pathStatus() != engine::NavMeshPathStatus::PathComplete) {
        PlayIdleAnimation();
        return;
    }
    // Speed is handed to the agent here, so a swamp's slowing takes effect at the next call of
    // this method.
    m_navAgent->speed = GetMoveSpeed();
    PlayMoveAnimation();
}

float SummonCtrl::GetMoveSpeed() const {
    float speed = m_info.m_moveSpeed;
    if (Running(m_skillState.m_swampLeftTime)) speed *= m_skillState.m_swampMoveFactor;
    return speed;
}

void SummonCtrl::PlayMoveAnimation() {
    float base = m_info.m_moveSpeed;
    // The animation keeps step with the real speed: base 6 slowed to 3 plays at 0.5. The floor of
    // 0.05 also covers a base speed of 0, which must not be divided by.
    if (m_animator) m_animator->speed = base > 0 ? std::max(GetMoveSpeed() / base, 0.05f) : 0.05f;
    // The state is set only when it changes; for a unit with room hooks each change is also sent
    // to the other members.
    if (m_curAnimIndex != 1) {
        m_curAnimIndex = 1;
        SetAnimState(1);
    }
}

// Does nothing if the unit is already idle. Otherwise it stops the agent by making its own
// position the goal.
void SummonCtrl::PlayIdleAnimation() {
    if (m_curAnimIndex == 0) return;
    if (m_navAgent && m_navAgent->isActiveAndEnabled()) m_navAgent->SetDestination(m_transform->position());
    m_curAnimIndex = 0;
    SetAnimState(0);
    if (m_animator) m_animator->speed = 1;
}

float SummonCtrl::GetAngle(Vector3 targetPos) const {
    Vector3 v = targetPos - m_transform->position();
    v.y = 0;
    return turning::AngleBetween(m_transform->forward(), v);
}

// Starts a turn on the spot, with the move animation playing while the agent is held in place.
// Rotating carries it on each frame, and CommonUpdate withholds the unit's behaviour until it
// ends.
void SummonCtrl::StartRotate(Vector3 vec) {
    m_rotateVec = {vec.x, 0, vec.z};
    m_isRotating = true;
    PlayMoveAnimation();
    if (m_navAgent && m_navAgent->isActiveAndEnabled()) m_navAgent->SetDestination(m_transform->position());
    // Upper limit for the turn, so that one which never settles on its direction cannot block the
    // unit for good.
    m_leftRotatingTime = 1;
}

// Ends the turn when TurnStep reports true or when the time is up, whichever comes first. The
// frame in which time runs out still takes its step.
void SummonCtrl::Rotating() {
    if (!m_isRotating) return;
    m_leftRotatingTime -= engine::Time::deltaTime;
    if (m_leftRotatingTime <= 0) m_isRotating = false;
    if (turning::TurnStep(*m_transform, m_rotateVec)) m_isRotating = false;
}

// Picks the nearest living monster within range, or null. Under behaviour 1 the caller's range is
// replaced by 200.
CommonMonsterCtrl* SummonCtrl::GetAttackTarget(float judgeDis) {
    float radius = PlayerCtrl::m_fellowBehavior == 1 ? 200 : judgeDis;
    // Distances are compared squared, so a range of 10 starts at 100. The comparison is strict: a
    // monster exactly at the limit is not chosen, and of two equally near the first in the list
    // wins.
    float best = radius * radius;
    CommonMonsterCtrl* choice = nullptr;
    const Vector3 me = m_transform->position();
    for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl) {
        if (!m || m->m_isDying || m->m_hp < 0) continue;
        float d = turning::TargetDistanceSqr(me, m->transform().position());
        if (d < best) {
            best = d;
            choice = m;
        }
    }
    return choice;
}

// Under behaviour 0, sends the unit after a hero more than 10 away. True means that it is on its
// way, and CommonUpdate then skips the unit's own behaviour for the frame.
bool SummonCtrl::UpdateFollowPlayer() {
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    if (PlayerCtrl::m_fellowBehavior != 0 || !hero) return false;
    Vector3 heroPos = hero->transform().position();
    if ((heroPos - m_transform->position()).SqrMagnitude() <= 100) return false;
    SetDestination(heroPos);
    return true;
}

// Like UpdateFollowPlayer but with a much shorter limit, about 3.2. With the hero 8 away,
// UpdateFollowPlayer returns false while this one still closes in.
bool SummonCtrl::FollowingPlayer() {
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    if (PlayerCtrl::m_fellowBehavior != 0 || !hero) return false;
    Vector3 heroPos = hero->transform().position();
    if ((heroPos - m_transform->position()).SqrMagnitude() < 10) return false;
    SetDestination(heroPos);
    return true;
}

// ---- stats ----

float SummonCtrl::GetAttackVal(bool isShow) {
    float v = m_info.m_attackVal + m_attackShare;
    // The hero's attack drug and summoner factor apply to called summons only. Attack 100 with
    // share 20, drug 0.5 and factor 1.2 gives 120 * 1.5 * 1.2 = 216.
    if (m_type == SummonType::Summon) {
        if (Running(Player::m_drugState.m_attackLeftTime)) v *= 1 + Player::m_drugState.m_attackVal;
        v *= Player::GetSummonerFactor();
    }
    // With isShow the roll is skipped, so a displayed figure does not jump about. The 0.1 test
    // keeps a rate of 0 from winning on a roll of 0.
    if (!isShow && m_info.m_criticalRate > 0.1f) {
        int r = engine::Random::Range(0, 100);
        // At rate 15 the rolls 0 to 15 are critical.
        if (m_info.m_criticalRate + 0.1f >= (float)r) v *= m_info.m_criticalVal;
    }
    return v;
}

// Each worn ArmorFellow item adds 15 for every type of unit, before the drug multiplies. For a
// summon, 20 plus one item is 35, a drug of 0.2 makes it 42, and an enhancement of 10 is added
// last for 52. The result is at least 1.
float SummonCtrl::GetDefenceVal() {
    float v = m_info.m_defenceVal;
    for (const EquipmentObject* eo : Player::m_wearingEquip)
        if (eo && eo->m_magic == EquipMagic::ArmorFellow) v += 15;
    if (m_type == SummonType::Summon) {
        if (Running(Player::m_drugState.m_defenceLeftTime)) v *= 1 + Player::m_drugState.m_defenceVal;
        if (Running(Player::m_skillState.m_defenceEnhanceTime)) v += Player::m_skillState.m_defenceEnhanceValSummon;
    }
    return std::max(v, 1.0f);
}

// Amount per unit of time; CommonUpdate multiplies it by the frame time. The drug adds to it and
// does not scale it.
float SummonCtrl::GetHPRecovery() {
    float v = m_info.m_hpRecovery;
    if (m_type == SummonType::Summon && Running(Player::m_drugState.m_hpRecoveryLeftTime))
        v += Player::m_drugState.m_hpRecovery;
    return v;
}

// ---- damage and healing ----

float SummonCtrl::BeAttack(BattleAttribute battleAttribute, float attackVal, float poisonDamage) {
    // Only the owner rolls and loses health; copies learn the outcome through ReadState. The
    // element is checked here because it indexes m_immune below.
    if (!IsOwner() || !Element(battleAttribute)) return 0;
    int r = engine::Random::Range(0, 100);
    // At dodge 25 the rolls 0 to 24 miss. At 0 no roll can.
    if (m_info.m_dodge > (float)r) {
        AddHUDDamage("miss", 30);
        return 0;
    }
    ReduceHP(GlobalCtrl::CalculateDamage(attackVal, poisonDamage, GetDefenceVal(), m_info.m_immune[(int)battleAttribute],
                                         m_info.m_poisonResist),
             true);
    return 0;
}

void SummonCtrl::ReduceHP(double damage, bool showHUD) {
    // A unit already switched off takes no further damage, so it cannot leave the fight twice.
    if (!IsOwner() || !object()->activeInHierarchy()) return;
    if (m_type == SummonType::Summon) damage *= Player::GetSummonerFactor();
    // Judged on health before the blow, so the hit that crosses the line counts in full. With a
    // limit of 1000 and 310 left, a blow of 100 leaves 210, and the next such blow takes only 50.
    if (m_isWarrior && m_hp < m_info.m_hpLimit * 0.3) damage *= 0.5;
    // The number shown is cut to a whole one, 12.9 to 12. Damage of 1 or less shows none.
    if (damage > 1 && showHUD) AddHUDDamage(std::to_string((long long)damage), 40);
    m_hp -= damage;
    // Tested before the death check below. As m_escapeRate is at least 0.1, a fellow with a
    // positive limit whose health falls to 0 or less is caught here too and does not reach Kill.
    if (m_type == SummonType::Fellow && m_hp < m_info.m_hpLimit * m_escapeRate) {
        // A fellow never dies: it says its line and leaves the fight.
        if (auto npc = FindNPC(m_summonID)) {
            if (m_openEscapeUI) m_openEscapeUI(*npc);
            else TalkHooks::OpenEscape(npc);
        }
        Leave("Transfer");
        return;
    }
    if (m_hp <= 0) Kill();
}

void SummonCtrl::Kill() {
    // Brings remaining health down to 0 when the unit is killed outright; a value already below 0
    // is kept.
    m_hp = std::min(m_hp, 0.0);
    Leave("SummonDie");
}

// Common way out for death and escape: show the effect, leave the list, recycle. The position is
// read first, since Recycle may destroy the object. A death effect sits at half the unit's height,
// others at its feet.
void SummonCtrl::Leave(const char* effect) {
    Vector3 at = m_transform->position() + Vector3{0, std::string(effect) == "SummonDie" ? m_height * 0.5f : 0, 0};
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    // The effect goes through the hero's network object, as the unit's own is about to be
    // destroyed. If there is no room or hero, or the call is not sent, it is shown on this machine
    // alone.
    bool sent = NetworkPlayer::m_isMultiPlayer && hero &&
                hero->Rpc("GenEffect", engine::net::Target::All, std::string(effect), at);
    if (!sent) LocalEffect(effect, at);
    GlobalCtrl::Unlist(GlobalCtrl::m_listSummonCtrl, this);
    Recycle();
}

void SummonCtrl::AddHP(float val) {
    // Copies ignore healing; the owner's next state brings them the new health.
    if (!IsOwner() || !Amount(val)) return;
    m_hp = std::min(m_hp + val, m_info.m_hpLimit);
}

// A new swamp replaces the running one outright, so effects do not add up. Damage is per unit of
// time, and moveFactor multiplies the speed: 0.6 leaves 60 percent.
void SummonCtrl::SufferPoisonSwamp(float duration, float damage, float moveFactor) {
    m_skillState.m_swampMoveFactor = moveFactor;
    m_skillState.m_swampLeftTime = duration;
    m_skillState.m_swampPoisonDamage = damage;
}

void SummonCtrl::SufferPoisonDamage(float poisonDamage) {
    // Above 100 the formula below would turn negative and heal the unit.
    if (m_info.m_poisonResist >= 100) return;
    // Resistance is a percentage: 40 against 50 poison leaves 30. No number is shown, because
    // CommonUpdate calls this every frame with small slices.
    ReduceHP((100 - m_info.m_poisonResist) * poisonDamage * 0.01, false);
}

void SummonCtrl::AddHUDDamage(const std::string& damageStr, int fontSize) {
    HUD_Damage::GetOne(m_transform, damageStr, fontSize, m_height * 0.5f, 0, 2);
}

// Places the effect on the line from the monster to the unit, at 0.8 of the radius from the
// monster and 1 above the unit's base. With the monster at the origin, the unit at x = 10 and
// radius 2, that is (1.6, 1, 0).
void SummonCtrl::GenHitEffect(Vector3 monsterPos, float radius) {
    Vector3 me = m_transform->position();
    Vector3 dir = me - monsterPos;
    float len = dir.Magnitude();
    // When both stand on the same spot there is no direction, and dividing by the length would
    // give NaN.
    dir = len < 1e-5f ? Vector3{} : dir / len;
    GlobalCtrl::GenHitEffect(m_battleAttribute, {monsterPos.x + dir.x * radius * 0.8f, me.y + 1,
                                                 monsterPos.z + dir.z * radius * 0.8f});
}

void SummonCtrl::BeAttackRPC(BattleAttribute battleAttribute, float attackVal, float poisonDamage) {
    BeAttack(battleAttribute, attackVal, poisonDamage);
}

void SummonCtrl::ReduceHPRPC(float damage, bool showHUD) { ReduceHP(damage, showHUD); }

// ---- per frame ----

void SummonCtrl::Update() {
    if (CommonUpdate()) UpdateBehaviour();
}

// Shared upkeep for a frame. True means that the unit is free to act: it belongs to this machine,
// is still active, is neither attacking nor turning, and is not being sent after the hero.
bool SummonCtrl::CommonUpdate() {
    if (!m_transform) InitComponent();
    // Comes before the owner check so that the bars of copies move as well.
    UpdateHPBar();
    const float dt = engine::Time::deltaTime;
    // Copies only glide after the received state; timers, recovery and poison run on the owner's
    // machine.
    if (!IsOwner()) {
        FollowNetwork(dt);
        return false;
    }
    // Units with a duration of 0 or less skip the countdown.
    if (m_duration > 0) {
        m_leftTime -= dt;
        if (m_leftTime <= 0) {
            LocalEffect("SummonDie", m_transform->position() + Vector3{0, m_height * 0.5f, 0});
            Recycle();
            GlobalCtrl::Unlist(GlobalCtrl::m_listSummonCtrl, this);
            return false;
        }
    }
    m_hp = std::min(m_hp + (double)GetHPRecovery() * dt, m_info.m_hpLimit);
    if (m_attackTime > 0) m_attackTime -= dt;
    if (m_skillCD > 0) m_skillCD -= dt;
    Rotating();
    if (m_skillState.m_swampLeftTime > 0) {
        m_skillState.m_swampLeftTime -= dt;
        SufferPoisonDamage(m_skillState.m_swampPoisonDamage * dt);
        if (!object()->activeInHierarchy()) return false;  // the swamp finished it
    }
    // A running attack or turn holds back both following and behaviour until it is over.
    if (m_attackTime > 0 || m_isRotating) return false;
    return !UpdateFollowPlayer();
}

// Gives back any bar still held, so that a revived unit does not end up with two.
void SummonCtrl::TakeHPBar(bool showTime) {
    ReturnHPBar();
    m_hud.Reset(HUD_Summon::GetOne(showTime));
}

// May be called repeatedly: once the reference is cleared, further calls do nothing.
void SummonCtrl::ReturnHPBar() {
    if (HUD_Summon* bar = m_hud.Get()) bar->Recycle();
    m_hud.Reset(nullptr);
}

void SummonCtrl::UpdateHPBar() {
    HUD_Summon* bar = m_hud.Get();
    if (!bar) return;
    PlayerCtrl* hero = Player::m_playerCtrl.Get();
    engine::Camera* cam = CameraCtrl::m_camera;
    Vector3 pos = m_transform->position();
    // With no hero or camera, or with the hero 30 or more away, the bar is kept but parked far off
    // the screen.
    if (!hero || !cam || (pos - hero->transform().position()).SqrMagnitude() >= 900) {
        HUDPlace::AtScreen(bar->m_transform, {5000, 5000, 0});
        return;
    }
    HUDPlace::AtScreen(bar->m_transform, cam->WorldToScreenPoint(
                                             engine::Figure::BarPoint(m_figure, pos, m_height)));
    double limit = m_info.m_hpLimit;
    // A limit of 0 gives an empty bar and avoids a division by zero.
    float share = limit > 0 ? (float)std::clamp(m_hp / limit, 0.0, 1.0) : 0;
    if (bar->m_slider && HUDBarMoved(bar->m_slider->value(), share)) bar->m_slider->SetValueWithoutNotify(share);
    // Green above 0.7, yellowish above 0.3, reddish below; exactly 0.7 falls in the middle band.
    if (bar->m_image)
        bar->m_image->color = share > 0.7f ? engine::Color(0, 0.6f, 0, 1)
                              : share > 0.3f ? engine::Color(0.5f, 0.5f, 0, 1)
                                             : engine::Color(0.5f, 0.15f, 0, 1);
    if (m_duration > 0 && bar->m_sliderTime)
        bar->m_sliderTime->SetValueWithoutNotify(std::clamp(m_leftTime / m_duration, 0.0f, 1.0f));
}

// ---- room ----

bool SummonCtrl::IsOwner() const { return HasLocalAuthority(); }

void SummonCtrl::SetAnimState(int state) {
    if (m_animator) m_animator->SetInteger("AnimState", state);
}

// ReadState reads these fields in this very order and with these types, so both must change
// together.
void SummonCtrl::WriteState(engine::net::StateWriter& w) {
    w.Write((int32_t)m_type);
    w.Write((int32_t)m_battleAttribute);
    w.Write(m_hp);
    w.Write(m_info.m_hpLimit);
    w.Write(m_transform->position());
    w.Write(m_transform->rotation());
}

// Reads everything before changing anything, so that a bad state cannot be half applied.
void SummonCtrl::ReadState(engine::net::StateReader& r) {
    int32_t type = r.Next<int32_t>();
    int32_t element = r.Next<int32_t>();
    double hp = r.Next<double>();
    double hpLimit = r.Next<double>();
    Vector3 pos = r.Next<Vector3>();
    engine::Quaternion rot = r.Next<engine::Quaternion>();
    // A short, mistyped or impossible state changes nothing.
    if (!r.Ok() || type < 0 || type > 3 || !Element((BattleAttribute)element) || !std::isfinite(hp) ||
        !std::isfinite(hpLimit) || !Finite(pos))
        return;
    m_type = type;
    m_battleAttribute = (BattleAttribute)element;
    m_hp = hp;
    m_info.m_hpLimit = hpLimit;
    m_networkPos = pos;
    // More than 10 off, the copy jumps at once; smaller gaps are closed smoothly by FollowNetwork.
    if ((m_transform->position() - pos).SqrMagnitude() > 100) SetPosition(pos);
    m_networkRotation = rot;
}

void SummonCtrl::FollowNetwork(float dt) {
    Vector3 pos = m_transform->position();
    if ((pos - m_networkPos).SqrMagnitude() > 400) return;  // waits for the next state to jump it
    // Closes a share of the gap each frame: 0.02 gives a fifth. The clamp keeps a frame longer
    // than 0.1 from overshooting.
    float t = std::clamp(dt * 10, 0.0f, 1.0f);
    SetPosition(pos + (m_networkPos - pos) * t);
    engine::Quaternion target = m_networkRotation;
    // Four zeros are not a rotation, so there is nothing to turn towards yet.
    if (target.x == 0 && target.y == 0 && target.z == 0 && target.w == 0) return;
    m_transform->SetRotation(engine::Quaternion::Slerp(m_transform->rotation(), target, dt * 10));
}

// Lets local calls and the owner's calls through. A refusal is logged once per method name, and
// the list is shared by all summons, so repeated calls cannot flood the log.
bool SummonCtrl::FromOwnerLogged(const engine::net::CallInfo& info) const {
    if (info.local || FromOwner(info)) return true;
    static std::vector<std::string> logged;
    std::string name(info.method);
    if (std::find(logged.begin(), logged.end(), name) == logged.end()) {
        logged.push_back(name);
        engine::LogWarning("summon call \"" + name + "\" from actor " + std::to_string(info.sender) +
                           " refused: only the summon's owner sends it");
    }
    return false;
}

// Connects a room object, own or copy, to state exchange and calls. The handlers hold only a weak
// reference, so a call that arrives after the unit is gone does nothing.
void SummonCtrl::OnNetworkCreated(engine::net::NetObject& net, bool own) {
    engine::Weak<SummonCtrl> self(this);
    auto run = [self](auto&& fn) {
        if (SummonCtrl* s = self.Get()) fn(*s);
    };
    using engine::net::CallInfo;
    HUD_Damage::ReceiveOn(net, *object());
    net.SetStateWriter([run](engine::net::StateWriter& w) { run([&](SummonCtrl& s) { s.WriteState(w); }); });
    net.SetStateReader([run](engine::net::StateReader& r) { run([&](SummonCtrl& s) { s.ReadState(r); }); });
    // Only the host's monsters and their shots hurt summons, besides a member's own bomb or
    // swamp by it.
    using roomsenders::UnitHurt;
    auto hurt = [self](const CallInfo& i, bool valuesOk, UnitHurt what, double amount) {
        SummonCtrl* s = self.Get();
        return s && roomsenders::AcceptUnitHurt(i, valuesOk, what, s->transform().position(), amount, "summon");
    };
    net.Bind("BeAttackRPC", [run, hurt](const CallInfo& i, BattleAttribute a, float attack, float poison) {
        // The larger of attack and poison is the amount put to the acceptance check.
        if (hurt(i, Element(a) && Amount(attack) && Amount(poison), UnitHurt::Shot, std::max(attack, poison)))
            run([&](SummonCtrl& s) { s.BeAttackRPC(a, attack, poison); });
    });
    net.Bind("ReduceHPRPC", [run, hurt](const CallInfo& i, float damage, bool showHUD) {
        if (hurt(i, Amount(damage), UnitHurt::Bomb, damage)) run([&](SummonCtrl& s) { s.ReduceHPRPC(damage, showHUD); });
    });
    // Any member's Mage heals the summons near it, another member's included.
    net.Bind("AddHP", [run](const CallInfo& i, float val) {
        if (FromMember(i, Amount(val))) run([&](SummonCtrl& s) { s.AddHP(val); });
    });
    net.Bind("SufferPoisonSwamp", [run, hurt](const CallInfo& i, float duration, float damage, float factor) {
        if (hurt(i, Amount(duration) && Amount(damage) && Amount(factor), UnitHurt::Swamp, damage))
            run([&](SummonCtrl& s) { s.SufferPoisonSwamp(duration, damage, factor); });
    });
    net.Bind("GenHitEffect", [run](const CallInfo& i, Vector3 pos, float radius) {
        run([&](SummonCtrl& s) {
            if (s.FromOwnerLogged(i) && Finite(pos) && std::isfinite(radius)) s.GenHitEffect(pos, radius);
        });
    });
    // The owner's animation state, so a copy swings when the owner's unit does.
    int owner = net.OwnerActor();
    net.Bind("AnimState", [run, owner](const CallInfo& i, int32_t state) {
        // The owner is noted when the object is created; animation calls from any other member are
        // dropped.
        if (i.sender != owner && !i.local) return;
        run([&](SummonCtrl& s) {
            if (s.m_animator) s.m_animator->ApplyRemoteInteger("AnimState", state);
        });
    });
    InitComponent();
    if (m_animator && own) {
        // The animator's hook holds the network object weakly and checks at each change that it
        // still exists and is still ours.
        std::weak_ptr<engine::net::NetObject> weakNet = engine::net::RoomClient::Main().Find(net.Id());
        m_animator->onIntegerChanged = [weakNet](engine::Animator&, const std::string& name, int value) {
            auto n = weakNet.lock();
            if (n && name == "AnimState" && n->IsMine())
                engine::net::RoomClient::Main().Call(*n, "AnimState", engine::net::Target::Others, (int32_t)value);
        };
    }
    BindKindCalls(net);
    // An active copy is registered here; an inactive one follows in OnEnable.
    if (!own && object()->activeInHierarchy()) RegisterCopy();
}

// If the network object is not attached yet, nothing happens here and OnNetworkCreated does the
// registering.
void SummonCtrl::OnEnable() {
    auto n = net();
    if (NetworkPlayer::m_isMultiPlayer && n && !n->IsMine()) RegisterCopy();
}

// Gives another member's unit its bar, map tag and list entry. Both OnEnable and OnNetworkCreated
// can lead here, so the list is searched first to keep the unit from being entered twice.
void SummonCtrl::RegisterCopy() {
    auto& list = GlobalCtrl::m_listSummonCtrl;
    if (std::find(list.begin(), list.end(), this) != list.end()) return;
    InitComponent();
    if (m_navAgent) m_navAgent->avoidancePriority = 51;
    TakeHPBar(false);
    if (!m_miniMapTag)
        if (MiniMapTagCtrl* tag = MiniMapTagCtrl::GenOneSummon(false, m_transform)) m_miniMapTag = tag->object();
    // Until the first state arrives the copy's goal is where it stands; otherwise FollowNetwork
    // would draw it towards an old position.
    m_networkPos = m_transform->position();
    list.push_back(this);
}

// A copy destroyed by the room does not pass through Leave, so its bar and list entry are given up
// here.
void SummonCtrl::OnDestroy() {
    ReturnHPBar();
    GlobalCtrl::Unlist(GlobalCtrl::m_listSummonCtrl, this);
}
