#pragma once
// The behaviour under every monster kind: where a monster comes from (a pool per template in
// single-player play, a network object in a room), its set-up from its definition, the shared
// per-frame update (HP bar, timers, status effects, turning), targeting and movement, the
// damage it takes, its death and rewards, and the state stream its room copies follow.
// Waiting for other issues: warning decals (the skill cycle), black holes (hero skills: until
// they register a check, a remote pull is refused), title checks (story engine).
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/net/NetBehaviour.h"
#include "engine/core/Math.h"
#include "engine/resources/Templates.h"
#include "game/core/Enums.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/monsters/CMSkillState.h"

class Monster;
class PlayerUnit;
class PosInfo;
class HUD_Blood;
class SkillRangeCtrl;
namespace engine {
class Animator;
class AnimatorController;
class NavMeshAgent;
class Collider;
class Figure;
namespace net {
class NetObject;
class NetView;
class StateWriter;
class StateReader;
struct CallInfo;
}  // namespace net
}  // namespace engine

class CommonMonsterCtrl : public engine::net::NetBehaviour {
public:
    ZARN_BEHAVIOUR(CommonMonsterCtrl)
    CommonMonsterCtrl();
    ~CommonMonsterCtrl() override;

    // ---- template values ----
    std::string m_monsterID;  // a room copy's definition, as its owner names it
    engine::Transform* m_transformCircle = nullptr;  // hit-shape origin; the object's own when unset
    float m_radius = 1;
    float m_radiusCore = 0.5f;
    engine::Object* m_coreRenderer = nullptr;   // core markers, shown to archers
    engine::Object* m_coreRenderer2 = nullptr;

    // ---- found at set-up ----
    engine::Animator* m_animator = nullptr;
    engine::NavMeshAgent* m_navAgent = nullptr;
    engine::Transform* m_transform = nullptr;

    std::shared_ptr<Monster> m_monster;  // shared definition, never changed here
    double m_hp = 100;
    double m_hpLimit = 100;
    float m_attackVal = 0;
    bool m_isDying = false;
    std::unique_ptr<CMSkillState> m_skillState;
    float m_height = 0;
    float m_attackTime = 0;  // busy/recovery seconds
    bool m_isRotating = false;
    engine::Vector3 m_rotateVec;
    int m_specialType = 0;  // 0 ordinary, 1 called by another monster, 2 challenge monster
    float m_battleJugeDis = 10;  // aggro distance
    bool m_isMutant = false;
    float m_backstabTime = 0;
    int m_curAnimIndex = -1;  // -1 none, 0 idle, 1 move

    // ---- spawning and pools ----
    // A set-up monster, active, not placed and not in the live list (the caller places it
    // and appends it). A missing id or template spawns nothing: null, with a log line.
    static CommonMonsterCtrl* GetOne(const std::string& monsterID, bool attackSide, PlayerUnit* attackTarget);
    static CommonMonsterCtrl* GetOne(const std::shared_ptr<Monster>& monster, bool attackSide,
                                     PlayerUnit* attackTarget);
    // The monster owning a collider that a projectile or trap touched, or null.
    static CommonMonsterCtrl* GetOne(engine::Collider* collider);
    void Init(const std::shared_ptr<Monster>& monster);
    virtual void Recycle();
    void RecycleDurativeEffect();
    void RecycleSkillRange();
    void SetPosition(engine::Vector3 pos);
    void SetPosition(const PosInfo& info);
    // Whether a roll of 0..99 makes this definition a mutant: at most 15 (25 on Very Hard);
    // never a boss, a demon or a robber.
    static bool IsMutantRoll(const Monster& monster, int roll, GameDifficulty difficulty);
    // Room bodies for the kinds that have no template file, by their bare icon (the name a
    // room object is made from); run before a room's objects arrive.
    static void RegisterRoomBodies();
    // The attack clips of a kind whose body comes from its figure look, by icon: the JSON of
    // its attack states, which join the idle, move and die clips every body has. A kind
    // that registers none gets two swings on "AnimState" 3 to 5.
    static bool RegisterAttackClips(const std::string& iconID, std::string attackStatesJson);
    // Parked monsters per template name (tests and benchmarks read the counts).
    static size_t PoolCount(const std::string& iconID);
    // Forgets the pools and the collider cache (a test starting on an empty world).
    static void ResetStatics();

    // ---- update, targeting, movement ----
    // The per-frame gate alone; each kind runs the gate and then its own behaviour.
    void Update() override;
    bool CommonUpdate();
    bool IsDying();
    void StartRotate(engine::Vector3 vec);
    void PlayMoveAnimation();
    void PlayIdleAnimation();
    float GetMoveSpeed() const;
    void SetDestination(engine::Vector3 des);
    bool HasObstacle(engine::Vector3 pos);
    void AddArrowEvade(float factor);
    bool IsOwner() const;  // single-player play, or this member's copy runs the monster
    // The HP bar's fill colour for an HP share, poisoned or not.
    static engine::Color GetHPBarColor(float share, bool poisoned);

    // ---- damage and status effects ----
    void BeAttack(BattleAttribute battleAttribute, float attackVal, float poisonDamage, bool byPlayer, bool weaponRot,
                  bool dragonSlayer, bool isCritical, bool isWeaponDamage, float directDamage);
    void ReduceHP(double val, bool showHUD, bool byPlayer, bool isCritical);
    void ReduceHPRPC(float damage, bool showHUD, bool byPlayer, bool isCritical);
    float HitFactor(engine::Vector3 pos, engine::Vector3 vec, bool judgeRate, float judgeDis, bool isSuperArcher);
    float GetAttackVal(bool isShow);
    virtual float GetDefenceVal(bool weaponRot);
    float GetPoisonResist() const;
    void GenFollowEffect(const std::string& prefabName, float duration);
    void SufferDizzy(float duration);
    void SufferPush(float pushDis, engine::Vector3 vec);
    void SufferPoisonSwamp(float duration, float damage, float moveFactor);
    void SufferPoisonWeaken(float duration, float factor);
    void SufferFrozen(float duration);
    void SufferRot(float duration, float val);
    void SufferIce(float duration);
    void SufferBlackHole(float duration);
    void SufferBlackHole(engine::Vector3 pos);
    void SufferPoisonSkill(float leftTime, float damage);
    void SufferBackStab();
    void SufferTrap(float leftTime, float trapRate);
    void SufferPoisonDamage(float poisonDamage);
    void SufferAttributeDamage(BattleAttribute battleAttribute, float damage, bool isCritical);
    // The aim of a shooting kind, unit length (zero for a vector of no length); the remote
    // call "SetAttackVec" from the member running the monster, or a direct call.
    void SetAttackVec(engine::Vector3 vec);

    // Hero skills that make black holes answer whether `actor` owns a live one within reach
    // of `pos`; without one, a remote pull is refused.
    static std::function<bool(int actor, engine::Vector3 pos)> m_blackHoleCheck;

    // ---- state stream ----
    virtual void WriteState(engine::net::StateWriter& w);
    virtual void ReadState(engine::net::StateReader& r);
    // Binds the remote calls and the stream of a monster's network object; every copy, own
    // or not, is bound when the room's object factory has made it.
    static void BindNetwork(engine::Object& object, engine::net::NetObject& net);
    void OnNetworkCreated(engine::net::NetObject& net, bool own) override;

    // The attack states of a kind that writes its clips from its own numbers (JSON, as
    // RegisterAttackClips takes them), or empty.
    virtual std::string AttackClips() const { return {}; }
    // The clips of a body: those registered under `key`, else `kind`'s own attack clips
    // (registered under `key` the first time), else the default swings.
    static std::shared_ptr<const engine::AnimatorController> ClipsOf(const std::string& key,
                                                                     const CommonMonsterCtrl* kind);
    // What a kind needs of its template and this body lacks ("m_transformBase"), or empty;
    // such a body is refused when it is made.
    virtual std::string MissingTemplatePart() const { return {}; }

    // The look: a figure's tint for a mutant and the fade while dying.
    void RefreshLook();

    const CMSkillState& skillState() const { return *m_skillState; }
    HUD_Blood* hud() const { return m_hud.Get(); }
    float leftRotatingTime() const { return m_leftRotatingTime; }
    bool isEvading() const { return m_isEvading; }
    float dyingTime() const { return m_dyingTime; }
    bool killedByPlayer() const { return m_killedByPlayer; }
    float skillCD() const { return m_skillCD; }
    int updateInteval() const { return m_updateInteval; }
    float arrowEvade() const { return m_arrowEvade; }
    float evadeCD() const { return m_evadeCD; }
    int attackIndex() const { return m_attackIndex; }
    engine::Vector3 aim() const { return m_tmpVec; }
    SkillRangeCtrl* skillRange() const { return m_skillRangeCtrl; }
    engine::Object* miniMapTag() const { return m_miniMapTag; }
    // One more at every set-up: a pooled body taken again is a new monster, so a reference
    // kept from its earlier life can tell.
    uint32_t spawnSerial() const { return m_spawnSerial; }

protected:
    friend struct MonsterTestAccess;  // tests reach the kinds' operations

    EffectHandle m_durativeEffect;  // owned; a hold, as the effect may end and be reused first
    int m_attackIndex = 0;
    int m_updateInteval = 5;
    float m_skillCD = 10;
    float m_evadeCD = 0;
    float m_arrowEvade = 0;
    bool m_isEvading = false;
    float m_leftEvadingTime = 2;
    SkillRangeCtrl* m_skillRangeCtrl = nullptr;  // owned

    virtual void InitSpecial() {}
    // The points a kind's hits and effects start from: its template's, or made for a body
    // built from a figure look. Run at set-up and by a room copy, which never runs the set-up
    // but raises the same animation events.
    virtual void FindPoints() {}
    virtual bool ExecuteReborn() { return false; }
    void GenHitEffect(PlayerUnit* target);
    float GetAngle(engine::Vector3 targetPos) const;
    PlayerUnit* GetAttackTarget();
    void StartEvadeArrow(engine::Vector3 targetPosition, float evadeCD, float range);
    bool EvadingArrow();
    float GetCDFactor() const;
    // The per-frame gate every kind runs: true when its behaviour may run this frame.
    bool RunGate();
    void SetAnimState(int state);
    void SetAnimSpeed(float speed);
    float GetAnimSpeed() const;
    // One unit struck by this monster's hit: the hit sound first when asked, the hit effect
    // (unless told not to),
    // the unit's own damage rules, and a rebound above 1 back to this monster.
    void Strike(PlayerUnit* unit, float factor, bool arrowHitSound, bool hitEffect = true);
    // The red warning decal of a prepared skill, a circle or a fan turned to the monster's
    // forward. Only the copy that runs the monster shows one: in a room it is a network
    // object, so every player sees that one decal.
    void ShowSkillRange(bool fan, float radius, engine::Vector3 pos);
    // A kind's own remote calls (telegraphs, aims), bound on every copy of its network object.
    virtual void BindKindCalls(engine::net::NetObject& /*net*/) {}
    // Whether a call came from the member whose copy runs this monster; others are refused
    // with one log line per call name.
    bool FromOwner(const engine::net::CallInfo& info) const;
    // Sends a kind call to every copy, this one first, when in a room; false in single play,
    // where the caller runs the call itself.
    bool SendToAll(const char* method);
    bool SendToAll(const char* method, engine::Vector3 arg);
    bool SendToAll(const char* method, int arg);
    // Aims from the front edge of the body at `targetPos`, height kept, on every copy.
    void SendAim(engine::Vector3 targetPos);
    engine::Vector3 m_tmpVec;  // the aim every copy holds

    void OnEnable() override;
    void OnDestroy() override;

private:
    void InitComponent();
    void RegisterCopy();
    bool IsRegistered() const;  // in the live list
    // A room copy takes the definition its owner names in the state stream.
    void LearnDefinition(const std::string& id);
    // What a copy shows of its definition: ring, look, HP bar, level tint, minimap tag.
    void ShowDefinition();
    // A fresh minimap dot for the definition (none, with a log line, when it cannot be made).
    void TakeMiniMapTag();
    void Rotating(float dt);
    void ExecuteDeath();
    void StartDeath(bool byPlayer);
    void AddHUDDamage(const std::string& damageStr, int fontSize, bool isCritical);
    void ShowOnTargetPanel();
    void TakeHPBar();
    void TintLevelText();
    void ShowBossRing();  // violet for a mutant, else white
    void UpdateHPBar();
    void FollowNetwork(float dt);
    engine::net::NetView* netView() const;

    engine::Vector3 m_networkPos;
    engine::Quaternion m_networkRotation{0, 0, 0, 0};
    float m_leftRotatingTime = 0;
    float m_dyingTime = 5;
    bool m_killedByPlayer = true;
    bool m_isAttackSide = false;
    PlayerUnit* m_attackTarget = nullptr;
    double m_firstHitTime = -1;
    engine::Weak<HUD_Blood> m_hud;  // owned; a handle, as the HUD canvas may go first
    engine::Object* m_miniMapTag = nullptr;
    engine::Figure* m_figure = nullptr;
    std::string m_iconID;  // the pool this monster returns to
    uint32_t m_spawnSerial = 0;

    static std::unordered_map<engine::Collider*, CommonMonsterCtrl*> m_dicColliderToMonster;
    static std::unordered_map<std::string, std::vector<CommonMonsterCtrl*>> m_dicListMonsterCtrl;
};
