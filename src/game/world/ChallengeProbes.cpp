/*
 * Turns the live state of the canyon defence and the god trial into short strings that play
 * scripts can query. RegisterChallengeProbes hands the reader functions to PlayScript, which calls
 * them later, so each answer reflects the moment of the query. The readers change nothing and
 * report "none" when their controller or target is absent. DumpChallenges gathers the same
 * readings into one JSON object. The exception is "heroLevelUp", which does change the player, by
 * awarding experience.
 */
#include "game/world/ChallengeProbes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/core/Object.h"
#include "engine/script/PlayScript.h"
#include "engine/ui/RectTransform.h"
#include "game/content/GameValue.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/JsonOut.h"
#include "game/hero/HUD_Blood.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/monsters/GameCanyonCtrl.h"
#include "game/monsters/GameCanyonTargetCtrl.h"
#include "game/monsters/GodTrailCtrl.h"

namespace {
// The order of the tests matters: failure is looked at before the end flag, so a failed defence
// reads "holding" until it ends and "lost" after that. The wave number counts from one, so
// m_curGroup 0 reads "wave 1".
std::string CanyonState() {
    const GameCanyonCtrl* c = GameCanyonCtrl::m_canyonCtrl.Get();
    if (!c) return "none";
    if (c->m_isFail) return c->m_end ? "lost" : "holding";
    // A win ends a stopped defence; a defence without waves ends without stopping.
    if (c->m_end) return c->m_isStop ? "won" : "ended";
    if (c->m_isStop) return "holding";  // the outcome waits for a clear field
    return "wave " + std::to_string(c->m_curGroup + 1);
}

std::string CanyonBar() {
    const GameCanyonTargetCtrl* t = GameCanyonTargetCtrl::m_targetCtrl;
    if (!t || !t->m_hud || !t->m_hud->m_transform) return "none";
    // Parked bars sit at (5000, 5000).
    if (t->m_hud->m_transform->anchoredPosition().x >= 4000) return "off";
    // A bar without a slider counts as empty and reads "shown 0%".
    float share = t->m_hud->m_slider ? t->m_hud->m_slider->value() : 0;
    // Whole percent down, so the first scratch already reads 99%.
    return "shown " + std::to_string((int)std::floor(share * 100)) + "%";
}

// The trial's controller sits on a root of its scene; its statics outlive it.
std::string TrialState() {
    for (engine::Object* root : engine::Object::Roots()) {
        const GodTrailCtrl* t = root->GetComponent<GodTrailCtrl>();
        if (!t) continue;
        if (GodTrailCtrl::m_end) return "ended";
        return "stage " + std::to_string(t->m_curIndex);
    }
    return "none";
}

std::string TargetHP() {
    const GameCanyonTargetCtrl* t = GameCanyonTargetCtrl::m_targetCtrl;
    // Rounding up keeps a target with a sliver of health from reading as dead: 0.2 gives "1".
    return t ? std::to_string((long long)std::ceil(t->m_hp)) : std::string("none");
}

int TrialBosses() {
    int n = 0;
    for (const auto& b : GodTrailCtrl::m_tmpListBoss)
        if (const CommonMonsterCtrl* m = b.Get(); m && !m->m_isDying) ++n;
    return n;
}

std::string DumpChallenges() {
    JsonOut o;
    o.Open('{');
    o.Key("canyon"), o.Str(CanyonState());
    o.Key("canyonTargetHP"), o.Str(TargetHP());
    o.Key("canyonBar"), o.Str(CanyonBar());
    o.Key("canyonWins"), o.Int(Player::m_canyonDefenceNum);
    o.Key("trial"), o.Str(TrialState());
    o.Key("trialBosses"), o.Int(TrialBosses());
    o.Key("trialsCleared"), o.Int(Player::m_godTrailNum);
    o.Key("monsters"), o.Int((int)GlobalCtrl::m_listMonsterCtrl.size());
    o.Close('}');
    return o.s;
}
}  // namespace

void RegisterChallengeProbes() {
    using engine::PlayScript;
    PlayScript::RegisterProbe("canyon", CanyonState);
    PlayScript::RegisterProbe("canyonTargetHP", TargetHP);
    PlayScript::RegisterProbe("canyonBar", CanyonBar);
    PlayScript::RegisterProbe("canyonWins", [] { return std::to_string(Player::m_canyonDefenceNum); });
    PlayScript::RegisterProbe("trial", TrialState);
    PlayScript::RegisterProbe("trialsCleared", [] { return std::to_string(Player::m_godTrailNum); });
    PlayScript::RegisterProbe("trialBosses", [] { return std::to_string(TrialBosses()); });
    PlayScript::RegisterDumper("challenge", DumpChallenges);
    PlayScript::RegisterArgProbe("heroLevelUp", [](const std::string& arg) {
        // Text that is not a number becomes 0 and is raised to 1, while 250 is lowered to 100. A
        // level at or below the hero's present one skips the loop, so the hero is not lowered and
        // the present level is returned.
        const int want = std::clamp(std::atoi(arg.c_str()), 1, 100);
        // AddExp levels up once at most and drops what is over the step: award the rest
        // of each step in turn.
        while (Player::m_info.m_level < want && Player::m_info.m_level < 100) {
            // Level 1 reads entry 0 and level 99 entry 98. If a step costs 300 and the hero holds
            // 120, the award is 180. At least 1 is paid, even if the stored experience already
            // covers the step.
            int index = std::clamp(Player::m_info.m_level - 1, 0, 98);
            Player::AddExp(std::max(1, GameValue::m_exp[index] - Player::m_exp));
        }
        return std::to_string(Player::m_info.m_level);
    });
}
