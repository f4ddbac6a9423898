// The resident memory of a headless play-through: the game itself, run as a player runs it
// (zarn --headless with the hour-long play script of tests/long played twice over, two hours
// of game time), its memory read at every round's memory dump. Reported: the resident size
// after the first hour, the largest it reached in the second hour and the growth between
// them, the peak, and the wall time. Goals: at most 150 MB resident, flat after the first hour
// (growth within the allocator's noise, a few MB). An argument sets the hours (2 unless told).
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "DataDir.h"

namespace {

struct Dump {
    double gameMinutes = 0;
    long rssKB = 0;
};

// A "memory" dump line: {"frame":..,"gameMinutes":..,"rssKB":..,...}.
bool ParseDump(const std::string& line, Dump& d) {
    auto field = [&](const char* key, double& out) {
        size_t at = line.find(std::string("\"") + key + "\":");
        if (at == std::string::npos) return false;
        out = std::strtod(line.c_str() + at + std::char_traits<char>::length(key) + 3, nullptr);
        return true;
    };
    double rss = 0;
    if (line.rfind("{\"frame\":", 0) != 0 || !field("gameMinutes", d.gameMinutes) || !field("rssKB", rss)) return false;
    d.rssKB = (long)rss;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int hours = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2;
    namespace fs = std::filesystem;
    const fs::path zarn = fs::read_symlink("/proc/self/exe").parent_path() / "zarn";
    const fs::path source = fs::path(ZARN_SOURCE_DIR) / "tests/long/hour.json";
    std::ifstream in(source);
    std::stringstream text;
    text << in.rdbuf();
    std::string script = text.str();
    // The hour is 48 rounds; the same rounds again for every further hour.
    const std::string rounds = "\"repeat\": 48";
    size_t at = script.find(rounds);
    if (!in || at == std::string::npos) {
        std::fprintf(stderr, "no hour script with %s at %s\n", rounds.c_str(), source.c_str());
        return 1;
    }
    script.replace(at, rounds.size(), "\"repeat\": " + std::to_string(48 * hours));
    // Its closing check of the frame count, for as many hours.
    const std::string frames = "\"equals\": \"216000\"";
    if (size_t f = script.find(frames); f != std::string::npos)
        script.replace(f, frames.size(), "\"equals\": \"" + std::to_string(216000 * hours) + "\"");
    const fs::path dir = bench::FreshDataDir("/tmp/zarn-bench-playthrough");
    const fs::path scriptFile = dir / "hours.json";
    std::ofstream(scriptFile) << script;

    const std::string command = zarn.string() + " --headless --play Warrior --place GP1001 --seed 29 --script " +
                                scriptFile.string() + " --data-dir " + (dir / "data").string() + " 2>" + (dir / "stderr.txt").string();
    auto t0 = std::chrono::steady_clock::now();
    FILE* out = popen(command.c_str(), "r");
    if (!out) {
        std::fprintf(stderr, "could not run %s\n", zarn.c_str());
        return 1;
    }
    std::vector<Dump> dumps;
    char buf[4096];
    while (std::fgets(buf, sizeof buf, out)) {
        Dump d;
        if (ParseDump(buf, d)) dumps.push_back(d);
    }
    int status = pclose(out);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (dumps.empty()) {
        std::fprintf(stderr, "the play-through wrote no memory dumps (exit status %d)\n", status);
        return 1;
    }
    long peak = 0, afterFirstHour = -1, laterPeak = 0;
    for (const Dump& d : dumps) {
        peak = std::max(peak, d.rssKB);
        if (d.gameMinutes <= 60.5) afterFirstHour = d.rssKB;
        else laterPeak = std::max(laterPeak, d.rssKB);
    }
    std::printf("headless play-through, %d game hours (%zu memory dumps) in %.0f s of wall time; the game %s\n", hours,
                dumps.size(), seconds,
                WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "passed every check of its script"
                                                                : "failed a check of its script (see its log)");
    for (const Dump& d : dumps)
        if ((int)(d.gameMinutes + 0.5) % 15 == 0 || &d == &dumps.back())
            std::printf("  at %6.1f game minutes: %7.1f MB resident\n", d.gameMinutes, d.rssKB / 1024.0);
    std::printf("resident: peak %.1f MB (goal <= 150 MB)\n", peak / 1024.0);
    if (afterFirstHour >= 0 && laterPeak > 0)
        std::printf("after the first hour %.1f MB, the most after it %.1f MB: growth %.1f MB (goal: flat)\n",
                    afterFirstHour / 1024.0, laterPeak / 1024.0, (laterPeak - afterFirstHour) / 1024.0);
    return 0;
}
