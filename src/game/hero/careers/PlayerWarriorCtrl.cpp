/*
 * Runs the Warrior's blows, berserk, sword storm and skills where this hero has local authority,
 * and plays the effects sent to its copies. SK1014 and SK1016 act at the press and store their
 * time and strength in Player::m_skillState; ExecuteAttack then reads the berserk values for each
 * monster and Update the storm's. The other four ids go to melee::Press and do their work when the
 * animation event calls ExecuteSkill without arguments. The clones are entered in
 * GlobalCtrl::m_listSummonCtrl, which other careers' summons share.
 */
#include "game/hero/careers/PlayerWarriorCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimEvents.h"
#include "engine/core/Time.h"
#include "engine/net/NetObject.h"
#include "game/allies/SummonCtrl.h"
#include "game/content/Monster.h"
#include "game/content/Skill.h"
#include "game/core/CameraCtrl.h"
#include "game/core/SoundManager.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/hero/careers/MeleeCareer.h"
#include "game/player/Player.h"
#include "game/skills/BlackHoleCtrl.h"

using engine::Vector3;
using engine::net::CallInfo;

ZARN_REGISTER_BEHAVIOUR(PlayerWarriorCtrl);
ZARN_ANIM_EVENT(PlayerWarriorCtrl, ExecuteAttack);
ZARN_ANIM_EVENT(PlayerWarriorCtrl, EndAttack);
static const bool kSkillEvent = [] {
    void (PlayerWarriorCtrl::*event)() = &PlayerWarriorCtrl::ExecuteSkill;
    engine::AnimEvents::Register<PlayerWarriorCtrl>("ExecuteSkill", event);
    return true;
}();

namespace {
bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void PlayerWarriorCtrl::Update() {
    CommonUpdate();
    if (!HasLocalAuthority()) return;
    SkillState& s = Player::m_skillState;
    if (s.m_swordStormTime <= 0) return;
    // A rate per second cut to this frame: 100 at 0.02 s takes 2 HP from a monster the storm
    // reaches.
    const float damage = s.m_swordStormDamage * engine::Time::deltaTime;
    melee::StormFrame(*this, [damage](CommonMonsterCtrl* m) { melee::ReduceHP(m, damage, false, false); });
}

void PlayerWarriorCtrl::StartAttack() { melee::StartAttack(*this, "Attack"); }

void PlayerWarriorCtrl::ExecuteAttack(int index) {
    if (!HasLocalAuthority()) return;
    SoundManager::Play3D(SoundType::AttackWarrior, transform().position(), 1);
    const SkillState& s = Player::m_skillState;
    const float dis = Player::GetAttackDis(), poison = Player::GetPoisonDamage(true);
    int hits = 0;
    melee::ForEachLiving([&](CommonMonsterCtrl* m) {
        // Decided for each monster: in one swing a monster at 30% HP or less gets the berserk
        // factor while a healthier one beside it does not.
        bool berserk = s.m_berserkerTime > 0 && m->m_hp <= m->m_hpLimit * 0.3;
        float k;
        if (index == 3) {
            if (!melee::InLine(*this, m, dis, 0.2f)) return;
            // The thrust is narrow but strong. With a berserk factor of 1.5 it rises from 3 to 4.5
            // by hand and from 2 to 3 with auto-aim, while the swing only goes from 1 to 1.5.
            k = m_isAutoAim ? 2.0f : 3.0f;
            if (berserk) k *= s.m_berserkerFactor;
        } else {
            if (!melee::InFan(*this, m, 90, dis)) return;
            k = berserk ? s.m_berserkerFactor : 1.0f;
        }
        melee::MeleeHit(*this, m, k, 0, poison, true);
        ++hits;
    });
    // Counts blows that landed, not monsters: a swing through five adds 1, a miss adds nothing.
    if (hits > 0) Player::m_skillState.m_berserkerAtkNum += 1;
    melee::AfterBlow(*this, hits);
}

void PlayerWarriorCtrl::EndAttack() { melee::EndAttack(*this); }

void PlayerWarriorCtrl::ExecuteSkill(std::shared_ptr<Skill> skill) {
    float a, b, c;
    if (!melee::TakePress(*this, skill, a, b, c)) return;
    const std::string& id = skill->m_id;
    SkillState& s = Player::m_skillState;
    if (id == "SK1005") melee::Press(*this, skill, 7);
    else if (id == "SK1006" || id == "SK1027") melee::Press(*this, skill, 6);
    else if (id == "SK1010") melee::Press(*this, skill, 8);
    else if (id == "SK1014") {
        melee::Spend(skill);
        melee::Aura(*this, "AuraRingFire", a);
        s.m_berserkerTime = a;
        s.m_berserkerFactor = b;
        // Blows landed before this press must not count towards the new berserk, so the counter
        // starts again from 0.
        s.m_berserkerAtkNum = 0;
        s.m_berserkerAtkAdd = c;
        SoundManager::Play3D(SoundType::SkillEnhance, transform().position(), 1);
    } else if (id == "SK1016") {
        melee::Spend(skill);
        melee::OnHero(*this, "SwordStormEffect", &PlayerWarriorCtrl::SwordStormEffect, a);
        s.m_swordStormTime = a;
        // b 30, will 200 and c 0.5 make 130 per second, which Update spreads over the frames.
        s.m_swordStormDamage = b + Player::GetWill(true) * c;
        SoundManager::Play3D(SoundType::SkillEnhance, transform().position(), 1);
    }
}

void PlayerWarriorCtrl::ExecuteSkill() {
    float a, b, c;
    // The same four ids the press handler passes to melee::Press; the two lists must stay in step.
    std::shared_ptr<Skill> skill = melee::TakeEvent(*this, {"SK1005", "SK1006", "SK1027", "SK1010"}, a, b, c);
    if (!skill) return;
    const std::string& id = skill->m_id;
    // Taken once at the start, so the charge can still show an effect at the place he left.
    const Vector3 me = transform().position(), fwd = transform().forward();
    if (id == "SK1005") {
        // Position and facing travel with the call, so the copies show the sword where it was
        // cast, not where they have the hero at that moment.
        melee::OnHero(*this, "HeavenSwordEffect", &PlayerWarriorCtrl::HeavenSwordEffect, me, fwd);
        bool crit = false;
        // One roll for the whole line: a 100 and a roll of 400 give 900, and 2700 against the
        // undead.
        const float d = a + 2 * melee::RollAttack(crit);
        melee::ForEachLiving([&](CommonMonsterCtrl* m) {
            if (!melee::InLine(*this, m, 15, 1)) return;
            // A monster without its data record counts as not undead.
            bool undead = m->m_monster && m->m_monster->m_type == MonsterType::Undead;
            melee::SkillDamage(*this, m, undead ? 3 * d : d, crit);
            if (!m->m_isDying) melee::OnMonster(m, "SufferDizzy", &CommonMonsterCtrl::SufferDizzy, b);
        });
    } else if (id == "SK1006") {
        if (NetworkPlayer::m_isMultiPlayer) {
            // Only this player's own clones go; another Warrior's stay with their owner.
            auto& list = GlobalCtrl::m_listSummonCtrl;
            // Walks backwards because erase shifts the later entries down; those still to come
            // keep their index. The test before the decrement ends the loop at 0 without the
            // unsigned index wrapping.
            for (size_t i = list.size(); i-- > 0;) {
                SummonCtrl* u = list[i];
                // Type 0 is what the clones are asked for below; the Summoner's units use 2 and
                // are passed over.
                if (!u || u->m_type != 0 || !u->HasLocalAuthority()) continue;
                u->Recycle();
                list.erase(list.begin() + (long)i);
            }
        }
        // Two clones, one at each hand, facing his way.
        const Vector3 right = transform().right();
        const char* bodies[2] = {"PlayerWarrior1", "PlayerWarrior2"};
        for (int i = 0; i < 2; ++i) {
            // b is a percentage, so 50 is passed as 0.5.
            SummonCtrl* clone = SummonCtrl::GetOne(bodies[i], 0, "", a, b * 0.01f);
            if (!clone) continue;
            clone->SetPosition(me + right * (i == 0 ? 1.2f : -1.2f), fwd);
            melee::HeroEffect(*this, "Transfer", clone->transform().position());
            auto& list = GlobalCtrl::m_listSummonCtrl;
            // The unit may be listed already; this keeps it to one entry.
            if (std::find(list.begin(), list.end(), clone) == list.end()) list.push_back(clone);
        }
        SoundManager::Play3D(SoundType::Skill1, me, 1);
    } else if (id == "SK1027") {
        const Vector3 point = me + fwd * 4 + Vector3{0, 1, 0};
        BlackHoleCtrl::GenOne(a, b, point);
        SoundManager::Play3D(SoundType::Skill1, point, 1);
    } else if (id == "SK1010") {
        // a is the length of the charge, b the flat damage and c the factor on the roll: b 50, a
        // roll of 200 and c 1.5 give 350.
        const Vector3 end = me + fwd * a;
        bool crit = false;
        const float d = b + melee::RollAttack(crit) * c;
        int hits = 0;
        melee::ForEachLiving([&](CommonMonsterCtrl* m) {
            // Reaches one further than the charge itself: with a 6, a monster at 7 ahead is still
            // struck.
            if (!melee::InLine(*this, m, a + 1, 1.5f)) return;
            // The critical look only in a room, as the charge was designed; the damage is the same.
            melee::SkillDamage(*this, m, d, NetworkPlayer::m_isMultiPlayer && crit);
            ++hits;
        });
        melee::AfterBlow(*this, hits);
        melee::HeroEffect(*this, "Transfer", me);
        melee::HeroEffect(*this, "Transfer", end);
        // Moving comes last because the line test above starts from the hero; moved first, he
        // would strike what lies beyond the end point.
        melee::MoveHero(*this, end);
    }
}

void PlayerWarriorCtrl::HeavenSwordEffect(Vector3 pos, Vector3 forward) {
    CameraCtrl::Shake(0.5f, 0);
    InstantEffectCtrl::GenOne("HeavenSword", pos, forward, -1);
    SoundManager::Play3D(SoundType::FireExplosion, pos, 1);
}

void PlayerWarriorCtrl::SwordStormEffect(float duration) { melee::Aura(*this, "StormDome", duration); }

void PlayerWarriorCtrl::OnNetworkCreated(engine::net::NetObject& net, bool own) {
    PlayerCtrl::OnNetworkCreated(net, own);
    // Both vectors come with the call, and one bad coordinate in either is enough to drop it.
    net.Bind("HeavenSwordEffect", [this](const CallInfo& info, Vector3 pos, Vector3 forward) {
        if (melee::EffectCallOk(*this, info, "HeavenSwordEffect", Finite(pos) && Finite(forward)))
            HeavenSwordEffect(pos, forward);
    });
    net.Bind("SwordStormEffect", [this](const CallInfo& info, float duration) {
        if (melee::EffectCallOk(*this, info, "SwordStormEffect", std::isfinite(duration))) SwordStormEffect(duration);
    });
}
