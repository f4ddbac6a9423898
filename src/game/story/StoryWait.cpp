/*
 * Logs a skipped call by name; the key holds that name, so each call is reported separately.
 */
#include "game/story/StoryWait.h"

#include <set>
#include <string>

#include "engine/core/Log.h"

void LogWaitingOnce(std::string_view call) {
    engine::LogOnce(engine::LogLevel::Info, std::string("story call waits ").append(call),
                    std::string(call) + ": not built yet, skipped");
}
