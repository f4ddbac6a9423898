#pragma once
// The career files. Only the save call that quitting makes is here; the file frame, the
// slots and loading come with the save files.
class SaveLoadManager {
public:
    // Rewrites the current career's file; nothing is written until the save files land.
    static void Save(bool isCity);
};
