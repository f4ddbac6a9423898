#pragma once
// Calls into classes that come with later work: each logs its name once per run, so a
// silent no-op is visible in play. Each call site keeps its own flag.
#include <string>

#include "engine/core/Log.h"

inline void LogWaitingOnce(bool& logged, const char* call) {
    if (logged) return;
    logged = true;
    engine::LogInfo(std::string(call) + " is not built yet: nothing happens");
}
#define ZARN_WAITING(call)                  \
    do {                                    \
        static bool zarn_waiting_logged_;   \
        LogWaitingOnce(zarn_waiting_logged_, call); \
    } while (0)
