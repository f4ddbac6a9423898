#pragma once
// Calls into classes that come with later work: each logs its name once, so a silent no-op
// is visible in play.
#include <string>

#include "engine/core/Log.h"

#define ZARN_WAITING(call) \
    engine::LogOnce(engine::LogLevel::Info, std::string(call) + " is not built yet: nothing happens")
