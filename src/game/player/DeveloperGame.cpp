/*
 * Starts a game directly from a career, a difficulty and a first skill, without the usual menus'
 * state. The parsers turn text into enum values, ignoring case, and give an empty optional for
 * unknown names. NewGame then fills the static Player: identity first, then Init, difficulty, the
 * day's refresh and finally the worn skills.
 */
#include "game/player/DeveloperGame.h"

#include <algorithm>
#include <cctype>

#include "game/content/Skill.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/player/SaveLoadManager.h"

namespace developer {
namespace {
// Ordered by save slot, not by enum value: ParseCareer and CareerName convert through
// SaveLoadManager.
const char* const kCareerNames[6] = {"Warrior", "Archer", "Mage", "Summoner", "Assassin", "Poisoner"};
// This order must match GameDifficulty, since the index is cast straight to it.
const char* const kDifficultyNames[5] = {"VeryEasy", "Easy", "Normal", "Hard", "VeryHard"};

bool SameText(const std::string& a, const char* b) {
    std::string x = a, y = b;
    for (auto* s : {&x, &y})
        for (char& c : *s) c = (char)std::tolower((unsigned char)c);
    return x == y;
}
}  // namespace

std::optional<PlayerCareer> ParseCareer(const std::string& s) {
    for (int i = 0; i < 6; ++i)
        if (SameText(s, kCareerNames[i])) return SaveLoadManager::GetSlotCareer(i);
    return std::nullopt;
}

std::optional<GameDifficulty> ParseDifficulty(const std::string& s) {
    for (int i = 0; i < 5; ++i)
        if (SameText(s, kDifficultyNames[i])) return (GameDifficulty)i;
    return std::nullopt;
}

const char* CareerName(PlayerCareer c) { return kCareerNames[SaveLoadManager::GetSlot(c)]; }

void NewGame(PlayerCareer career, GameDifficulty difficulty, bool plus, const std::string& name, int skill) {
    Player::m_gender =
        (career == PlayerCareer::Assassin || career == PlayerCareer::Poisoner) ? NPCGender::Female : NPCGender::Male;
    Player::m_race = NPCRace::Human;
    Player::m_playerName = name;
    Player::Init(career);
    Player::SetDifficulty(difficulty, plus);
    GlobalCtrl::RefreshOneDay();
    // `skill` counts from zero: 0 wears SK1001, 2 wears SK1003.
    Player::m_wearingSkill[0] = std::string("SK100") + std::to_string(skill + 1);
    // The free slots wear the career's own skills, in table order, so a developer start can
    // cast them.
    int slot = 2;
    for (const auto& [id, def] : GlobalCtrl::m_dicSkill) {
        if (slot >= 6) break;
        if (!def || def->m_isCommon || def->m_career != career) continue;
        // Keeps the skill placed in slot 0 from being worn twice.
        if (std::find(Player::m_wearingSkill.begin(), Player::m_wearingSkill.end(), id) != Player::m_wearingSkill.end())
            continue;
        Player::m_wearingSkill[slot++] = id;
    }
}
}  // namespace developer
