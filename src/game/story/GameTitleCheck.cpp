// Title checks called by the player model. Awarding titles comes with the story engine;
// until then these award nothing.
#include "game/story/GameTitle.h"

#include "game/story/StoryWait.h"

void GameTitle::CheckSenior() {}
void GameTitle::CheckSeniorSummoner() {}
void GameTitle::CheckEmperorEngine() {}
void GameTitle::CheckSeniorAdventurer() {}
void GameTitle::CheckGourmet() { LogWaitingOnce("GameTitle::CheckGourmet"); }
void GameTitle::CheckWorker() { LogWaitingOnce("GameTitle::CheckWorker"); }
