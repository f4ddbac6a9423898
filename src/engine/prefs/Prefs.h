#pragma once
// Stored preferences: int, float and string values by key. A set takes effect at once in
// memory; at the end of a frame in which it changed the store's text is handed to a writer
// thread, so the frame never waits on the disk. The writer writes the newest text (changes
// that come close together go out as one write, so a crash loses at most the last tenth of
// a second), as one file in the data folder, written to a temporary file, flushed and
// renamed into place. Quit and Flush() wait until it is on disk.
#include <string>

namespace engine {

class Prefs {
public:
    // Loads the store from `file` (a missing file is an empty store; a damaged one is
    // logged, kept aside as <file>.bad and replaced by an empty store).
    static void Open(const std::string& file);
    static void Close();  // writes what changed and waits for it

    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    static bool Save();          // writes now, on the calling thread
    static void FlushIfDirty();  // the app calls it at the end of each frame: hands the change to the writer
    // Hands any change to the writer and waits until everything is on disk (before a
    // career save, at quit); false when the last write failed.
    static bool Flush();
    // Flush in two halves, for a caller that must not wait on the disk: the change goes to
    // the writer now (main thread), and any thread may then wait until it is on disk.
    static void HandOverNow();
    static bool WaitWritten();
    static bool IsDirty();  // changed since last handed to the writer
};

}  // namespace engine
