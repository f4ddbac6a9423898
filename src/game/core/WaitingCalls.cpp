#include "game/core/WaitingCalls.h"

#include <set>
#include <string>

#include "engine/core/Log.h"

void LogWaiting(std::string_view call) { engine::LogInfo(std::string(call) + " is not built yet: nothing happens"); }

void LogWaitingOnce(std::string_view call) {
    static std::set<std::string, std::less<>> logged;
    if (logged.count(call)) return;
    logged.emplace(call);
    LogWaiting(call);
}
