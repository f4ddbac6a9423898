/*
 * Maps resource paths to files under one root folder and reads them. The loaders go through
 * Resolve, which refuses unsafe paths before touching the disk and then tries the path with a list
 * of extensions. The root is shared by the whole program and can be replaced at run time.
 */
#include "engine/resources/Resources.h"

#include <cstdlib>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"

namespace engine {
namespace {
// The environment is read once, on the first call, and an empty variable counts as unset. SetRoot
// later overwrites the same string.
std::string& RootRef() {
    static std::string root = [] {
        const char* env = std::getenv("ZARN_ASSETS");
        return std::string(env && *env ? env : ZARN_ASSET_DIR);
    }();
    static const bool kFresh = Statics::Keep(root);  // each test case starts at the first root
    (void)kFresh;
    return root;
}
const std::vector<std::string> kTextExts{".json", ".txt", ".bytes"};
}  // namespace

void Resources::SetRoot(const std::string& dir) { RootRef() = dir; }
const std::string& Resources::Root() { return RootRef(); }

bool Resources::IsSafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.back() == '/') return false;
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(start, end - start);
        // Whole parts are compared, so "a/../b" and "a//b" are refused while "..a" is allowed.
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

bool Resources::IsSafeName(std::string_view name) {
    return IsSafePath(name) && name.find('/') == std::string_view::npos;
}

std::optional<std::string> Resources::Resolve(std::string_view path, const std::vector<std::string>& exts) {
    if (!IsSafePath(path)) {
        LogError("refused resource path \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    std::string base = Root() + "/" + std::string(path);
    // The exact path wins over an extension, and extensions are tried in list order: with both
    // Drug.json and Drug.txt present, LoadText("Drug") reads the first.
    if (FileExists(base)) return base;
    for (const auto& e : exts)
        if (FileExists(base + e)) return base + e;
    return std::nullopt;
}

// Checking first lets a bad path answer false without the log line Resolve would write.
bool Resources::Exists(std::string_view path) { return IsSafePath(path) && Resolve(path, kTextExts).has_value(); }

std::optional<std::string> Resources::LoadText(std::string_view path) {
    auto file = Resolve(path, kTextExts);
    if (!file) return std::nullopt;
    return ReadFile(*file);
}

std::optional<std::string> Resources::LoadBytes(std::string_view path) {
    auto file = Resolve(path, {".bytes", ".bin"});
    if (!file) return std::nullopt;
    return ReadFile(*file);
}

}  // namespace engine
