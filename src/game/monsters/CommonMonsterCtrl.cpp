#include "game/monsters/CommonMonsterCtrl.h"

#include <stdexcept>

#include "game/content/Monster.h"
#include "game/core/GlobalCtrl.h"
#include "game/world/BodyTemplates.h"
#include "game/world/PosInfo.h"

std::unordered_map<std::string, std::vector<engine::Weak<CommonMonsterCtrl>>> CommonMonsterCtrl::m_dicPool;

CommonMonsterCtrl* CommonMonsterCtrl::GetOne(const std::string& monsterID, bool attackSide,
                                             PlayerUnit* attackTarget) {
    auto it = GlobalCtrl::m_dicMonster.find(monsterID);
    if (it == GlobalCtrl::m_dicMonster.end()) throw std::runtime_error("怪物ID<" + monsterID + ">不存在");
    const std::shared_ptr<Monster>& def = it->second;
    CommonMonsterCtrl* m = nullptr;
    auto& pool = m_dicPool[def->m_iconID];
    while (!m && !pool.empty()) {
        m = pool.back().Get();
        pool.pop_back();
    }
    if (!m) {
        engine::Object* o = MakeBody("MonsterPrefab/", def->m_iconID, BodyShape{"Monster", 0.5f, 1.8f});
        if (!o) throw std::runtime_error("怪物<" + monsterID + ">的模型<" + def->m_iconID + ">不存在");
        m = o->GetComponent<CommonMonsterCtrl>();
        if (!m) m = o->AddComponent<CommonMonsterCtrl>();
        engine::Object::DontDestroyOnLoad(o);
    }
    m->m_monster = def;
    m->m_isAttackSide = attackSide;
    m->m_attackTarget = attackTarget;
    m->object()->SetActive(true);
    return m;
}

void CommonMonsterCtrl::SetPosition(const PosInfo& info) {
    SetPosition(info.m_pos);
    transform().SetRotation(info.m_quat);
}

void CommonMonsterCtrl::Recycle() {
    if (!object()->activeSelf()) return;
    object()->SetActive(false);
    transform().SetPosition({0, -600, 0});
    if (m_monster) m_dicPool[m_monster->m_iconID].emplace_back(this);
}

void CommonMonsterCtrl::OnDestroy() { GlobalCtrl::Unlist(GlobalCtrl::m_listMonsterCtrl, this); }
