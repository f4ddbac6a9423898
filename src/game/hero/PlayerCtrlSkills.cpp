// The twelve common skills any career may wear, at the HUD's press and at the skill
// animation's event. The careers hand every common skill to these two operations.
#include <algorithm>
#include <cmath>

#include "engine/anim/AnimEvents.h"
#include "engine/core/Reused.h"
#include "game/allies/SummonCtrl.h"
#include "game/content/Monster.h"
#include "game/content/Skill.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/hero/UI_GameUI.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/skills/BombCtrl.h"
#include "game/skills/TrapCtrl.h"

using engine::Vector3;

// Casts the common skills in one step or two. The overload that takes a skill, called at the
// press, applies most of them at once through the shared SkillState, the hero's HP, MP and stones,
// or a new bomb or trap. For SK1025, SK1052 and SK1013 it only stores the skill and its level and
// starts the animation. The overload without arguments, registered here as an animation event,
// later reads that stored pair and does the real work, so the press has to come first.
ZARN_ANIM_EVENT(PlayerCtrl, ExecuteSkill);

namespace {
struct Values {
    float a = 0, b = 0, c = 0;
};
Values At(const Skill& skill, int levelIndex) {
    Values v;
    skill.GetExecuteValue(levelIndex, v.a, v.b, v.c);
    return v;
}

// MP never above its limit after a conversion; the look and sound of it.
void EndWithMP(PlayerCtrl& hero) {
    float limit = Player::GetMPLimit(true);
    if (Player::GetMP() > limit) Player::SetMP(limit);
    hero.GenEffect("WaterEnchant", hero.transform().position());
    SoundManager::Play3D(SoundType::SkillEnhance, hero.transform().position(), 1);
}

// Ranges are measured from the monster's circle where it has one, else from its own position.
Vector3 CirclePos(CommonMonsterCtrl* m) {
    return m->m_transformCircle ? m->m_transformCircle->position() : m->transform().position();
}
}  // namespace

void PlayerCtrl::ExecuteSkill(std::shared_ptr<Skill> skill) {
    if (!skill) return;
    const std::string& id = skill->m_id;
    // Levels count from 1 and the value tables from 0: level 3 reads index 2.
    const int levelIndex = Player::GetSkillLevel(id) - 1;
    const Values v = At(*skill, levelIndex);
    const Vector3 me = transform().position();
    SkillState& s = Player::m_skillState;
    auto sound = [&](SoundType t) { SoundManager::Play3D(t, me, 1); };
    // The level is stored beside the skill, so the event uses the values of the level held at the
    // press.
    auto animate = [&] {
        m_executeSkill = skill;
        m_executeSkillLevel = levelIndex;
        StartSkill(6);
    };

    if (id == "SK1001") {
        UI_GameUI::UseSkill(skill);
        s.m_attackEnhanceTime = v.a;
        // A percentage becomes a fraction: 30 gives 0.3.
        s.m_attackEnhanceFactor = v.b * 0.01f;
        sound(SoundType::SkillEnhance);
        AttachEffect("EnhanceAttack", v.a);
    } else if (id == "SK1002") {
        UI_GameUI::UseSkill(skill);
        s.m_defenceEnhanceTime = v.a;
        s.m_defenceEnhanceVal = v.b;
        s.m_defenceEnhanceValSummon = v.c;
        sound(SoundType::SkillEnhance);
        AttachEffect("EnhanceDefence", v.a);
    } else if (id == "SK1003") {
        UI_GameUI::UseSkill(skill);
        s.m_hpRecoveryTime = s.m_mpRecoveryTime = v.a;
        // The total is spread over the duration, and the check avoids dividing by zero. With a =
        // 10, b = 100, c = 2 and a will of 50, the HP rate is (100 + 50 * 2) / 10 = 20.
        if (v.a > 0) {
            s.m_hpRecoveryVal = (v.b + Player::GetWill(true) * v.c) / v.a;
            s.m_mpRecoveryVal = (v.b + Player::GetIntellect(true) * v.c) / v.a;
        }
        sound(SoundType::SkillEnhance);
        AttachEffect("EnhanceRecovery", v.a);
    } else if (id == "SK1004") {
        UI_GameUI::UseSkill(skill);
        sound(SoundType::FinishDrag);
        BombCtrl::GenOne(v.b + Player::GetIntellect(true) * v.c, v.a, me);
    } else if (id == "SK1018") {
        UI_GameUI::UseSkill(skill);
        // The effect is remembered so that LostInvisible can recycle it before its time is up.
        m_effectInvisible.Reset(AttachEffect("Invisible", v.a));
        s.m_invisibleTime = v.a;
        s.m_invisibleMPRecovery = v.b + Player::GetIntellect(true);
        sound(SoundType::SkillEnhance);
    } else if (id == "SK1021") {
        UI_GameUI::UseSkill(skill);
        AttachEffect("DAX_Holy_Shield_Bubble_02", v.a + 0.2f);
        // ReduceHP ignores damage while this time is above 0; the bubble gets the same 0.2 extra,
        // so both last equally long.
        s.m_invincibleTime = v.a + 0.2f;
        sound(SoundType::SkillEnhance);
    } else if (id == "SK1024") {
        UI_GameUI::UseSkill(skill);
        sound(SoundType::FinishDrag);
        // The third value is a percentage taken off: 30 passes 0.7.
        TrapCtrl::GenOne(v.a, v.b, 1 - v.c * 0.01f, me);
    } else if (id == "SK1053") {
        UI_GameUI::UseSkill(skill);
        int stones = Player::GetMagicStone();
        if (stones >= 1) {
            // Spends at most v.a stones: with 3 held and a limit of 5, all 3 go and MP rises by 3
            // * v.b.
            int n = std::min(stones, (int)v.a);
            Player::AddMagicStone(-n);
            Player::AddMP(v.b * n);
            EndWithMP(*this);
        } else {
            GlobalCtrl::ShowCenterTips(GlobalCtrl::Lang3("魔石不够", "魔石不夠", "You don't have enough magic stone."), 1,
                                       false);
        }
    } else if (id == "SK1054") {
        UI_GameUI::UseSkill(skill);
        // MP must be added before HP is halved, since both lines read the current HP. With 200 HP
        // and v.a = 1.5, MP gains 150 and HP drops to 100; the other way round the gain would be
        // 75.
        Player::AddMP(Player::GetHP() * 0.5f * v.a);
        Player::SetHP(Player::GetHP() * 0.5f);
        EndWithMP(*this);
    } else if (id == "SK1025") {
        sound(SoundType::LevelUp);
        GenEffect("ShadowEnchant", me);
        animate();
    } else if (id == "SK1052") {
        // The money decides only the sound and the glow; the animation starts either way.
        if (Player::GetMoney() >= 5001) {
            sound(SoundType::LevelUp);
            GenEffect("FireEnchant", me);
        }
        animate();
    } else if (id == "SK1013") {
        animate();
    }
}

void PlayerCtrl::ExecuteSkill() {
    // Rooms refuse these skills at the press; an event reaching here in a room acts not.
    if (NetworkPlayer::m_isMultiPlayer) return;
    std::shared_ptr<Skill> skill = m_executeSkill;
    if (!skill || !skill->m_isCommon) return;
    const std::string& id = skill->m_id;
    if (id != "SK1025" && id != "SK1052" && id != "SK1013") return;
    const Values v = At(*skill, m_executeSkillLevel);
    const Vector3 me = transform().position();
    // Called at the event for these three, so a cast whose animation never gets this far does not
    // reach UseSkill.
    UI_GameUI::UseSkill(skill);
    // A kill can take a monster out of the live list: walk a copy.
    engine::Reused<CommonMonsterCtrl*> monsters(GlobalCtrl::m_listMonsterCtrl);

    if (id == "SK1025") {
        CameraCtrl::Shake(0.5f, 1);
        GenEffect("AuraCastShadow", me + Vector3{0, 0.5f, 0});
        SoundManager::Play3D(SoundType::MageHit, me, 1);
        // The 0.1 keeps a float just under a whole number from losing one in the cast: 29.9999
        // gives 30, not 29.
        const int maxLevel = (int)(v.a + 0.1f);
        for (CommonMonsterCtrl* m : monsters) {
            if (!m || m->m_isDying || !m->m_monster || m->m_monster->m_info.m_level > maxLevel) continue;
            if (Vector3::Distance(CirclePos(m), me) > 20) continue;
            m->ReduceHP(m->m_hp + 1, true, true, false);
        }
        // The price: a revive stone, else a life; then the countdown to the hero's death.
        if (!Player::CheckRevive()) Player::AddLife(-1);
        m_tmpDyingTime = 0;
        Player::m_dyingCount = (int)(v.b + 0.1f);
    } else if (id == "SK1052") {
        CameraCtrl::Shake(0.5f, 1);
        // One cast takes at most 1000000: a purse of 1500000 keeps 500000.
        int spent = std::min(Player::GetMoney(), 1000000);
        Player::AddMoney(-spent);
        GenEffect("AuraCastLight", me + Vector3{0, 0.5f, 0});
        SoundManager::Play3D(SoundType::MageHit, me, 1);
        // The second value is the floor: with a = 0.05 and b = 300, spending 20000 deals 1000,
        // while spending 2000 still deals 300.
        const float damage = std::max(v.a * spent, v.b);
        for (CommonMonsterCtrl* m : monsters) {
            if (!m || m->m_isDying || Vector3::Distance(CirclePos(m), me) > 10) continue;
            m->ReduceHP(damage, true, true, false);
        }
    } else {
        // The avatar: one pooled unit, renewed by a second cast.
        if (SummonCtrl* avatar = SummonCtrl::GetOne("MonkeyKing", SummonType::Avatar, "NPC1062", v.a, v.b * 0.01f)) {
            avatar->SetPosition(me + transform().forward() * 1.5f, transform().forward());
            auto& list = GlobalCtrl::m_listSummonCtrl;
            // A renewed avatar may already be listed, and a second entry would make it appear
            // twice to whatever walks the list.
            if (std::find(list.begin(), list.end(), avatar) == list.end()) list.push_back(avatar);
            GenEffect("Transfer", avatar->transform().position());
        }
        SoundManager::Play3D(SoundType::Skill1, me, 1);
    }
}
