// The live-object lists of the current place.
#include "game/core/GlobalCtrl.h"

// The vectors hold raw pointers and delete nothing themselves, so an entry must leave its list
// before its object dies.
std::vector<NPCCtrl*> GlobalCtrl::m_listNPCCtrl;
std::vector<InteractCtrl*> GlobalCtrl::m_listInteractCtrl;
std::vector<CommonMonsterCtrl*> GlobalCtrl::m_listMonsterCtrl;
std::vector<BoxCtrl*> GlobalCtrl::m_listBoxCtrl;
std::vector<CommonEffect*> GlobalCtrl::m_listCommonEffect;
std::vector<SummonCtrl*> GlobalCtrl::m_listSummonCtrl;
