#include "game/screens/menus/UI_AttributeUI.h"

#include "engine/core/Statics.h"

#include "game/allies/SummonCtrl.h"
#include "game/monsters/CommonMonsterCtrl.h"

int UI_AttributeUI::m_openType = 0;
std::shared_ptr<NPC> UI_AttributeUI::m_npc;
std::shared_ptr<Monster> UI_AttributeUI::m_monster;
engine::Weak<CommonMonsterCtrl> UI_AttributeUI::m_monsterCtrl;
engine::Weak<SummonCtrl> UI_AttributeUI::m_summonCtrl;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_AttributeUI::m_openType, UI_AttributeUI::m_npc,
                                                 UI_AttributeUI::m_monster, UI_AttributeUI::m_monsterCtrl,
                                                 UI_AttributeUI::m_summonCtrl);
}  // namespace

void UI_AttributeUI::OpenPlayer() {
    m_openType = 0;
    OpenUI();
}

void UI_AttributeUI::OpenNPC(const std::shared_ptr<NPC>& npc) {
    m_openType = 1;
    m_npc = npc;
    OpenUI();
}

void UI_AttributeUI::OpenMonster(const std::shared_ptr<Monster>& monster, CommonMonsterCtrl* monsterCtrl) {
    m_openType = 2;
    m_monster = monster;
    m_monsterCtrl.Reset(monsterCtrl);
    OpenUI();
}

void UI_AttributeUI::OpenSummon(SummonCtrl* summonCtrl) {
    m_openType = 3;
    m_summonCtrl.Reset(summonCtrl);
    OpenUI();
}
