#pragma once
// Whole-file reads and crash-safe writes.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::optional<std::string> ReadFile(const std::string& path);
// Writes to a temporary file beside `path`, flushes it to disk and renames it into place,
// so a crash mid-write leaves either the old or the new file. `mode` is the new file's
// permission bits (0600 for files only the owner may read).
bool WriteFileAtomic(const std::string& path, std::string_view bytes, unsigned mode = 0644);
bool MakeDirectories(const std::string& path);
bool FileExists(const std::string& path);

}  // namespace engine
