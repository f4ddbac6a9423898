// The live-object lists of the current place.
#include "game/core/GlobalCtrl.h"
#include "game/world/ObstacleCtrl.h"

std::vector<NPCCtrl*> GlobalCtrl::m_listNPCCtrl;
std::vector<InteractCtrl*> GlobalCtrl::m_listInteractCtrl;
std::vector<CommonMonsterCtrl*> GlobalCtrl::m_listMonsterCtrl;
std::vector<BoxCtrl*> GlobalCtrl::m_listBoxCtrl;
engine::OrderedMap<std::string, engine::Weak<ObstacleCtrl>> GlobalCtrl::m_dicObstacle;
std::vector<CommonEffect*> GlobalCtrl::m_listCommonEffect;
std::vector<SummonCtrl*> GlobalCtrl::m_listSummonCtrl;
