#include "game/allies/SummonCtrl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "game/core/NetworkPlayer.h"
#include "game/core/WaitingCalls.h"
#include "game/player/Player.h"

ZARN_REGISTER_BEHAVIOUR(SummonCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_DeathCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_FireSpiritCtrl);
ZARN_REGISTER_BEHAVIOUR(SM_IceSpiritCtrl);

std::unordered_map<std::string, engine::Weak<SummonCtrl>> SummonCtrl::m_dicSummonCtrl;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(SummonCtrl::m_dicSummonCtrl);
}  // namespace

SummonCtrl* SummonCtrl::GetOne(const std::string& prefabName, int type, const std::string& summonID, float duration,
                               float rate) {
    if (NetworkPlayer::m_isMultiPlayer) {
        ZARN_WAITING("SummonCtrl::GetOne in a room (summon room copies)");
        return nullptr;
    }
    SummonCtrl* summon = m_dicSummonCtrl[prefabName].Get();
    if (summon) {
        summon->object()->SetActive(true);
    } else {
        const std::string path = "SummonPrefab/" + prefabName;
        engine::Object* obj = engine::Resources::IsSafeName(prefabName) && engine::Templates::Exists(path)
                                  ? engine::Templates::Instantiate(path)
                                  : nullptr;
        summon = obj ? obj->GetComponent<SummonCtrl>() : nullptr;
        if (!summon) {
            if (obj) engine::Object::Destroy(obj);
            engine::LogError("错误：召唤物<" + prefabName + ">不存在");
            return nullptr;
        }
        engine::Object::DontDestroyOnLoad(obj);
        m_dicSummonCtrl[prefabName].Reset(summon);
    }
    summon->m_type = type;
    summon->m_summonID = summonID;
    summon->m_duration = duration;
    summon->m_leftTime = duration;
    summon->m_rate = rate;
    return summon;
}

void SummonCtrl::SetPosition(engine::Vector3 pos) {
    auto* agent = object()->GetComponent<engine::NavMeshAgent>();
    if (agent && agent->isActiveAndEnabled() && agent->Warp(pos)) {
        agent->SetDestination(pos);
        return;
    }
    transform().SetPosition(pos);
}

void SummonCtrl::SetPosition(engine::Vector3 pos, engine::Vector3 forward) {
    SetPosition(pos);
    forward.y = 0;
    if (forward.SqrMagnitude() > 1e-8f) transform().SetRotation(engine::Quaternion::LookRotation(forward));
}

void SummonCtrl::AddHP(float val) { m_hp = std::min(m_hp + val, m_info.m_hpLimit); }

float SummonCtrl::GetAttackVal(bool /*isShow*/) {
    float val = m_info.m_attackVal + m_attackShare;
    if (m_type == 2) val *= Player::GetSummonerFactor();
    return val;
}

void SummonCtrl::ReduceHP(double damage, bool /*showHUD*/) {
    if (m_type == 2) damage *= Player::GetSummonerFactor();
    m_hp -= damage;
    if (m_hp <= 0) Kill();
}

void SummonCtrl::Kill() {
    m_hp = std::min(m_hp, 0.0);
    GlobalCtrl::Unlist(GlobalCtrl::m_listSummonCtrl, this);
    Recycle();
}
