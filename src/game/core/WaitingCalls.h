#pragma once
// Calls into classes or screens that come with later work. Each writes one log line the
// first time its text is reached (in each test case too), so a play-through shows what it
// passed by without filling the log. ZARN_WAITING names a call; LogWaitingOnce takes a text
// made at run time, such as an event type.
#include <string_view>

void LogWaitingOnce(std::string_view call);

#define ZARN_WAITING(call) LogWaitingOnce(call)
