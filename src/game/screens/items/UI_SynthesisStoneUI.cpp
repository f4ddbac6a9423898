#include "game/screens/items/UI_SynthesisStoneUI.h"

#include "game/content/EnhanceMaterial.h"

std::vector<std::shared_ptr<EnhanceMaterial>> UI_SynthesisStoneUI::m_listStone;
