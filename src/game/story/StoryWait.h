#pragma once
// Calls of the story engine that wait for a class or screen of a later stage: each such
// call writes one log line the first time it is reached in play, so a play-through shows
// what it passed by without filling the log.
#include <string_view>

void LogWaitingOnce(std::string_view call);
