#pragma once
// The behaviour under every summon and fellow: where a unit comes from (one kept object per
// template and type in single-player play, a network object in a room), its set-up by type
// (the Warrior's clones, the monkey avatar, the Summoner's summons, fellows), the shared
// per-frame upkeep (HP bar, lifetime, regeneration, turning, poison swamp, following the
// hero), target choice and movement, the damage it takes, a fellow's retreat, death, and
// the state stream and remote calls of its room copies. The kinds (SummonKinds.h) add only
// their own attacks.
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/net/NetBehaviour.h"
#include "game/content/NPCInfo.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/PlayerUnit.h"

class CommonMonsterCtrl;
class HUD_Summon;
class NPC;
namespace engine {
class Animator;
class Collider;
class Figure;
class NavMeshAgent;
namespace net {
class StateReader;
class StateWriter;
struct CallInfo;
}  // namespace net
}  // namespace engine

// What a unit is, by who made it (`SummonCtrl::m_type`).
struct SummonType {
    static constexpr int Clone = 0;   // the Warrior's clones of the hero
    static constexpr int Avatar = 1;  // the monkey avatar of a common skill
    static constexpr int Summon = 2;  // the Summoner's own summons
    static constexpr int Fellow = 3;  // NPCs of the player's team
};

// A poison swamp's hold on a unit.
class SMSkillState {
public:
    float m_swampPoisonDamage = 0;  // per second
    float m_swampMoveFactor = 0;
    float m_swampLeftTime = 0;  // seconds
    void Clear() { *this = SMSkillState{}; }
};

class SummonCtrl : public engine::net::NetBehaviour, public PlayerUnit {
public:
    float m_radius = 0.5f;
    engine::Animator* m_animator = nullptr;
    engine::NavMeshAgent* m_navAgent = nullptr;
    engine::Transform* m_transform = nullptr;
    NPCInfo m_info;  // the unit's own stat block
    BattleAttribute m_battleAttribute = BattleAttribute::Physic;
    double m_hp = 100;  // below 0 the unit is no target for monsters
    SMSkillState m_skillState;
    float m_height = 1.8f;
    engine::Figure* m_figure = nullptr;  // drawn body: the HP bar sits over its head
    float m_attackTime = 0;  // seconds the kind's behaviour waits (an attack and its recovery)
    bool m_isRotating = false;
    engine::Vector3 m_rotateVec;
    int m_type = SummonType::Clone;
    std::string m_summonID;  // a summon id (summons), an NPC id (avatar, fellows), empty for clones
    float m_attackShare = 0;  // the half of a Summoner's summon's attack held outside m_info
    float m_skillCD = 30;  // seconds until a kind's special attack
    float m_leftRotatingTime = 0;
    int m_attackIndex = 0;
    int m_curAnimIndex = -1;  // -1 none or attacking, 0 idle, 1 move
    float m_duration = -1;  // seconds; 0 or less: no time limit
    float m_leftTime = -1;
    float m_escapeRate = 0.6f;  // a fellow retreats below this share of its HP limit
    bool m_isWarrior = false;   // a fellow of the Warrior career
    float m_rate = 1;           // stat multiplier of clones and the avatar
    engine::Vector3 m_networkPos;
    engine::Quaternion m_networkRotation{0, 0, 0, 0};

    // Kept units of single-player play by template name and type: a fellow whose icon
    // happens to equal a maker's template name never shares that maker's unit.
    static std::map<std::pair<std::string, int>, engine::Weak<SummonCtrl>> m_dicSummonCtrl;
    static std::unordered_map<engine::Collider*, engine::Weak<SummonCtrl>> m_dicColliderToSummon;
    // Monsters the kinds' own hits have finished on this client (play scripts read it).
    static int m_killNum;

    // Takes the fellow's retreat over when set (tests); otherwise the retreat-line screen
    // says it.
    static std::function<void(const NPC& npc)> m_openEscapeUI;
    // The retreat line a fellow says, in the current language (the looks tool shows it).
    static std::string EscapeLine();

    // ---- creation and pooling ----
    // A set-up unit made from "SummonPrefab/" + name, not listed (the caller lists it).
    // Null, with a centre tip, when the template or its content row does not exist.
    static SummonCtrl* GetOne(const std::string& name, int type, const std::string& summonID, float duration,
                              float rate);
    // The unit owning a collider, or null.
    static SummonCtrl* GetOne(engine::Collider* collider);
    // Whether GetOne can make a unit of this template and content id (tables and templates
    // both present); `why` says what is missing.
    static bool CanMake(const std::string& name, int type, const std::string& summonID, std::string* why = nullptr);
    // Parked as it is; a room unit is destroyed on every copy. The caller unlists it.
    void Recycle();
    void InitComponent();
    void Init();
    // The content checks the tables' loading runs: every fellow NPC's template and every
    // summon row the Summoner's skills name. One log line per problem; returns the count.
    static int CheckContent();
    static void ResetStatics();

    // ---- placement and movement ----
    void SetPosition(engine::Vector3 pos);
    void SetPosition(engine::Vector3 pos, engine::Vector3 forward);
    void SetDestination(engine::Vector3 des);
    float GetMoveSpeed() const;
    void PlayMoveAnimation();
    void PlayIdleAnimation();
    float GetAngle(engine::Vector3 targetPos) const;
    void StartRotate(engine::Vector3 vec);
    void Rotating();
    CommonMonsterCtrl* GetAttackTarget(float judgeDis);
    bool FollowingPlayer();
    bool UpdateFollowPlayer();

    // ---- stats ----
    float GetAttackVal(bool isShow);
    float GetDefenceVal();
    float GetHPRecovery();
    double GetHPLimit() const { return m_info.m_hpLimit; }

    // ---- damage and healing ----
    float BeAttack(BattleAttribute battleAttribute, float attackVal, float poisonDamage) override;
    void ReduceHP(double damage, bool showHUD) override;
    void AddHP(float val);
    void SufferPoisonSwamp(float duration, float damage, float moveFactor);
    void SufferPoisonDamage(float poisonDamage);
    void AddHUDDamage(const std::string& damageStr, int fontSize);
    void GenHitEffect(engine::Vector3 monsterPos, float radius);
    // The unit dies at once (the Summoner's sacrifice and devour): the death effect plays,
    // it leaves the live list and is recycled.
    void Kill();
    // Room calls from everyone but this copy's own client: what projectiles, bombs and
    // Mages send (single-player play calls the operations directly).
    void BeAttackRPC(BattleAttribute battleAttribute, float attackVal, float poisonDamage);
    void ReduceHPRPC(float damage, bool showHUD);

    // ---- per frame ----
    // Whether the kind may run its behaviour this frame.
    bool CommonUpdate();
    void Update() override;
    // The kind's own fighting, run only when CommonUpdate allows it.
    virtual void UpdateBehaviour() {}

    // ---- room ----
    void WriteState(engine::net::StateWriter& w);
    void ReadState(engine::net::StateReader& r);
    void OnNetworkCreated(engine::net::NetObject& net, bool own) override;
    // Whether this client runs the unit (single-player play, or its own room copy).
    bool IsOwner() const;

    float GetRadius() override { return m_radius; }
    engine::Transform* GetTransform() override { return &transform(); }
    HUD_Summon* hud() const { return m_hud.Get(); }

    const char* ClassName() const override { return "SummonCtrl"; }

protected:
    friend struct SummonTestAccess;  // tests reach the upkeep steps
    void OnEnable() override;
    void OnDestroy() override;
    // Sets "AnimState" (room copies follow the owner's).
    void SetAnimState(int state);
    // The kind's own remote calls, bound on every copy.
    virtual void BindKindCalls(engine::net::NetObject& /*net*/) {}
    // Whether a call came from this unit's owner; others are refused with one log line.
    bool FromOwnerLogged(const engine::net::CallInfo& info) const;

private:
    void TakeHPBar(bool showTime);
    void ReturnHPBar();
    void UpdateHPBar();
    void FollowNetwork(float dt);
    void RegisterCopy();
    void Leave(const char* effect);  // an effect at the middle of the body, recycle, unlist
    void InitStats();

    engine::Weak<HUD_Summon> m_hud;
    engine::Object* m_miniMapTag = nullptr;
};
