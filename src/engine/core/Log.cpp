/*
 * Passes each message to stderr, an optional file and an optional sink, in that order, and keeps a
 * tally of errors on the way. The settings, the tally and the set of keys already logged are
 * globals guarded by one mutex, so lines from several threads do not mix. LogOnce checks its key
 * first and then goes through Log like any other caller.
 */
#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <set>

#include "engine/core/Statics.h"

#include "engine/core/Utf8.h"

namespace engine {
namespace {
std::mutex g_mutex;
FILE* g_file = nullptr;
LogLevel g_stderrLevel = LogLevel::Info;
LogSink g_sink = nullptr;
void* g_sinkUser = nullptr;
LoggedErrors g_errors;
constexpr size_t kFirstErrors = 10;
std::set<std::string, std::less<>> g_loggedOnce;
const bool kFreshStatics = engine::Statics::Keep(g_loggedOnce);

const char* LevelName(LogLevel l) {
    switch (l) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}
}  // namespace

void Log(LogLevel level, std::string_view text) {
    // Messages quote ids and names from damaged files: their broken bytes are written
    // escaped, so the log stays UTF-8 text.
    std::string escaped;
    std::string_view message = text;
    // Pure ASCII text skips the copy; only a byte of 0x80 or above makes the escaping pass
    // necessary.
    if (std::any_of(text.begin(), text.end(), [](char c) { return (unsigned char)c >= 0x80; })) {
        escaped = EscapeInvalidUtf8(text);
        message = escaped;
    }
    std::lock_guard lock(g_mutex);
    if (level >= g_stderrLevel)
        std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), (int)message.size(), message.data());
    if (g_file) {
        std::fprintf(g_file, "[%s] %.*s\n", LevelName(level), (int)message.size(), message.data());
        // Flushed per line, so the file is up to date even if the process dies right after.
        std::fflush(g_file);
    }
    if (level == LogLevel::Error) {
        ++g_errors.count;
        // The count goes on when the list is full: after 12 errors count is 12 and first holds ten
        // texts.
        if (g_errors.first.size() < kFirstErrors) g_errors.first.emplace_back(message);
    }
    // The sink runs with g_mutex held, so it must not call back into the logger.
    if (g_sink) g_sink(level, message, g_sinkUser);
}

LoggedErrors ErrorsLogged() {
    std::lock_guard lock(g_mutex);
    return g_errors;
}

void SetLogFile(const std::string& path) {
    std::lock_guard lock(g_mutex);
    if (g_file) std::fclose(g_file);
    // If the file cannot be opened g_file is null, and Log simply skips it.
    g_file = path.empty() ? nullptr : std::fopen(path.c_str(), "w");
}

void SetStderrLevel(LogLevel level) {
    std::lock_guard lock(g_mutex);
    g_stderrLevel = level;
}

void SetLogSink(LogSink sink, void* user) {
    std::lock_guard lock(g_mutex);
    g_sink = sink;
    g_sinkUser = user;
}

bool LogOnce(LogLevel level, std::string_view key, std::string_view message) {
    {
        std::lock_guard lock(g_mutex);
        // The inner block releases the mutex before Log takes it again; std::mutex cannot be
        // locked twice by one thread.
        if (!g_loggedOnce.emplace(key).second) return false;
    }
    Log(level, message);
    return true;
}

}  // namespace engine
