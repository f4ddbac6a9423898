#pragma once
// Calls into classes or screens that come with later work. Each writes one log line the
// first time it is reached in play, so a play-through shows what it passed by without
// filling the log: ZARN_WAITING once per call site, LogWaitingOnce once per text (for a
// text made at run time, such as an event type).
#include <string_view>

void LogWaitingOnce(std::string_view call);
// Writes the line without remembering it (ZARN_WAITING keeps its own flag).
void LogWaiting(std::string_view call);

#define ZARN_WAITING(call)                   \
    do {                                     \
        static bool zarn_waiting_logged_;    \
        if (!zarn_waiting_logged_) {         \
            zarn_waiting_logged_ = true;     \
            LogWaiting(call);                \
        }                                    \
    } while (0)
