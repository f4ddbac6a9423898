// Title checks called by the player model. Awarding titles comes with the story engine;
// until then these award nothing.
#include "game/story/GameTitle.h"

#include "engine/core/Log.h"
#include "game/core/WaitingCalls.h"

void GameTitle::CheckSenior() {}
void GameTitle::CheckSeniorSummoner() {}
void GameTitle::CheckEmperorEngine() {}
void GameTitle::CheckSeniorAdventurer() {}

namespace {
// One line per check the first time play reaches it, so a title that never comes is visible.
void Waits(bool& logged, const char* name) {
    if (logged) return;
    logged = true;
    engine::LogInfo(std::string("GameTitle::") + name + " waits for the story engine; no title awarded");
}
}  // namespace

#define ZARN_TITLE_WAITS(Name, ...)   \
    void GameTitle::Name(__VA_ARGS__) { \
        static bool logged = false;   \
        Waits(logged, #Name);         \
    }
ZARN_TITLE_WAITS(CheckBalrogKiller, const std::string&, float)
ZARN_TITLE_WAITS(CheckPitLordKiller, const std::string&, float)
ZARN_TITLE_WAITS(CheckDeathAngleKiller, const std::string&, float)
ZARN_TITLE_WAITS(CheckDragonSlayer)
ZARN_TITLE_WAITS(CheckAdventureKing)
ZARN_TITLE_WAITS(CheckTheWhite)
ZARN_TITLE_WAITS(CheckHero)
ZARN_TITLE_WAITS(CheckArcherA)
ZARN_TITLE_WAITS(CheckArcherB)
ZARN_TITLE_WAITS(CheckArcherC)
ZARN_TITLE_WAITS(CheckSuperArcher)
ZARN_TITLE_WAITS(CheckDefenderOfZarn)
ZARN_TITLE_WAITS(CheckTrailOfGod)
#undef ZARN_TITLE_WAITS
void GameTitle::CheckGourmet() { LogWaitingOnce("GameTitle::CheckGourmet"); }
void GameTitle::CheckWorker() { LogWaitingOnce("GameTitle::CheckWorker"); }
