#pragma once
// The behaviour on the hero's body and the base of the six career controllers: the body's
// pool, placement and facing, auto aim and target picking, the locomotion states, the
// per-frame common update, and the hero's presence in a co-op room (the room's hero list,
// the state stream, the remote calls and a member leaving).
// Its hits, damage, healing, death and revival and the twelve common skills are in
// PlayerCtrlLife.cpp and PlayerCtrlSkills.cpp; the careers derive from it (careers/).
#include <functional>
#include <map>
#include <string>

#include "engine/core/Math.h"
#include "engine/net/NetBehaviour.h"
#include "engine/resources/Templates.h"
#include "game/core/Enums.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/PlayerUnit.h"

namespace engine {
class Animator;
class NavMeshAgent;
class Trail;
class Decal;
class Figure;
namespace net {
class StateWriter;
class StateReader;
struct Member;
}  // namespace net
}  // namespace engine
class CommonMonsterCtrl;
class InstantEffectCtrl;
class PosInfo;
class Skill;

class PlayerCtrl : public engine::net::NetBehaviour, public PlayerUnit {
public:
    // ---- set in the body's template ----
    engine::Object* m_weapon = nullptr;  // weapon in the hand, where the body has one
    engine::Trail* m_weaponTrail = nullptr;
    engine::Object* m_weapon2 = nullptr;
    engine::Trail* m_weaponTrail2 = nullptr;
    engine::Object* m_circleRender = nullptr;           // the ground circle (a decal)
    engine::Transform* m_transformArrowBase = nullptr;  // pivot of the aim arrow: its forward is the aim
    engine::Decal* m_arrowProjector = nullptr;          // the arrow on the ground
    PlayerCareer m_career = PlayerCareer::Warrior;

    // ---- looked up by InitComponent ----
    engine::Animator* m_animator = nullptr;
    engine::NavMeshAgent* m_navAgent = nullptr;
    engine::Transform* m_transform = nullptr;

    int m_attackState = 0;   // 1 while an attack or skill animation runs
    NetworkPlayer m_network;  // the values the hero's co-op copies need
    int m_curAnimIndex = -1;  // -1 none, 0 idle, 1 walk, 2 run, 3 battle idle
    std::shared_ptr<Skill> m_executeSkill;
    int m_executeSkillLevel = 0;
    float m_resetAttackTime = 0;  // attack cool-down, seconds
    engine::Weak<InstantEffectCtrl> m_effectInvisible;  // the invisibility effect while it plays
    float m_tmpDyingTime = 0;
    engine::Vector3 m_networkPos;  // last position received in the stream
    float m_dyingTime = 0;

    static bool m_isAutoAim;         // auto-aim mode
    static bool m_isAttackPressing;  // the attack area, a trigger or an attack key is held
    static int m_fellowBehavior;     // 0 follow me, 1 seek enemies, 2 hold position
    // The kept single-player body of each career.
    static std::map<PlayerCareer, PlayerCtrl*> m_dicPlayerCtrl;

    // ---- pool ----
    // The body for a career ("Warrior" for any value but 20-60); in a room a new network
    // object owned by this client. Null when the body cannot be made.
    static PlayerCtrl* GetOne(PlayerCareer career);
    static const char* GetCareerName(PlayerCareer career);
    void InitComponent();
    static void RecycleAll();
    // Deactivates the hero and parks it at (0, -600, 0).
    void Recycle();

    // ---- placement ----
    // Also the remote call "SetPosition", which only the owner of the body may send.
    void SetPosition(engine::Vector3 pos, bool updateCamera);
    // Place arrival: a helper in a room stands a unit to the side by its place in the room.
    void SetPosition(const PosInfo& info);
    // Also the remote call "SetForward". A zero vector leaves the facing as it is.
    void SetForward(engine::Vector3 vec);

    // ---- aim and targets ----
    void AutoAim(bool hasError, float minSqrtDis, bool ignoreObstacle);
    engine::Vector3 GetAutoAimVec(bool ignoreObstacle);
    CommonMonsterCtrl* GetClosestMonster(float dis);
    bool HasObstacle(engine::Vector3 pos);
    void UpdateArrow();
    BattleAttribute GetBattleAttribute();
    // The nearest living monster strictly below the squared distance `bound` (obstacles
    // tested unless ignored); the first found keeps a tie. Null when none.
    CommonMonsterCtrl* FindNearestMonster(float bound, bool ignoreObstacle);

    // ---- effects and texts ----
    void GenEffect(const std::string& prefabName, engine::Vector3 pos);
    void GenHitEffect(engine::Vector3 monsterPos, float radius);
    void AddHUDDamage(const std::string& damageStr, int fontSize);
    void PlayMoveSound(int type);

    // ---- animation ----
    virtual void PlayWalkAnimation();
    virtual void PlayRunAnimation();
    virtual void PlayIdleAnimation();
    virtual void PlayBattleIdleAnimation();
    virtual void StartAttack() {}
    virtual void ExecuteSkill();
    virtual void ExecuteSkill(std::shared_ptr<Skill> skill);
    virtual void ExecutePotion();
    void StartSkill(int animVal);
    void AutoAttack();
    // The hero's HP reached 0: a revive stone revives on the spot; in a room the hero goes
    // home alone with 100 HP; otherwise the 4 s death animation runs.
    virtual void StartDeath();
    // The death animation ran out: a life is lost, buffs end, the goddess revives.
    void ExecuteDeath();
    // Ends invisibility (an attack, a skill animation or a storm hit).
    void LostInvisible();

    // ---- life (PlayerCtrlLife.cpp) ----
    // Remote call "BeAttackRPC": a projectile of another member hit this hero.
    void BeAttackRPC(BattleAttribute battleAttribute, float attackVal, float poisonDamage);
    // The rebound a copy of another member's hero gives, from its stream.
    float GetRebound() const;
    bool IsRebound() const;
    // Remote call "ReduceHPRPC".
    void ReduceHPRPC(float damage, bool showHUD);
    // Healing from an ally (also the remote call "AddHP"); on the owner only, up to the limit.
    void AddHP(float val);
    // The poison swamp's hold (also the remote call); on the owner only.
    void SufferPoisonSwamp(float duration, float damage, float moveFactor);
    // The Mage's wall (also the remote call, run on every copy).
    void GenMagicWall(float factor, float scale, float duration, engine::Vector3 pos, engine::Vector3 forward);
    // An effect on the hero's body for `duration` s, listed with the live effects.
    InstantEffectCtrl* AttachEffect(const std::string& prefabName, float duration);
    // Uniform integer in [0, 100) for the dodge rolls; tests script it.
    static std::function<int()> m_rollPercent;

    // ---- per frame ----
    void CommonUpdate();

    // ---- room ----
    void InitNetworkData();
    void UpdateNetworkData();
    void WriteState(engine::net::StateWriter& w);
    void ReadState(engine::net::StateReader& r);
    // A member left the room: runs once per client, whichever heroes exist (see the .cpp).
    static void OnPlayerLeftRoom(const engine::net::Member& member, bool wasMaster);
    // The room game ends for this member alone (its host left, the server or the room was
    // lost): every screen closes, the connection ends, the hero goes home in single play
    // with the tip that the connection was lost. Once per room session.
    static void EndRoomGame();
    // Starts the one listener for members leaving the room (idempotent). A room game's
    // load calls it, so a host leaving while this member still loads is heard too.
    static void ListenForMembersLeaving();
    // A room game starts loading: its host leaving is handled once more.
    static void BeginRoomSession();

    // ---- PlayerUnit ----
    float GetRadius() override { return 0.38f; }
    engine::Transform* GetTransform() override { return &transform(); }
    float BeAttack(BattleAttribute battleAttribute, float attackVal, float poisonDamage) override;
    void ReduceHP(double damage, bool showHUD) override;
    void OnNetworkCreated(engine::net::NetObject& net, bool own) override;
    void Update() override { CommonUpdate(); }
    void OnDestroy() override;

    void SetArrowProjector(bool on);

    ZARN_BEHAVIOUR(PlayerCtrl)

private:
    void SetAnim(int state);
    void TrailsOff();
};
