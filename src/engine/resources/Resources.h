#pragma once
// Assets by path under the asset folder ("Json/Drug", "Templates/...", "ScenePos/GP1001").
// A path that comes from data is checked before use: "..", absolute paths, backslashes and
// empty parts are refused with a log line and a null result.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    // The asset folder (default: the source tree's assets/, or $ZARN_ASSETS).
    static void SetRoot(const std::string& dir);
    static const std::string& Root();

    // True for a relative path made of non-empty parts with no "..", "." or backslash.
    static bool IsSafePath(std::string_view path);
    // Same rule for one name that must not contain a separator either ("Effect/" + name).
    static bool IsSafeName(std::string_view name);

    // Finds the file for a resource path, trying the path as given, then with the
    // extensions of `exts` (for text: .json, .txt, .bytes). Empty when missing or refused.
    static std::optional<std::string> Resolve(std::string_view path, const std::vector<std::string>& exts);
    static bool Exists(std::string_view path);

    static std::optional<std::string> LoadText(std::string_view path);
    static std::optional<std::string> LoadBytes(std::string_view path);
};

}  // namespace engine
