// zarn-content [DIR]: loads the 33 content tables from DIR (default: the asset folder's
// Json/; a mod folder works too) the way the game builds them, and prints one line per
// table with its row count. Values that look wrong but play (an NPC, monster or summon
// whose look does not resolve, ...) are warnings on stderr naming the table, row, id and
// key (the exit code stays 0); on the first error it names them and exits with 1, so a
// mod author can find the broken cell.
#include <cstdio>
#include <string>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "game/content/ModManager.h"
#include "game/core/GlobalCtrl.h"
#include "game/world/BodyTemplates.h"

int main(int argc, char** argv) {
    if (argc > 2 || (argc == 2 && (std::string(argv[1]) == "-h" || std::string(argv[1]) == "--help"))) {
        std::printf("usage: zarn-content [DIR]\n  checks the 33 content tables in DIR (default %s/Json)\n",
                    engine::Resources::Root().c_str());
        return argc > 2 ? 2 : 0;
    }
    std::string dir = argc == 2 ? argv[1] : engine::Resources::Root() + "/Json";
    if (!dir.empty() && dir.back() != '/') dir += '/';
    engine::SetStderrLevel(engine::LogLevel::Warning);

    GlobalCtrl::m_contentError.reset();
    try {
        GlobalCtrl::ReadTables([&](const std::string& name) { return engine::ReadFile(dir + name + ".json"); });
    } catch (const ContentError& e) {
        GlobalCtrl::m_contentError = e;
    }
    if (!GlobalCtrl::m_contentError) GlobalCtrl::InitAllDictionaryThread();

    if (const auto& e = GlobalCtrl::m_contentError) {
        std::printf("error: table %s, row %s, id \"%s\", key \"%s\": %s\n", e->m_table.c_str(),
                    e->m_row >= 0 ? std::to_string(e->m_row).c_str() : "-", e->m_id.c_str(), e->m_key.c_str(),
                    e->m_reason.c_str());
        return 1;
    }
    WarnUnresolvedBodyLooks();
    for (const auto& source : GlobalCtrl::GetTableSources())
        std::printf("%-18s %zu rows\n", source.name, GlobalCtrl::GetTableRowCount(source));
    std::printf("all %zu tables built from %s", GlobalCtrl::GetTableSources().size(), dir.c_str());
    if (size_t n = GlobalCtrl::m_contentWarnings.size()) std::printf(" with %zu warning%s (on stderr)", n, n == 1 ? "" : "s");
    std::printf("\n");
    return 0;
}
