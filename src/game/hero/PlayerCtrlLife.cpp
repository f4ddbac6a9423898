// The hero's life: hits with the dodge enchantment, the dodge roll, armour wear, the
// Warrior's block and the thorn rebound; direct damage; healing; the poison swamp; the
// Mage's wall; death with the revive stone, in a room, and the goddess revival.
#include <cmath>

#include "engine/anim/AnimEvents.h"
#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/net/RoomClient.h"
#include "game/content/Drug.h"
#include "game/content/GamePlace.h"
#include "game/core/GameHooks.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/SoundManager.h"
#include "game/hero/HUD_Damage.h"
#include "game/hero/InstantEffectCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"

using engine::Vector3;

ZARN_ANIM_EVENT(PlayerCtrl, ExecutePotion);

std::function<int()> PlayerCtrl::m_rollPercent = [] { return engine::Random::Range(0, 100); };

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(PlayerCtrl::m_rollPercent);

// Only this client's own hero changes the player model; in a room a copy of another
// member's hero leaves every change to its owner.
bool IsCopy(const PlayerCtrl& hero) { return NetworkPlayer::m_isMultiPlayer && !hero.HasLocalAuthority(); }

bool WornArmourHas(EquipMagic magic) {
    EquipmentObject* armour = Player::m_wearingEquip[1];
    return armour && armour->m_magic == magic;
}
}  // namespace

float PlayerCtrl::GetRebound() const { return m_network.m_isRebound ? m_network.m_defenceVal * 4 : 0; }

bool PlayerCtrl::IsRebound() const {
    if (NetworkPlayer::m_isMultiPlayer) return m_network.m_isRebound;
    return WornArmourHas(EquipMagic::ArmorThorns);
}

float PlayerCtrl::BeAttack(BattleAttribute battleAttribute, float attackVal, float poisonDamage) {
    if (IsCopy(*this)) return GetRebound();

    // The dodge enchantment: at most one dodge in each cycle of five hits, sure on the fifth.
    bool dodged = false;
    bool enchanted = WornArmourHas(EquipMagic::ArmorEvade);
    if (enchanted) {
        int n = ++Player::m_enchantDefenceNum;
        if (!Player::m_hasDodge && n >= 4) dodged = n == 5 || m_rollPercent() < 50;
        if (n >= 5) {
            Player::m_enchantDefenceNum = 0;
            Player::m_hasDodge = false;
        }
    }
    if (!dodged) dodged = Player::GetDodge(true) > (float)m_rollPercent();
    if (dodged) {
        // A rolled dodge early in the cycle uses the cycle's enchantment dodge up.
        if (Player::m_enchantDefenceNum != 0) Player::m_hasDodge = true;
        AddHUDDamage("miss", 30);
        return 0;
    }

    if (EquipmentObject* armour = Player::m_wearingEquip[1]) armour->AddUseNum();
    if (Player::m_career == PlayerCareer::Warrior) attackVal -= 2 * Player::GetWill(true);
    float defence = Player::GetDefenceVal(true, false, true);
    float damage = GlobalCtrl::CalculateDamage(attackVal, poisonDamage, defence,
                                               Player::GetImmune((int)battleAttribute, true),
                                               Player::GetPoisonResist(true));
    ReduceHP(damage, false);
    return IsRebound() ? defence * 4 : 0;
}

void PlayerCtrl::BeAttackRPC(BattleAttribute battleAttribute, float attackVal, float poisonDamage) {
    BeAttack(battleAttribute, attackVal, poisonDamage);
}

void PlayerCtrl::ReduceHP(double damage, bool /*showHUD*/) {
    if (IsCopy(*this)) return;
    // NaN fails the comparison and is ignored with the negative values.
    if (Player::m_isDying || NetworkPlayer::m_isRoomDeath || !(damage >= 0) ||
        Player::m_skillState.m_invincibleTime > 0)
        return;
    if (Player::m_career == PlayerCareer::Summoner) damage *= Player::GetSummonerFactor();
    // In double, so that 30 % of a 400 limit is 120 and 120 HP takes full damage.
    if (Player::m_career == PlayerCareer::Warrior && Player::GetHPLimit(true) * 0.3 > Player::GetHP()) damage *= 0.5;
    Player::AddHP(-(float)damage);
    AddHUDDamage(GlobalCtrl::GetNumStr((int)std::min(damage, 2.0e9)), 40);
    if (Player::GetHP() <= 0) StartDeath();
}

void PlayerCtrl::ReduceHPRPC(float damage, bool /*showHUD*/) { ReduceHP(damage, false); }

void PlayerCtrl::AddHP(float val) {
    if (IsCopy(*this)) return;
    Player::AddHP(val);
    float limit = Player::GetHPLimit(true);
    if (Player::GetHP() > limit) Player::SetHP(limit);
}

void PlayerCtrl::SufferPoisonSwamp(float duration, float damage, float moveFactor) {
    if (IsCopy(*this)) return;
    SkillState& s = Player::m_skillState;
    s.m_swampMoveFactor = moveFactor;
    s.m_swampLeftTime = duration;
    s.m_swampPoisonDamage = damage;
}

void PlayerCtrl::GenMagicWall(float factor, float scale, float duration, Vector3 pos, Vector3 forward) {
    NetworkPlayer::m_wallFactor = factor;
    InstantEffectCtrl* wall = InstantEffectCtrl::GenOne("FrostWall", pos, forward, duration);
    if (!wall) return;
    wall->transform().SetLocalScale({scale, scale, scale});
    GlobalCtrl::m_listCommonEffect.push_back(wall);
}

InstantEffectCtrl* PlayerCtrl::AttachEffect(const std::string& prefabName, float duration) {
    InstantEffectCtrl* e = InstantEffectCtrl::GenOne(prefabName, &transform(), Vector3{0, 0, 0}, duration);
    if (e) GlobalCtrl::m_listCommonEffect.push_back(e);
    return e;
}

void PlayerCtrl::StartDeath() {
    if (NetworkPlayer::m_isRoomDeath) return;
    if (Player::CheckRevive()) {
        Player::SetHP(Player::GetHPLimit(true));
        Player::SetMP(Player::GetMPLimit(true));
        GenEffect("Transfer", transform().position());
        SoundManager::Play3D(SoundType::Skill1, transform().position(), 1);
        HUD_Damage::GetOne(&transform(), "Reborn", 30, 1, 1, 1);
        return;
    }
    if (NetworkPlayer::m_isMultiPlayer) {
        // A fallen member leaves the room and wakes at home alone. The load takes the room
        // flag down at once, so the death holds its own until the home is live.
        Player::SetHP(100);
        GlobalCtrl::HideAllUI();
        engine::net::RoomClient::Main().Disconnect();
        auto home = GlobalCtrl::m_dicPlace.find("GP1001");
        if (home != GlobalCtrl::m_dicPlace.end() && home->second) {
            NetworkPlayer::m_isRoomDeath = true;
            if (const auto& load = GameHooks::Get().loadPlace) load(home->second, false);
            // No load began to end it.
            if (!GameHooks::Ask(GameHooks::Get().loading, false)) NetworkPlayer::m_isRoomDeath = false;
        } else {
            GlobalCtrl::ShowCenterTips("错误：地点ID<GP1001>不存在", 2, false);
        }
        return;
    }
    Player::SetHP(0);
    Player::m_isDying = true;
    m_dyingTime = 4;
    if (m_animator) {
        m_animator->SetInteger("AnimState", 4);
        m_animator->speed = 1;
    }
}

void PlayerCtrl::ExecuteDeath() {
    Player::m_dyingCount = 0;
    Player::AddLife(-1);
    Player::m_isDying = false;
    Player::m_skillState.Clear();
    Player::m_drugState.Clear();
    GameHooks::Call(GameHooks::Get().heroDied);
}

void PlayerCtrl::LostInvisible() {
    Player::m_skillState.m_invisibleMPRecovery = 0;
    Player::m_skillState.m_invisibleTime = 0;
    if (InstantEffectCtrl* e = m_effectInvisible.Get()) {
        GlobalCtrl::Unlist<CommonEffect>(GlobalCtrl::m_listCommonEffect, e);
        e->Recycle();
    }
    m_effectInvisible.Reset(nullptr);
}

void PlayerCtrl::ExecutePotion() {
    for (std::string& slot : Player::m_bagDrug) {
        if (slot.empty()) continue;
        auto it = GlobalCtrl::m_dicDrug.find(slot);
        slot.clear();
        if (it != GlobalCtrl::m_dicDrug.end() && it->second) it->second->ExecuteUse();
        SoundManager::Play3D(SoundType::UseDrug, transform().position(), 1);
        return;
    }
}
