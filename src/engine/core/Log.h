#pragma once
// Thread-safe logger: stderr and, once a data folder is known, a log file in it.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// Invalid UTF-8 in a message is written escaped ("\xff"), to the file, stderr and sink alike.
void Log(LogLevel level, std::string_view message);
inline void LogInfo(std::string_view m) { Log(LogLevel::Info, m); }
inline void LogWarning(std::string_view m) { Log(LogLevel::Warning, m); }
inline void LogError(std::string_view m) { Log(LogLevel::Error, m); }
// Logs `message` only the first time `key` comes, so a fault met every frame shows once.
// True when it was written.
bool LogOnce(LogLevel level, std::string_view key, std::string_view message);
inline bool LogOnce(LogLevel level, std::string_view message) { return LogOnce(level, message, message); }

// Opens (truncating) the log file; an empty path closes it.
void SetLogFile(const std::string& path);
// Lines below this level are not written to stderr (the file gets everything).
void SetStderrLevel(LogLevel level);
// Tests capture log lines: every line is also passed to the sink while one is set.
using LogSink = void (*)(LogLevel, std::string_view, void* user);
void SetLogSink(LogSink sink, void* user);

// The error lines logged since start: how many, and the first ten (a long run that expects none
// names the fault; a repeating one keeps the list bounded).
struct LoggedErrors {
    long count = 0;
    std::vector<std::string> first;
};
LoggedErrors ErrorsLogged();

}  // namespace engine
