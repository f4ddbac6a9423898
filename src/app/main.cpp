// zarn: the game executable.
#include <cstdio>
#include <string>

#include "engine/core/App.h"
#include "engine/core/Scene.h"

int main(int argc, char** argv) {
    engine::AppOptions options;
    std::string error;
    bool help = false;
    if (!engine::App::ParseArgs(argc, argv, options, error, help)) {
        std::fprintf(stderr, "zarn: %s\n%s", error.c_str(), engine::App::Usage());
        return 2;
    }
    if (help) {
        std::fputs(engine::App::Usage(), stdout);
        return 0;
    }
    if (!engine::App::Init(options)) return 1;
    engine::SceneManager::LoadScene("StartMenu");
    int code = engine::App::Run();
    engine::App::Shutdown();
    return code;
}
