#pragma once
// Whole-file reads and crash-safe writes.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::optional<std::string> ReadFile(const std::string& path);
// Reads a whole regular file from outside the game (mods, pictures) opened read-only and
// non-blocking, so a named pipe cannot hang it; refuses one larger than `maxBytes`.
// Throws std::runtime_error with the reason; a refused permission says "is denied".
std::string ReadFileBounded(const std::string& path, size_t maxBytes);
// Writes to a temporary file beside `path` ("<path>.tmp<pid>"), flushes it to disk,
// renames it into place and flushes the folder, so a crash mid-write leaves either the old
// or the new file and a power cut after it returns leaves the new one. `mode` is the new
// file's permission bits (0600 for files only the owner may read).
bool WriteFileAtomic(const std::string& path, std::string_view bytes, unsigned mode = 0644);
// Runs `job` (a WriteFileAtomic of `path`, with what must come before it) on the one file
// writer thread, after every job queued before it, so the caller never waits on the disk. A
// job queued for a path whose earlier job has not begun takes that job's place: the newest
// bytes win, the order stays. The reads below of a path with a job pending wait for it, and
// the app waits for every job before it exits.
void QueueFileJob(const std::string& path, std::function<void()> job);
// Waits until the jobs of `path` (of every path when empty) have run.
void WaitForFileJobs(const std::string& path = {});
// Removes the temporary files of WriteFileAtomic that a killed process left in `folder`
// (those of a process still running stay). Returns how many it removed.
int RemoveStaleTemporaries(const std::string& folder);
bool MakeDirectories(const std::string& path);

// Caps of the small files the game keeps or is given outside its content: big enough for
// any honest file of the kind, small enough that a wrong or hostile one cannot use up memory.
inline constexpr size_t kMaxSettingsFileBytes = 64 * 1024;      // settings, net, services, unlocks, mods
inline constexpr size_t kMaxPrefsFileBytes = 4 * 1024 * 1024;   // stored preferences
inline constexpr size_t kMaxScriptFileBytes = 16 * 1024 * 1024; // play scripts
inline constexpr size_t kMaxTokenFileBytes = 4 * 1024;          // the cached login

// Reads a small file the game keeps or is given (settings, stored preferences, play
// scripts, the login): empty when it does not exist; a folder, a device, an unreadable
// file or one over `maxBytes` says so once in the log, naming the file and what was
// wrong, and reads as empty too, so the caller goes on with its defaults.
std::optional<std::string> ReadDataFile(const std::string& path, size_t maxBytes);
// Logs `problem` about `path` once per process (a damaged file read again says nothing new).
void LogFileProblemOnce(const std::string& path, const std::string& problem);
void ForgetFileProblems();  // for tests: say everything again
// Keeps a damaged file as the next of a few numbered copies ("<path>.bad1" .. ".bad5"),
// never overwriting one: when all five exist, the oldest goes. `move` renames the file,
// else it is copied (the caller rewrites what it could keep). Returns the copy's path or "".
std::string KeepDamagedCopy(const std::string& path, bool move);
bool FileExists(const std::string& path);

}  // namespace engine
