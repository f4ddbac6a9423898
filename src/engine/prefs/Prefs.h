#pragma once
// Stored preferences: int, float and string values by key. A set takes effect at once in
// memory; the store is written at the end of every frame in which it changed and on quit,
// as one file in the data folder, written to a temporary file and renamed into place.
#include <string>

namespace engine {

class Prefs {
public:
    // Loads the store from `file` (a missing file is an empty store; a damaged one is
    // logged, kept aside as <file>.bad and replaced by an empty store).
    static void Open(const std::string& file);
    static void Close();  // saves if changed

    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    static bool Save();          // writes now
    static void FlushIfDirty();  // the app calls it at the end of each frame
    static bool IsDirty();
};

}  // namespace engine
