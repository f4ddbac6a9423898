#pragma once
// Whole-file reads and crash-safe writes.
#include <cstddef>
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
// Removes the temporary files of WriteFileAtomic that a killed process left in `folder`
// (those of a process still running stay). Returns how many it removed.
int RemoveStaleTemporaries(const std::string& folder);
bool MakeDirectories(const std::string& path);
bool FileExists(const std::string& path);

}  // namespace engine
