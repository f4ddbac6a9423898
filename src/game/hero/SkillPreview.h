#pragma once
// The skill preview and range decals of the hero. Waiting: the preview comes with the
// skill decals; the hero's per-frame call logs once until then.
#include "game/hero/WaitingCalls.h"

class SkillPreview {
public:
    // Follows the held skill button with its range decal.
    static void UpdateSkillPreview() { ZARN_WAITING("SkillPreview::UpdateSkillPreview"); }
};
