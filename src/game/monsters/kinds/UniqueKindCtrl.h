#pragma once
// The steps the special monster kinds share (second phases, sons, the jumper, bomb rings,
// bomb volleys, two-skill casters): the think prelude of their cycles, the strike of one
// unit, the skill cool-down draw, effects at the body, and the kind calls every copy of a
// room monster answers from the member running it only.
#include <initializer_list>
#include <span>
#include <string>

#include "engine/net/NetObject.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/PlayerUnit.h"
#include "game/core/SoundManager.h"
#include "game/monsters/CommonMonsterCtrl.h"

// One attack clip of a kind's body, for CommonMonsterCtrl::RegisterAttackClips: its
// "AnimState", length and the events it raises at their times.
std::string AttackClip(const char* name, int state, float length,
                       std::initializer_list<std::pair<float, const char*>> events);

// A son slot: the monster a caller brought into the fight, in the life it was called for.
struct SonSlot {
    engine::Weak<CommonMonsterCtrl> son;
    uint32_t serial = 0;
    // The son while it lives that life (dying included); null once it was destroyed,
    // returned to its pool, or taken again from the pool by another spawn.
    CommonMonsterCtrl* Living() const;
};

class UniqueKindCtrl : public CommonMonsterCtrl {
protected:
    // Aggro relax toward `floor` by `decay` per second, then the think gate: true on the
    // frames this monster decides on.
    bool ThinkGate(float floor, float decay);
    // The target, or null after playing idle.
    PlayerUnit* TargetOrIdle();
    void TickSkillCD();
    // The arrow sidestep when due (threat reached, cool-down over); true when it started.
    bool EvadeIfThreatened(engine::Vector3 targetPos, float threat, float evadeCD, float evadeDis);
    void Stop();
    // Stops and turns when the target lies more than `angle` degrees off; false then.
    bool StopAndFace(engine::Vector3 targetPos, float angle);
    // Distance to the target less its radius, as melee, breath and skill kinds measure.
    float Reach(PlayerUnit* target) const;
    // An attack animation: busy 6 s, `m_attackIndex` = index, "AnimState" = state.
    void StartAnim(int state, int index);
    // The end event's recovery: `hard` on Hard and Very Hard, else `normal`; back to idle.
    void Recover(float normal, float hard);
    // Skill cool-down by difficulty: a whole number from the base to the base + 4 seconds,
    // times the cool-down factor.
    float DrawSkillCD(int belowNormal, int normal, int hardAndAbove) const;
    static bool IsHard();

    // A unit struck without the hit effect (a nova or a blast that shows its own).
    void StrikeQuiet(PlayerUnit* unit, float factor);
    template <class Inside>
    void StrikeUnits(Inside&& inside, float factor, bool arrowHitSound, bool hitEffect = true) {
        // By index: a unit's hit handling may refill the shared list.
        const std::vector<PlayerUnit*>& units = GlobalCtrl::GetListPlayerUnit();
        for (size_t i = 0; i < units.size(); ++i) {
            PlayerUnit* u = units[i];
            if (!u || !inside(u)) continue;
            if (hitEffect) Strike(u, factor, arrowHitSound);
            else StrikeQuiet(u, factor);
        }
    }
    bool InLine(PlayerUnit* u, engine::Vector3 origin, engine::Vector3 dir, float length, float width) const;
    bool InFan(PlayerUnit* u, engine::Vector3 origin, engine::Vector3 dir, float angle, float radius) const;
    // Closer than `radius` to `centre` in 3D; the unit's own radius does not count.
    static bool InCircle(PlayerUnit* u, engine::Vector3 centre, float radius);
    static engine::Vector3 Unit(engine::Vector3 v);  // zero when shorter than 0.00001

    engine::Vector3 Pos() const { return m_transform->position(); }
    engine::Vector3 Forward() const { return m_transform->forward(); }
    engine::Vector3 Right() const { return m_transform->right(); }
    engine::Vector3 CirclePos() const { return m_transformCircle->position(); }
    // Effects with their own length, at a world position (facing `dir` when given).
    static void Effect(const std::string& name, engine::Vector3 pos);
    static void EffectFacing(const std::string& name, engine::Vector3 pos, engine::Vector3 dir);
    static void Sound(SoundType type, engine::Vector3 at);
    // A child transform the kind's template names, made at `localPos` when the template
    // has none (bodies built from a figure look carry no such points).
    engine::Transform* Point(const char* name, engine::Vector3 localPos);

    // The telegraph effect at the body, raised by `height`.
    void Telegraph(const char* effect, float height) const;

    // One call of a son-calling kind: slot `genIndex` gets a new son of `ids[genIndex]`
    // beside the caller (offset sideways by `sides[genIndex]` along its right) and the
    // skill cool-down 20 s, or, when that slot's son lives, the son is provoked again and
    // the cool-down is 5 s; the arrival effect goes to every copy by `arrivalCall`. Sons
    // pay nothing and join the live list. A son id the tables lack gives the tip, no son.
    void CallSon(std::span<SonSlot> slots, int& genIndex, std::span<const char* const> ids,
                 std::span<const float> sides, const char* arrivalCall, void (*arrive)(UniqueKindCtrl&, engine::Vector3));
    static bool AnySlotFree(std::span<const SonSlot> slots);

    // One moving bomb of a volley, launched by the copy running the monster: damage twice
    // the attack (its own critical roll), blast radius 3. False when the bomb's template is
    // missing (the tip is shown): the volley ends there.
    bool LaunchBomb(const char* prefabName, engine::Vector3 start, engine::Vector3 dir, float speed, float life);

    // Binds `method` with the argument types of `fn` (after the call info); the call runs
    // only when it comes from the member running the monster (told apart by argument
    // types: one name may carry several signatures).
    template <class Self, class... A>
    void BindFromRunner(engine::net::NetObject& net, const char* method, void (Self::*fn)(A...)) {
        engine::Weak<Self> self(static_cast<Self*>(this));
        net.Bind(method, [self, fn](const engine::net::CallInfo& i, A... args) {
            Self* s = self.Get();
            if (s && s->FromOwner(i)) (s->*fn)(args...);
        });
    }
};
