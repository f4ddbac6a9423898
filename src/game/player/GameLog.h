#pragma once
// One diary entry. Entries are pooled and never destroyed.
#include <deque>
#include <string>

#include "game/player/BinaryIO.h"

class GameLog {
public:
    int m_day = 0;           // the day count when it was written
    std::string m_date;      // that day's date text, in the language of that moment
    std::string m_description;

    static std::deque<GameLog*> m_listLog;  // free entries

    static GameLog* GetOne();
    void Recycle();

    void WriteToBinary(BinaryWriter& writer) const;
    void ReadFromBinary(BinaryReader& reader, int versionNo);

private:
    bool m_inPool = false;
};
