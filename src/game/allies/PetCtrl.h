#pragma once
// The pet dragon: follows the hero over the navigation mesh on paths of its own (it has no
// agent), keeps its distance from the nearest monster within 5 units and shoots it with a
// magic bullet of its element that counts as the hero's own. It cannot be hit. One body is
// kept per element in single play; a room spawns none.
#include <map>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/nav/NavMesh.h"
#include "game/core/Enums.h"

class CommonMonsterCtrl;

class PetCtrl : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(PetCtrl)

    static constexpr float kJudgeDis = 5;        // how far a monster may be to be a target
    static constexpr float kCatchUpSqr = 10;     // farther from the hero than this: run back
    static constexpr float kFollowSqr = 4;       // a standing hero is followed from this far
    static constexpr float kBackOffDis = 1.5f;   // a monster nearer than this: back off to the hero
    static constexpr float kChaseDis = 4.5f;     // a monster this far or farther: close in
    static constexpr float kCoolDown = 2;        // seconds after a shot's end
    static constexpr float kRepathWait = 1;      // seconds between searches for an unreachable hero

    engine::Animator* m_animator = nullptr;
    engine::Transform* m_transform = nullptr;
    float m_attackTime = 0;
    bool m_isRotating = false;
    engine::Vector3 m_rotateVec;
    float m_leftRotatingTime = 0;
    std::vector<engine::Vector3> m_listMovePos;
    float m_moveSpeed = 0;
    engine::NavMeshPath m_navPath;
    int m_curAnimIndex = -1;
    static std::map<int, PetCtrl*> m_dicPetCtrl;
    static int m_killNum;  // monsters the pet's shots finished in this run of the program

    static void CountKill() { ++m_killNum; }

    // The kept dragon of the element (made on first use), or a room object in a room.
    static PetCtrl* GetOne(BattleAttribute battleAttribute);
    // "DragonWater" ... "DragonDark"; "DragonPhysic" for Physic and any other value.
    static const char* TemplateName(BattleAttribute battleAttribute);
    static void RecycleAll();
    void Recycle();
    // On the navigation mesh near `pos` (within 10 units), with no path left.
    void SetPosition(engine::Vector3 pos);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Animation events of the attack.
    void ExecuteAttack();
    void EndAttack();

    // The nearest live monster by dx² + (4·dy)² + dz² below judgeDis²; earlier wins a tie.
    CommonMonsterCtrl* GetAttackTarget(float judgeDis) const;
    // Degrees between the pet's facing and the flat direction to `targetPos`.
    float GetAngle(engine::Vector3 targetPos) const;

    static void ResetStatics();

private:
    void InitComponent();
    void UpdateMoving();
    void Rotating();
    bool UpdateFollowPlayer();
    void UpdateBehaviour();
    bool FollowingPlayer();
    void SetDestination(engine::Vector3 des);
    bool SetNavDestination(engine::Vector3 des);
    void StartRotate(engine::Vector3 vec);
    void StartAttack();
    void PlayIdleAnimation();
    void PlayMoveAnimation();
    float m_repathWait = 0;  // while above 0 an unreachable destination is not searched again
};
