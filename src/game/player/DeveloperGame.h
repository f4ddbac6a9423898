#pragma once
// A new game made without the screens, for the developer start and the save tool: the
// new-game screen's start (gender by career, human, the name), the first day, and the
// goddess's starting skill in slot 0. The hero's name selects the unlock extras as the
// new-game screen's does.
#include <optional>
#include <string>

#include "game/core/Enums.h"

namespace developer {
// "Warrior" ... "Poisoner" and "VeryEasy" ... "VeryHard", any letter case.
std::optional<PlayerCareer> ParseCareer(const std::string& s);
std::optional<GameDifficulty> ParseDifficulty(const std::string& s);
const char* CareerName(PlayerCareer career);
// `skill` 0-2 picks the goddess's first, second or third offer.
void NewGame(PlayerCareer career, GameDifficulty difficulty, bool plus, const std::string& name, int skill);
}  // namespace developer
