// Time from process start to the start screen's menu: each iteration runs the headless
// game (the zarn next to this program) on a play script that quits as soon as the menu is
// up, with the build variant that has no store login. The game's own figure (from when its
// library loaded to the menu) is the counter game_ms_to_menu. Goal: under 0.5 s.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace {
std::string Zarn() { return fs::read_symlink("/proc/self/exe").parent_path().string() + "/zarn"; }

struct Setup {
    std::string dir, script, data;
    Setup() {
        char tmpl[] = "/tmp/zarn-bench-startup-XXXXXX";
        dir = mkdtemp(tmpl) ? tmpl : "/tmp";
        script = dir + "/menu.json";
        data = dir + "/data";
        std::ofstream(script) << R"([{"waitFor": "menuShown", "equals": true, "frames": 1000000}, {"quit": 0}])";
    }
    ~Setup() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// Runs zarn once; false when it failed. `menuMs` gets the game's own figure.
bool RunOnce(const Setup& s, double& menuMs) {
    std::string log = s.dir + "/out.txt";
    std::vector<std::string> args{Zarn(), "--headless", "--script", s.script, "--data-dir", s.data};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    if (rc != 0) return false;
    int status = 0;
    waitpid(pid, &status, 0);
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch m;
    if (std::regex_search(text, m, std::regex("menu shown ([0-9]+) ms"))) menuMs = std::stod(m[1]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ProcessStartToMenu(benchmark::State& state) {
    Setup s;
    double menuMs = 0;
    fs::create_directories(s.data);
    std::ofstream(s.data + "/services.json") << R"({"versionType": 0})";
    if (!RunOnce(s, menuMs)) {
        state.SkipWithError(("cannot run " + Zarn()).c_str());
        return;
    }
    double total = 0;
    for (auto _ : state) {
        if (!RunOnce(s, menuMs)) {
            state.SkipWithError("zarn failed");
            return;
        }
        total += menuMs;
    }
    state.counters["game_ms_to_menu"] = total / (double)state.iterations();
}
BENCHMARK(BM_ProcessStartToMenu)->Unit(benchmark::kMillisecond)->Iterations(10);
}  // namespace

BENCHMARK_MAIN();
