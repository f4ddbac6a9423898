#pragma once
// A data folder for this run alone: the given path with the process id added, made empty
// now and removed when the run ends, so two runs side by side never share a save or
// remove each other's files.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace bench {
inline std::string FreshDataDir(const std::string& path) {
    static std::string dir;  // one per run
    dir = path + "-" + std::to_string(getpid());
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir, ec);
    static const bool kRemovedAtExit = (std::atexit([] {
                                            std::error_code e;
                                            std::filesystem::remove_all(dir, e);
                                        }),
                                        true);
    (void)kRemovedAtExit;
    return dir;
}
}  // namespace bench
