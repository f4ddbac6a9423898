/*
 * Gives play scripts named probes into the hero's skills and the running fight. The two argument
 * probes change the game: one puts a skill in a slot, the other holds or releases a preview. The
 * plain probes only read, and they look up the game's static state at the moment they are asked.
 * Every answer is a string.
 */
#include "game/hero/careers/CareerProbes.h"

#include <cstdio>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/Effects.h"
#include "engine/script/PlayScript.h"
#include "game/allies/SummonCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/SkillPreview.h"
#include "game/hero/SkillRangeCtrl.h"
#include "game/hero/UI_GameUI.h"
#include "game/monsters/CommonMonsterCtrl.h"
#include "game/player/Player.h"
#include "game/projectiles/ProjectileFlight.h"

void RegisterCareerProbes() {
    using engine::PlayScript;
    // The slot is a single digit, so the colon must be at index 1: "3:ab" wears "ab" in slot 3. An
    // empty argument fails the colon test before its first character is read. The id must be in
    // the skill table, and a refusal leaves the slot as it was.
    PlayScript::RegisterArgProbe("wearSkill", [](const std::string& arg) {
        size_t colon = arg.find(':');
        if (colon != 1 || arg[0] < '0' || arg[0] > '5') return std::string("refused");
        std::string id = arg.substr(2);
        if (!GlobalCtrl::m_dicSkill.count(id)) return std::string("refused");
        Player::m_wearingSkill[arg[0] - '0'] = id;
        UI_GameUI::RefreshStatic();  // as the skill screen does when it closes: the slot's button shows
        UI_GameUI::RefreshDynamic();
        return std::string("worn");
    });
    // Holds (slot 0-5) or releases ("up") a skill button's preview, as a finger on it would.
    PlayScript::RegisterArgProbe("previewSkill", [](const std::string& arg) {
        if (arg == "up") {
            SkillPreview::Up();
            return std::string("up");
        }
        if (arg.size() != 1 || arg[0] < '0' || arg[0] > '5') return std::string("refused");
        static engine::Object* finger = nullptr;
        if (!finger) {
            finger = engine::Object::Create("ScriptSkillButton");
            engine::Object::DontDestroyOnLoad(finger);
        }
        SkillPreview* p = SkillPreview::Attach(finger, arg[0] - '0');
        // Sets the slot on the component itself, so a finger reused from an earlier call presses
        // the slot asked for now.
        p->m_index = arg[0] - '0';
        p->Down();
        return std::string(SkillPreview::m_skillRangeCtrl ? "shown" : "none");
    });
    PlayScript::RegisterProbe("skillRange", [] {
        SkillRangeCtrl* d = SkillPreview::m_skillRangeCtrl;
        if (!d || !d->m_projector) return std::string("none");
        const char* shape = d->m_projector->texture == d->m_matLine.texture  ? "line"
                            : d->m_projector->texture == d->m_matFan.texture ? "fan"
                                                                             : "circle";
        char buf[48];
        std::snprintf(buf, sizeof buf, "%s %g", shape, d->m_projector->size);
        return std::string(buf);
    });
    // Whole MP below the limit.
    PlayScript::RegisterProbe("heroMPSpent", [] {
        // The cast drops the fraction: 9.5 MP spent answers "9".
        return std::to_string((int)(Player::GetMPLimit(true) - Player::GetMP()));
    });
    // Monsters of the place below their HP limit (the dying included), plus those the hero
    // has killed this game (a dead one leaves the live list).
    PlayScript::RegisterProbe("monstersHurt", [] {
        // Kills are summed over all monster ids, so two hurt monsters in the list and three kills
        // answer "5".
        int n = 0;
        for (CommonMonsterCtrl* m : GlobalCtrl::m_listMonsterCtrl)
            if (m && m->m_hp < m->m_hpLimit) ++n;
        for (const auto& [id, kills] : Player::m_dicKillNum) n += kills;
        return std::to_string(n);
    });
    PlayScript::RegisterProbe("summons", [] { return std::to_string(GlobalCtrl::m_listSummonCtrl.size()); });
    PlayScript::RegisterProbe("summonKills", [] { return std::to_string(SummonCtrl::m_killNum); });
    PlayScript::RegisterProbe("shotsFlying", [] { return std::to_string(ProjectileList::Count()); });
}
