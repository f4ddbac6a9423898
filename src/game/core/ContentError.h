#pragma once
// A fault of a content table: which table, row, id and key, and why. The content build
// throws it and GlobalCtrl keeps the first one for the start screen and the checker.
#include <stdexcept>
#include <string>

class ContentError : public std::runtime_error {
public:
    ContentError(std::string table, int row, std::string id, std::string key, std::string reason);
    std::string m_table;
    int m_row;  // index of the row in its file, from 0; -1 when not about one row
    std::string m_id;
    std::string m_key;
    std::string m_reason;
};
