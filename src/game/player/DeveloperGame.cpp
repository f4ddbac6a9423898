#include "game/player/DeveloperGame.h"

#include <cctype>

#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/player/SaveLoadManager.h"

namespace developer {
namespace {
const char* const kCareerNames[6] = {"Warrior", "Archer", "Mage", "Summoner", "Assassin", "Poisoner"};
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
    Player::m_wearingSkill[0] = std::string("SK100") + std::to_string(skill + 1);
}
}  // namespace developer
