#include "game/player/SaveLoadManager.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <vector>

#include "engine/core/App.h"
#include "engine/core/Binary.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/prefs/Prefs.h"
#include "game/content/GamePlace.h"
#include "game/content/ModManager.h"
#include "game/content/NPC.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/BagItem.h"
#include "game/player/EquipmentObject.h"
#include "game/player/HeldItems.h"
#include "game/player/Player.h"
#include "game/player/SaveFormat.h"
#include "game/player/StorageBox.h"
#include "game/story/GameMission.h"
#include "game/story/GameTrigger.h"

std::array<SaveInfo, 6> SaveLoadManager::m_saveInfo;
SaveInfo SaveLoadManager::m_tmpInfo;
SaveLoadManager::SaveCounters SaveLoadManager::m_readCounters;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(SaveLoadManager::m_saveInfo, SaveLoadManager::m_tmpInfo,
                                                 SaveLoadManager::m_readCounters);


std::string g_folder;  // empty: the data folder
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshLocals = engine::Statics::Keep(g_folder);

// A preview needs only the front of the file.
constexpr size_t kPreviewBytes = 1u << 20;

void Tip(const std::string& text) { GlobalCtrl::ShowCenterTips(text, 2, false); }

// Saves that failed on the writer thread, shown as tips on the main thread: at the end of
// the next frame, or when anything waits for the saves.
std::mutex g_failedMutex;
std::vector<std::string> g_failed;
bool g_failureHook = false;
const bool kFreshWrites = (engine::Statics::OnReset([] {
                               engine::WaitForFileJobs();  // the last case's saves end in that case
                               std::lock_guard l(g_failedMutex);
                               g_failed.clear();
                           }),
                           engine::Statics::Keep(g_failureHook), true);

void ShowFailedSaves() {
    std::vector<std::string> failed;
    {
        std::lock_guard l(g_failedMutex);
        failed.swap(g_failed);
    }
    for (const std::string& tip : failed) Tip(tip);
}

// At most `maxBytes` of the file. Throws when it cannot be read; `whole` tells whether
// the file was longer.
std::string ReadFront(const std::string& path, size_t maxBytes, bool& whole) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    std::streamoff size = in.tellg();
    if (size < 0) throw std::runtime_error("cannot read " + path);
    size_t n = std::min((size_t)size, maxBytes);
    whole = (size_t)size <= maxBytes;
    std::string bytes(n, '\0');
    in.seekg(0);
    if (n && !in.read(bytes.data(), (std::streamsize)n)) throw std::runtime_error("cannot read " + path);
    return bytes;
}

// A failed load must not leave boxes that only the damaged file named: the next load
// keeps boxes its file does not name, and the next save would write them.
class AddedBoxes {
public:
    AddedBoxes() {
        for (const auto& [key, box] : Player::m_dicStorageBox) m_keys.push_back(key);
    }
    void Drop() {
        for (auto it = Player::m_dicStorageBox.begin(); it != Player::m_dicStorageBox.end();) {
            if (std::find(m_keys.begin(), m_keys.end(), it->first) != m_keys.end()) {
                ++it;
                continue;
            }
            if (it->second) it->second->Clear();
            it = Player::m_dicStorageBox.erase(it);
        }
    }

private:
    std::vector<std::string> m_keys;
};

// A save killed mid-write leaves its temporary file ("<file>.tmp<pid>") beside the career
// file; those of processes that no longer run are removed.
void RemoveStaleTemporaries(const std::string& folder, const std::string& file) {
    const std::string prefix = file + ".tmp";
    try {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            std::string name = entry.path().filename().string();
            if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
            std::string digits = name.substr(prefix.size());
            if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9) continue;
            pid_t pid = (pid_t)std::stol(digits);
            if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) std::filesystem::remove(entry.path(), ec);
        }
    } catch (const std::exception& e) {
        engine::LogWarning("cannot tidy " + folder + ": " + e.what());
    }
}

std::string FileNameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int SaveLoadManager::GetSlot(PlayerCareer career) {
    int c = (int)career;
    if (c < 10 || c > 60 || c % 10 != 0) return 0;
    return c / 10 - 1;
}

PlayerCareer SaveLoadManager::GetSlotCareer(int slot) {
    if (slot < 0 || slot > 5) return PlayerCareer::Warrior;
    return (PlayerCareer)(10 * (slot + 1));
}

std::string SaveLoadManager::GetFileName(PlayerCareer career) {
    static const char* const kNames[6] = {"Warrior.dat", "Archer.dat", "Mage.dat",
                                          "Summoner.dat", "Assassin.dat", "Poisoner.dat"};
    return kNames[GetSlot(career)];
}

std::string SaveLoadManager::GetFolder() { return g_folder.empty() ? engine::App::persistentDataPath() : g_folder; }

void SaveLoadManager::SetFolder(const std::string& folder) { g_folder = folder; }

std::string SaveLoadManager::GetFilePath(PlayerCareer career) {
    std::string folder = GetFolder();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + GetFileName(career);
}

std::string SaveLoadManager::WriteCareerFile(bool isCity) {
    engine::BinaryWriter w;
    w.WriteInt32(m_versionNo);
    SaveInfo::SavePreviewInfo(w);
    Player::WriteToBinary(w, isCity);
    int32_t npcNum = 0;
    for (const auto& [id, npc] : GlobalCtrl::m_dicNPC)
        if (npc) ++npcNum;
    w.WriteInt32(npcNum);
    for (const auto& [id, npc] : GlobalCtrl::m_dicNPC) {
        if (!npc) continue;
        w.WriteString(id);
        npc->WriteToBinary(w);
    }
    GameMission::WriteToBinary(w);
    GameTrigger::WriteToBinary(w);
    return w.Take();
}

void SaveLoadManager::Save(bool isCity) {
    if (isCity && !(Player::m_curPlace && Player::m_curPlace->m_type == PlaceType::City)) {
        Tip("错误：不能在副本里保存");
        return;
    }
    if (Player::m_dyingCount > 0 || !Player::m_playerCtrl) return;

    const std::string file = GetFileName(Player::m_career);
    std::string bytes;
    try {
        // What a workshop holds out of the bags is saved in them.
        HeldItems::PutBackScope held;
        bytes = WriteCareerFile(isCity);
    } catch (const std::exception& e) {
        Tip("Save failed<" + file + ">" + e.what());
        return;
    }
    // Without a data folder (no app started) nothing is written, least of all into the
    // working folder.
    const std::string folder = GetFolder();
    if (folder.empty()) {
        engine::LogError("no data folder: " + file + " is not saved");
        Tip("Save failed<" + file + ">no data folder");
        return;
    }
    engine::MakeDirectories(folder);
    if (!g_failureHook) {
        g_failureHook = true;
        engine::App::AddHook(engine::FramePhase::EndFrame, &ShowFailedSaves);
    }
    // The stored preferences (money, lives, stones) reach the disk first, so a crash after
    // the save never pairs the new save with older counters. Both writes run on the file
    // writer thread, in order; the main thread only hands them over.
    engine::Prefs::HandOverNow();
    const std::string path = GetFilePath(Player::m_career);
    engine::QueueFileJob(path, [path, folder, file, bytes = std::move(bytes)] {
        engine::Prefs::WaitWritten();
        // Written beside the old file and renamed over it only once it is on disk.
        if (!engine::WriteFileAtomic(path, bytes, 0600)) {
            int err = errno;
            std::lock_guard l(g_failedMutex);
            g_failed.push_back("Save failed<" + file + ">" + std::strerror(err));
            return;
        }
        RemoveStaleTemporaries(folder, file);
    });
}

void SaveLoadManager::WaitForSaves() {
    engine::WaitForFileJobs();
    ShowFailedSaves();
}

bool SaveLoadManager::Load(PlayerCareer career) {
    // The readers fill the model as they go, so a file that fails part-way would leave it
    // half overwritten: the model is kept as bytes first and put back after a failure.
    std::string before;
    try {
        before = WriteCareerFile(false);
    } catch (const std::exception& e) {
        engine::LogWarning(std::string("the model could not be kept before a load: ") + e.what());
    }
    // What a home save does not keep as it is.
    const std::shared_ptr<GamePlace> place = Player::m_curPlace;
    const bool indoor = Player::m_isIndoor;
    const engine::Vector3 pos = Player::m_tmpPos, forward = Player::m_tmpForward;
    const float cameraDis = CameraCtrl::m_cameraDis;
    const engine::Quaternion focus = CameraCtrl::m_focus ? CameraCtrl::m_focus->rotation() : engine::Quaternion{};
    if (LoadFile(GetFilePath(career), career)) return true;
    if (before.empty()) return false;
    // The counters never changed, and the failed file's header stays the last attempt's.
    const SaveInfo attempt = m_tmpInfo;
    const bool restored = ReadCareerBytes(before, std::nullopt, "the model kept before the load", false);
    m_tmpInfo = attempt;
    if (!restored) {
        engine::LogError("the model could not be put back after a failed load");
        return false;
    }
    Player::m_curPlace = place;
    Player::m_isIndoor = indoor;
    Player::m_tmpPos = pos;
    Player::m_tmpForward = forward;
    CameraCtrl::m_cameraDis = cameraDis;
    if (CameraCtrl::m_focus) CameraCtrl::m_focus->SetRotation(focus);
    return false;
}

bool SaveLoadManager::LoadFile(const std::string& path, std::optional<PlayerCareer> career) {
    WaitForSaves();  // a save of this file still on its way is read, not the one before
    if (!engine::FileExists(path)) {
        Tip("错误：文件路径" + path + "不存在，无法加载存档");
        return false;
    }
    std::string bytes;
    try {
        bool whole = false;
        bytes = ReadFront(path, kMaxFileBytes, whole);
        if (!whole) savefmt::Fail("the file is larger than any save");
    } catch (const std::exception& e) {
        engine::LogWarning("cannot load " + path + ": " + e.what());
        Tip("存档格式不兼容");
        return false;
    }
    return LoadBytes(bytes, career, path);
}

bool SaveLoadManager::LoadBytes(const std::string& bytes, std::optional<PlayerCareer> career, const std::string& name) {
    return ReadCareerBytes(bytes, career, name, true);
}

bool SaveLoadManager::ReadCareerBytes(const std::string& bytes, std::optional<PlayerCareer> career,
                                      const std::string& name, bool publishCounters) {
    // Only the readers fill slots from here on: the pools may check held instances cheaply.
    EquipmentObject::LoadScope pieceScope;
    BagItem::LoadScope stackScope;
    // Everything from the version on is guarded: a damaged file ends in a tip.
    AddedBoxes boxes;
    try {
        engine::BinaryReader r(bytes);
        int32_t version = r.ReadInt32();
        if (version > m_versionNo) {
            Tip("存档文件版本号为" + std::to_string(version) + "，当前程序支持的最高版本号为" +
                std::to_string(m_versionNo) + "，无法加载存档");
            return false;
        }
        // A fresh record, so an old header does not keep the mod of an earlier attempt.
        m_tmpInfo = SaveInfo{};
        m_tmpInfo.ReadFromBinary(r, version);
        m_tmpInfo.m_isEmpty = false;
        if (!ModManager::CheckSaveDataValid(m_tmpInfo.m_modState, m_tmpInfo.m_modName)) return false;

        m_readCounters = SaveCounters{};
        Player::ReadFromBinary(r, version);

        int32_t npcNum = savefmt::ReadCount(r, savefmt::kString + savefmt::kNPCRecord);
        for (int32_t i = 0; i < npcNum; ++i) {
            std::string id = r.ReadString();
            auto it = GlobalCtrl::m_dicNPC.find(id);
            if (it == GlobalCtrl::m_dicNPC.end() || !it->second)
                savefmt::Fail("the save names the NPC \"" + id + "\", which the NPC table lacks");
            it->second->ReadFromBinary(r, version);
        }
        GameMission::ReadFromBinary(r, version);
        GameTrigger::ReadFromBinary(r, version);
        if (!r.AtEnd()) savefmt::Fail(std::to_string(r.remaining()) + " bytes follow the trigger section");

        if (career && Player::m_career != *career) {
            boxes.Drop();
            return false;
        }
        std::string id;
        if (!Player::CheckBagID(id)) {
            boxes.Drop();
            Tip("存档数据不兼容，存在当前没有的ID<" + GlobalCtrl::EscapeRichText(id) + ">");
            return false;
        }
    } catch (const std::exception& e) {
        boxes.Drop();
        engine::LogWarning("cannot load " + name + ": " + e.what());
        Tip("存档格式不兼容");
        return false;
    } catch (...) {
        boxes.Drop();
        engine::LogWarning("cannot load " + name);
        Tip("存档格式不兼容");
        return false;
    }
    // The whole file has been read: only now do the device-wide counters change.
    if (!publishCounters) return true;
    Player::SetLife(m_readCounters.life);
    Player::SetMoney(m_readCounters.money);
    Player::SetMagicStone(m_readCounters.magicStone);
    Player::SetStrength(m_readCounters.strength);
    return true;
}

void SaveLoadManager::ReadSaveInfo(const std::string& path, SaveInfo& info) {
    info = SaveInfo{};
    if (!engine::FileExists(path)) return;
    const std::string file = FileNameOf(path);
    try {
        bool whole = false;
        std::string bytes = ReadFront(path, kPreviewBytes, whole);
        engine::BinaryReader r(bytes);
        int32_t version = r.ReadInt32();
        if (version < kOldestVersion || version > m_versionNo) {
            Tip(file + "存档文件版本号为" + std::to_string(version) + "，与当前程序不兼容，无法加载存档");
            return;
        }
        SaveInfo read;
        read.ReadFromBinary(r, version);
        read.m_isEmpty = false;
        info = read;
    } catch (const std::exception& e) {
        info = SaveInfo{};
        Tip("SaveInfoError<" + file + ">" + e.what());
    }
}

void SaveLoadManager::RefreshAllSaveInfo() {
    WaitForSaves();
    for (int slot = 0; slot < 6; ++slot) ReadSaveInfo(GetFilePath(GetSlotCareer(slot)), m_saveInfo[slot]);
}
