/*
 * Finds mod folders, reads their descriptors and swaps a chosen mod's JSON tables into the sources
 * from which the game content is built. InitListMod collects candidates through GetModInfo;
 * LoadMod runs ReadMod, which checks the version and parses the tables before it replaces a
 * source, then rebuilds the content. RemoveMod goes back to the built-in tables. Both leave their
 * outcome in the static mod state, which the save check and the sprite loader read later. The
 * remaining functions locate the download folder, read the download page setting and load pictures
 * within size limits.
 */
#include "game/content/ModManager.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/core/GameHooks.h"
#include "game/core/GlobalCtrl.h"

int ModManager::m_state = 0;
// The mod's name in states 1 and 2, but the error text in state 3, so compare it with another name
// only after checking m_state.
std::string ModManager::m_modName;
std::string ModManager::m_modPath;
int ModManager::m_modVersion = 0;

std::vector<std::shared_ptr<ModInfo>> ModManager::m_listModInfo;
std::string ModManager::m_listModError;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(ModManager::m_state, ModManager::m_modName, ModManager::m_modPath,
                                                 ModManager::m_modVersion, ModManager::m_listModInfo,
                                                 ModManager::m_listModError);
}  // namespace

std::shared_ptr<ModInfo> ModInfo::GetOne(const std::string& path, const std::string& name, int version, int state) {
    auto mi = std::make_shared<ModInfo>();
    mi->m_path = path;
    mi->m_name = name;
    mi->m_version = version;
    mi->m_state = state;
    return mi;
}

namespace {

namespace fs = std::filesystem;

constexpr const char* kDescriptor = "DataInfo.json";
// Put in front of the exception text by GetModInfo, which hands the result out in place of the
// mod's name.
constexpr const char* kReadFailure = "读取失败，请检查文件读取权限";
// Mod folders sit where any program can write: bound what one file may make us allocate.
constexpr size_t kMaxDescriptorBytes = 1u << 20;
// 64u << 20 is 64 MiB, for a whole table; the 1 MiB bound above serves the descriptor and also
// mods.json.
constexpr size_t kMaxTableBytes = 64u << 20;

// The error_code overload makes a missing or unreachable path plain false instead of an exception,
// and a directory of that name does not count as a file.
bool IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// The descriptor's name and version: the last row wins; 202207180 (older mod tools) is 101.
void ReadDescriptor(const std::string& modPath, std::string& name, int& version) {
    // Plain concatenation, so modPath has to end in '/': "/x/ZarnMod/" gives
    // "/x/ZarnMod/DataInfo.json".
    const std::string file = modPath + kDescriptor;
    std::string text = engine::ReadFileBounded(file, kMaxDescriptorBytes);
    std::string error;
    engine::JsonDocument doc = engine::JsonDocument::Parse(text, &error);
    if (!doc.IsValid()) throw std::runtime_error(std::string(kDescriptor) + " is not valid JSON (" + error + ")");
    engine::JsonValue root = doc.Root();
    if (!root.IsArray()) throw std::runtime_error(std::string(kDescriptor) + " is not an array of rows");
    // Rows are collected in locals and handed out only after the last one passed, so a bad row
    // leaves the caller's name and version as they were. An empty array gives an empty name and
    // version 0.
    std::string n;
    int v = 0;
    for (size_t i = 0; i < root.Size(); ++i) {
        engine::JsonValue row = root[i];
        const std::string where = std::string(kDescriptor) + " row " + std::to_string(i);
        if (!row.IsObject()) throw std::runtime_error(where + " is not an object");
        engine::JsonValue ver = row.Get("VersionNo");
        engine::JsonValue modName = row.Get("ModName");
        if (!ver.IsText()) throw std::runtime_error(where + ": \"VersionNo\" is missing");
        if (!modName.IsText()) throw std::runtime_error(where + ": \"ModName\" is missing");
        if (!engine::cell::ParseInt(ver.Text(), v))
            throw std::runtime_error(where + ": \"VersionNo\" \"" + ver.Str() + "\" is not an integer");
        // Taken literally this number is far above m_version (107), and ReadMod would refuse the
        // mod as too new.
        if (v == 202207180) v = 101;
        n = modName.Str();
    }
    name = std::move(n);
    version = v;
}

void ShowTip(const std::string& text) { GlobalCtrl::ShowCenterTips(text, 2, false); }

}  // namespace

// The outputs are reset first because InitListMod passes the same variables for one folder after
// another. A present but broken descriptor still returns true, so the folder appears in the list
// together with the reason. The version is not compared with m_version here; that is left to
// ReadMod.
bool ModManager::GetModInfo(const std::string& modPath, std::string& name, int& version, int& state) {
    name.clear();
    version = 0;
    state = 0;
    if (!IsFile(modPath + kDescriptor)) return false;
    try {
        ReadDescriptor(modPath, name, version);
        state = 1;
    } catch (const std::exception& e) {
        name = std::string(kReadFailure) + e.what();
        version = 0;
        state = 0;
    }
    return true;
}

// A missing file and a bad one are kept apart: none lets ReadMod go on with an empty table, while
// an exception makes it give up the whole mod.
std::optional<engine::JsonDocument> ModManager::ReadData(const std::string& fileName) {
    std::error_code ec;
    if (!fs::exists(fileName, ec)) return std::nullopt;
    std::string text = engine::ReadFileBounded(fileName, kMaxTableBytes);
    std::string error;
    engine::JsonDocument doc = engine::JsonDocument::Parse(text, &error);
    if (!doc.IsValid())
        throw std::runtime_error(fs::path(fileName).filename().string() + " is not valid JSON (" + error + ")");
    return doc;
}

bool ModManager::ReadMod(const std::string& modPath) {
    // A folder without a descriptor changes nothing, not even the picture folder of a mod
    // that is loaded.
    if (!IsFile(modPath + kDescriptor)) return false;
    std::string name;
    int version = 0;
    try {
        // Fills only the locals, so the static name and version still describe the earlier mod
        // while the version test below decides.
        ReadDescriptor(modPath, name, version);
    } catch (const std::exception& e) {
        m_modPath = modPath;
        m_modName = e.what();
        m_state = 3;
        engine::LogError("mod " + modPath + ": " + m_modName);
        return false;
    }
    // 107 and lower pass, 108 does not. The comparison sees the version after ReadDescriptor has
    // mapped the old number to 101.
    if (version > m_version) {
        // Refused before anything is replaced. A loaded mod stays loaded (its tables are
        // live), and after a failed build the tables stay blocked.
        if (m_state == 1 || m_state == 3) {
            ShowTip("该Mod版本ver." + std::to_string(version) + "太新，与游戏不兼容，请下载新版本游戏");
            return false;
        }
        // From state 0 or 2 there is no loaded mod to protect, so the refused mod is recorded with
        // its name and version. The table sources are still untouched.
        m_modPath = modPath;
        m_modName = name;
        m_modVersion = version;
        m_state = 2;
        return false;
    }
    // Set before the tables are read: if one of them fails, path and version keep naming the mod
    // that was tried, and only the name gives way to the error text.
    m_modPath = modPath;
    m_modName = name;
    m_modVersion = version;
    try {
        // Every file is read before any source is replaced, so a broken file leaves the
        // sources as they were.
        const auto& sources = GlobalCtrl::GetTableSources();
        // docs[i] belongs to sources[i]. A table without a file keeps its default document, and
        // the move below puts that in place too, so the mod gets an empty table there and not the
        // rows of the previous content.
        std::vector<engine::JsonDocument> docs(sources.size());
        for (size_t i = 0; i < sources.size(); ++i) {
            std::optional<engine::JsonDocument> doc = ReadData(modPath + sources[i].name + ".json");
            if (doc) docs[i] = std::move(*doc);
            else engine::LogWarning("mod " + modPath + " has no " + sources[i].name + ".json: that table stays empty");
        }
        GlobalCtrl::JoinInitThread();  // the first-start build must not be reading them
        // Only moves happen here; reading and parsing are finished, so a bad file can no longer
        // stop the replacement halfway and mix two sets of tables.
        for (size_t i = 0; i < sources.size(); ++i) *sources[i].holder = std::move(docs[i]);
    } catch (const std::exception& e) {
        m_modName = e.what();
        m_state = 3;
        engine::LogError("mod " + modPath + ": " + m_modName);
        return false;
    }
    m_state = 1;
    return true;
}

namespace {
// What was queued for the content just replaced must not run on the new one.
void ForgetQueuedEvents() { GameHooks::Run(GameHooks::Get().contentReplaced); }
}  // namespace

// The build comes after ReadMod has replaced the sources, and queued events are dropped only if
// that happened, since otherwise the old content is still in use. The state is tested again at the
// end because the build can fail as well: the result is then false while *read is true, which
// tells the caller that the old tables are gone.
bool ModManager::LoadMod(const std::string& modPath, bool* read) {
    const bool ok = ReadMod(modPath);
    if (read) *read = ok;
    if (!ok) return false;
    GlobalCtrl::InitAllDictionaryThread();
    ForgetQueuedEvents();
    return m_state == 1;
}

// The outcome is known only after the rebuild, so m_contentError is read after it and the mod
// state changes last. Queued events are dropped in both cases, because they belong to the content
// that was just replaced.
bool ModManager::RemoveMod() {
    GlobalCtrl::InitAllDictionary(true);
    ForgetQueuedEvents();
    if (GlobalCtrl::m_contentError) {
        // The built-in tables did not build: keep the game blocked and say why.
        m_state = 3;
        m_modName = GlobalCtrl::m_contentError->what();
        return false;
    }
    m_state = 0;
    m_modName.clear();
    return true;
}

// ---------------------------------------------------------------------------------------
// Where mods are found

namespace {

// HOME comes first, then the password database entry of the current user. Relative values are
// passed over, and the result is empty when neither source gives an absolute path, so callers have
// to test for that.
std::string HomeDir() {
    const char* home = std::getenv("HOME");
    if (home && *home == '/') return home;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir == '/') return pw->pw_dir;
    return "";
}

// One value of user-dirs.dirs: "$HOME/yyy" (yyy shell-escaped) or "/yyy", in double
// quotes; anything else is not a form the file may hold. Empty when refused.
std::string ParseUserDir(std::string_view value, const std::string& home) {
    // Blanks and the '\r' of a CRLF file would otherwise hide the closing quote from the next
    // test.
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
        value.remove_suffix(1);
    // The size test also catches a lone quote, which is front and back at once, and keeps size() -
    // 2 from wrapping around.
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return "";
    value = value.substr(1, value.size() - 2);
    std::string out;
    if (value.rfind("$HOME", 0) == 0) {
        value.remove_prefix(5);
        // After "$HOME" only the end or a '/' may follow, so "$HOMEwork/x" is refused. With home
        // "/home/u", "$HOME/DL" leaves "/DL" and becomes "/home/u/DL".
        if (!value.empty() && value.front() != '/') return "";
        out = home;
    } else if (value.empty() || value.front() != '/') {
        return "";
    }
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) ++i;
        out += value[i];
    }
    return out;
}

}  // namespace

std::string ModManager::GetDownloadDir() {
    const std::string home = HomeDir();
    const char* config = std::getenv("XDG_CONFIG_HOME");
    // An absolute XDG_CONFIG_HOME wins, then ~/.config; with neither, the file is skipped and only
    // the environment variable is left to try.
    std::string configDir = config && *config == '/' ? std::string(config) : home.empty() ? "" : home + "/.config";
    if (!configDir.empty()) {
        std::ifstream in(configDir + "/user-dirs.dirs");
        std::string line, found;
        // If the file could not be opened, the first getline fails, the loop body never runs and
        // the fallbacks below apply.
        while (std::getline(in, line)) {
            std::string_view l = line;
            while (!l.empty() && (l.front() == ' ' || l.front() == '\t')) l.remove_prefix(1);
            constexpr std::string_view key = "XDG_DOWNLOAD_DIR=";
            if (l.rfind(key, 0) != 0) continue;
            std::string dir = ParseUserDir(l.substr(key.size()), home);
            // A later assignment that ParseUserDir refuses does not erase an earlier good one.
            if (!dir.empty()) found = dir;  // the last assignment counts, as in a shell
        }
        if (!found.empty()) return found;
    }
    const char* env = std::getenv("XDG_DOWNLOAD_DIR");
    if (env && *env == '/') return env;
    return home.empty() ? "" : home + "/Downloads";
}

void ModManager::InitListMod() {
    m_listModInfo.clear();
    m_listModError.clear();
    std::string name;
    int version = 0, state = 0;
    // The data folder's own mod folder (it follows --data-dir).
    const std::string& data = engine::App::persistentDataPath();
    if (!data.empty()) {
        std::error_code ec;
        fs::path abs = fs::absolute(data, ec);  // mod pictures are told from resources by it
        // Normalising works on the text alone and follows no links. Started in "/opt/g", the data
        // path "./d/../save/" becomes "/opt/g/save/"; the trailing slash is then cut, so that
        // exactly one separator stands before "ZarnMod".
        std::string dir = ec ? data : abs.lexically_normal().string();
        while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
        std::string path = dir + "/ZarnMod/";
        if (GetModInfo(path, name, version, state))
            m_listModInfo.push_back(ModInfo::GetOne(path, name, version, state));
    }
    // Every folder under "ZarnMods" in the download folder.
    const std::string download = GetDownloadDir();
    if (download.empty()) return;
    const std::string root = download + "/ZarnMods";
    try {
        std::error_code ec;
        // The throwing overload is used here, so a folder that cannot be made reaches the handler
        // below and its reason ends up in m_listModError. Entries already found in the data folder
        // stay in the list.
        if (!fs::is_directory(root, ec)) fs::create_directories(root);
        std::vector<std::string> folders;
        for (const fs::directory_entry& e : fs::directory_iterator(root)) {
            // An entry whose type cannot be read is skipped and does not end the whole scan.
            std::error_code dirEc;
            if (e.is_directory(dirEc)) folders.push_back(e.path().filename().string());
        }
        // A stable order for the player: directory listings come in no useful order.
        std::sort(folders.begin(), folders.end());
        for (const std::string& f : folders) {
            std::string path = root + "/" + f + "/";
            if (GetModInfo(path, name, version, state))
                m_listModInfo.push_back(ModInfo::GetOne(path, name, version, state));
        }
    } catch (const fs::filesystem_error& e) {
        m_listModError = e.code() == std::errc::permission_denied
                             ? "access to the path \"" + root + "\" is denied"
                             : "cannot list \"" + root + "\": " + e.code().message();
        engine::LogError("mod discovery stopped: " + m_listModError);
    } catch (const std::exception& e) {
        m_listModError = e.what();
        engine::LogError("mod discovery stopped: " + m_listModError);
    }
}

// ---------------------------------------------------------------------------------------
// Settings and pictures

std::string ModManager::GetDownloadPage() {
    const std::string& data = engine::App::persistentDataPath();
    if (data.empty()) return "";
    const std::string file = data + "/mods.json";
    std::error_code ec;
    // symlink_status looks at the link itself, so a link to nowhere counts as present and is
    // reported by the file test below. Only a truly absent mods.json is silent.
    if (!fs::exists(fs::symlink_status(file, ec))) return "";
    try {
        if (!IsFile(file)) throw std::runtime_error("is not a file");
        std::string error;
        engine::JsonDocument doc = engine::JsonDocument::Parse(engine::ReadFileBounded(file, kMaxDescriptorBytes), &error);
        if (!doc.IsValid()) throw std::runtime_error("not valid JSON (" + error + ")");
        engine::JsonValue page = doc.Root().Get("downloadPage");
        // Leaving the setting out is normal, so it gives an empty page without a log line, unlike
        // a value of the wrong kind.
        if (!page.IsValid()) return "";
        if (!page.IsText()) throw std::runtime_error("\"downloadPage\" must be a text");
        std::string url = page.Str();
        if (!url.empty() && url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0)
            throw std::runtime_error("\"downloadPage\" must be an http or https address");
        return url;
    } catch (const std::exception& e) {
        engine::LogFileProblemOnce(file, std::string(e.what()) + "; the download button is hidden");
        return "";
    }
}

std::shared_ptr<engine::Sprite> ModManager::LoadPicture(const std::string& file) {
    std::string bytes;
    try {
        bytes = engine::ReadFileBounded(file, kMaxPictureBytes);
    } catch (const std::exception& e) {
        engine::LogWarning(std::string("mod picture refused: ") + e.what());
        return nullptr;
    }
    // PNG: an 8-byte signature, then the IHDR chunk with width and height (big-endian).
    static const unsigned char kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes are the signature (8), the chunk length (4), the type "IHDR" (4), width (4) and
    // height (4); be32(20) below reads up to byte 23, so the size has to be checked first.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSig, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
        engine::LogWarning("mod picture refused: " + file + " is not a PNG");
        return nullptr;
    }
    auto be32 = [&](size_t at) {
        // Read as unsigned, because a plain char of 0x80 or more could turn negative and spoil the
        // upper bits. The bytes 00 00 01 00 give 256.
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        return ((uint32_t)p[0] << 24) | ((uint32_t)p[1] << 16) | ((uint32_t)p[2] << 8) | p[3];
    };
    uint32_t w = be32(16), h = be32(20);
    // Checked on the header, before decoding: a small compressed file can declare huge dimensions,
    // and the byte limit on the file does not bound the decoded image. At four bytes a pixel,
    // 4096x4096 already takes 64 MiB.
    if (w == 0 || h == 0 || w > (uint32_t)kMaxPictureSide || h > (uint32_t)kMaxPictureSide) {
        engine::LogWarning("mod picture refused: " + file + " is " + std::to_string(w) + "x" + std::to_string(h) +
                           " pixels (at most " + std::to_string(kMaxPictureSide) + "x" +
                           std::to_string(kMaxPictureSide) + ")");
        return nullptr;
    }
    auto texture = engine::Texture::LoadMemory(bytes, file);
    if (!texture) return nullptr;  // logged by the decoder
    auto sprite = engine::Sprite::Create(texture);
    if (sprite) sprite->SetName(file);
    return sprite;
}

std::shared_ptr<engine::Sprite> ModManager::LoadItemSprite(const std::string& path, const std::string& defaultPath) {
    // The test for an empty m_modPath matters, since every path starts with the empty string and
    // plain resources would then be taken for mod files.
    const bool modFile = (!path.empty() && path.front() == '/') ||
                         (!m_modPath.empty() && path.rfind(m_modPath, 0) == 0);
    std::shared_ptr<engine::Sprite> sprite = modFile ? LoadPicture(path) : engine::Sprite::Load(path);
    // The default goes through Sprite::Load even when the failed path was a mod file. It is not
    // tried a second time when it was the path itself, and the result can still be null.
    if (!sprite && path != defaultPath) sprite = engine::Sprite::Load(defaultPath);
    return sprite;
}
