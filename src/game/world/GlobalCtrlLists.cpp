// The live-object lists of the current place.
#include "game/core/GlobalCtrl.h"

#include "engine/core/Statics.h"
#include "game/world/ObstacleCtrl.h"

// Storage for the static lists through which other code finds the live objects of a place. The
// vectors hold bare pointers and own nothing, so an object must take itself out before it is
// destroyed, as InteractCtrl and NPCCtrl do in OnDestroy. Obstacles sit in a keyed map of weak
// references instead.
std::vector<NPCCtrl*> GlobalCtrl::m_listNPCCtrl;
std::vector<InteractCtrl*> GlobalCtrl::m_listInteractCtrl;
std::vector<CommonMonsterCtrl*> GlobalCtrl::m_listMonsterCtrl;
std::vector<BoxCtrl*> GlobalCtrl::m_listBoxCtrl;
engine::OrderedMap<std::string, engine::Weak<ObstacleCtrl>> GlobalCtrl::m_dicObstacle;
std::vector<CommonEffect*> GlobalCtrl::m_listCommonEffect;
std::vector<SummonCtrl*> GlobalCtrl::m_listSummonCtrl;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(GlobalCtrl::m_listNPCCtrl, GlobalCtrl::m_listInteractCtrl,
                                                 GlobalCtrl::m_listMonsterCtrl, GlobalCtrl::m_listBoxCtrl,
                                                 GlobalCtrl::m_dicObstacle, GlobalCtrl::m_listCommonEffect,
                                                 GlobalCtrl::m_listSummonCtrl);
}  // namespace
