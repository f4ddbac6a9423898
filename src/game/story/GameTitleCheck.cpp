// Title checks called by the player model. Awarding titles comes with the story engine;
// until then these award nothing.
#include "game/story/GameTitle.h"

void GameTitle::CheckSenior() {}
void GameTitle::CheckSeniorSummoner() {}
void GameTitle::CheckEmperorEngine() {}
void GameTitle::CheckSeniorAdventurer() {}
