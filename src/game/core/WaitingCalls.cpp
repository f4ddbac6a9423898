/*
 * Logs one info line saying the named call does nothing yet.
 */
#include "game/core/WaitingCalls.h"

#include <string>

#include "engine/core/Log.h"

void LogWaitingOnce(std::string_view call) {
    engine::LogOnce(engine::LogLevel::Info, std::string(call) + " is not built yet: nothing happens");
}
