#include "game/story/StoryWait.h"

#include <set>
#include <string>

#include "engine/core/Log.h"

void LogWaitingOnce(std::string_view call) {
    static std::set<std::string, std::less<>> logged;
    if (logged.count(call)) return;
    logged.emplace(call);
    engine::LogInfo(std::string(call) + ": not built yet, skipped");
}
