#pragma once
// The career files: one per career in the data folder ("Warrior.dat" ... "Poisoner.dat"),
// written whole on every save and read whole on every load, and the six save previews.
// A save goes to a temporary file beside the old one, is flushed to disk and renamed over
// it, so a crash or a kill at any moment leaves the previous save or the new one.
#include <array>
#include <optional>
#include <string>

#include "game/core/Enums.h"
#include "game/player/SaveInfo.h"

class SaveLoadManager {
public:
    static constexpr int m_versionNo = 202402200;
    // The oldest version the previews accept.
    static constexpr int kOldestVersion = 202203240;
    // Larger files are damage, not saves.
    static constexpr size_t kMaxFileBytes = 64u << 20;

    static std::array<SaveInfo, 6> m_saveInfo;  // by slot
    static SaveInfo m_tmpInfo;                  // the header of the last load attempt

    // The device-wide counters of a career file, read by Player::ReadFromBinary. They reach
    // the stored preferences only when the whole file has loaded.
    struct SaveCounters {
        int life = 9;
        int money = 0;
        int magicStone = 0;
        int strength = 0;
    };
    static SaveCounters m_readCounters;

    // Rewrites the current career's file. isCity true saves the hero where it stands and is
    // refused with a tip outside a city; false stores the hero at home. Nothing happens
    // while the dying countdown runs or without a hero. The bytes are made here; the file
    // is written and flushed on the file writer thread (a failure tips at the end of the
    // frame), and every read of the file waits for it.
    static void Save(bool isCity);
    // Waits until every save handed to the writer is on disk, and shows any failure's tip.
    static void WaitForSaves();
    // Fills the model from that career's file; false with a tip when it cannot (no tip
    // when the file holds another career), and the model is then as it was before.
    static bool Load(PlayerCareer career);
    // Re-reads the six previews; unreadable or incompatible files give empty slots.
    static void RefreshAllSaveInfo();

    // Slot = career / 10 - 1; a career outside the six counts as Warrior.
    static int GetSlot(PlayerCareer career);
    static PlayerCareer GetSlotCareer(int slot);
    static std::string GetFileName(PlayerCareer career);
    static std::string GetFilePath(PlayerCareer career);
    // The folder of the career files: the data folder, unless a tool or test set one.
    static std::string GetFolder();
    static void SetFolder(const std::string& folder);

    // The bytes Save writes for the live model.
    static std::string WriteCareerFile(bool isCity);
    // Load for a file at any path. `career` is the career asked for; without one the file's
    // own career is accepted.
    static bool LoadFile(const std::string& path, std::optional<PlayerCareer> career);
    // The same for the bytes of a file; `name` names it in the log.
    static bool LoadBytes(const std::string& bytes, std::optional<PlayerCareer> career, const std::string& name);
    // LoadBytes, with the read counters written to the stored preferences or not.
    static bool ReadCareerBytes(const std::string& bytes, std::optional<PlayerCareer> career, const std::string& name,
                                bool publishCounters);
    // The preview of one file, as the refresh reads each slot.
    static void ReadSaveInfo(const std::string& path, SaveInfo& info);
};
