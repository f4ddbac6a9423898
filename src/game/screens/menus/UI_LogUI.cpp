#include "game/screens/menus/UI_LogUI.h"

#include "engine/core/Statics.h"

bool UI_LogUI::m_state = false;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(UI_LogUI::m_state);
}  // namespace
