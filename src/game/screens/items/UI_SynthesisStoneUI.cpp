#include "game/screens/items/UI_SynthesisStoneUI.h"

#include "engine/core/Statics.h"

#include "game/content/EnhanceMaterial.h"

std::vector<std::shared_ptr<EnhanceMaterial>> UI_SynthesisStoneUI::m_listStone;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_SynthesisStoneUI::m_listStone);
}  // namespace
