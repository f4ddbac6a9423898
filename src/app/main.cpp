// zarn: the game executable. Opens the window (or runs headless), starts the media and
// services, and loads the first scene, whose start screen drives the start-up.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/Media.h"
#include "engine/app/WorldSystems.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLook.h"
#include "engine/render/Window.h"
#include "engine/resources/Scene.h"
#include "engine/script/PlayScript.h"
#include "engine/services/MinorProtection.h"
#include "engine/ui/UI.h"
#include "engine/viewer/SceneViewer.h"
#include "game/core/GameProbes.h"
#include "game/core/JourneyProbes.h"
#include "game/hero/HeroProbes.h"
#include "game/hero/careers/CareerProbes.h"
#include "game/monsters/MonsterProbes.h"
#include "game/screens/start/UI_StartMenuUI.h"
#include "game/world/ChallengeProbes.h"
#include "game/screens/start/DeveloperStart.h"
#include "game/screens/items/ItemsProbes.h"
#include "game/screens/life/LifeProbes.h"
#include "game/screens/pets/PetProbes.h"
#include "game/story/StoryProbes.h"
#include "game/screens/menus/RoomProbes.h"
#include "game/screens/talk/TalkProbes.h"
#include "game/screens/travel/TravelProbes.h"
#include "game/screens/records/RecordsProbes.h"
#include "game/world/WorldProbes.h"

int main(int argc, char** argv) {
    engine::AppOptions options;
    std::string error;
    bool help = false;
    // The game's developer options first; the engine parses what is left.
    std::vector<std::string> args(argv, argv + argc);
    bool devOk = DeveloperStart::TakeArgs(args, error);
    std::vector<char*> rest;
    for (std::string& a : args) rest.push_back(a.data());
    if (!devOk || !engine::App::ParseArgs((int)rest.size(), rest.data(), options, error, help)) {
        std::fprintf(stderr, "zarn: %s\n%s%s", error.c_str(), engine::App::Usage(), DeveloperStart::Usage());
        return 2;
    }
    if (help) {
        std::fputs(engine::App::Usage(), stdout);
        std::fputs(DeveloperStart::Usage(), stdout);
        return 0;
    }
    if (!options.script.empty() && !engine::PlayScript::Load(options.script, error)) {
        std::fprintf(stderr, "zarn: play script %s: %s\n", options.script.c_str(), error.c_str());
        return 2;
    }
    if (!engine::App::Init(options)) return 1;
    engine::App::QuitOnSignals();  // SIGTERM saves as the window's close button does
    if (!engine::Window::Init()) return 1;
    engine::Renderer::drawEvery = options.drawEvery;
    engine::InstallMedia();
    engine::InstallWorldSystems();  // navmesh, physics, agents and animators of scenes
    engine::SceneLook::Install();   // the drawn shapes and lights of scenes
    engine::services::Install();
    UI_StartMenuUI::ApplyServiceConfig();
    RegisterGameProbes();
    RegisterWorldProbes();
    RegisterHeroProbes();
    RegisterCareerProbes();
    RegisterMonsterProbes();
    RegisterStoryProbes();
    RegisterLifeProbes();
    RegisterPetProbes();
    RegisterItemsProbes();
    RegisterTravelProbes();
    RegisterRecordsProbes();
    RegisterChallengeProbes();
    RegisterJourneyProbes();
    RegisterTalkProbes();
    RegisterRoomProbes();
    if (DeveloperStart::Requested()) {
        DeveloperStart::Install(!options.script.empty());  // the script waits for the place
    } else if (!options.script.empty()) {
        engine::PlayScript::Start();
    }
    if (!options.scene.empty()) {
        if (!engine::SceneViewer::Start(options.scene)) return 2;  // developer view of one scene
    } else {
        engine::SceneManager::LoadScene("StartMenu");
    }
    int code = engine::App::Run();
    // A run stopped from outside (a signal, a test's deadline) says where its script stood.
    if (engine::PlayScript::running()) {
        int n = engine::PlayScript::currentStep();
        const auto& steps = engine::PlayScript::steps();
        std::string at = n >= 1 && n <= (int)steps.size() ? steps[n - 1].where + ": " + steps[n - 1].text : "";
        engine::LogInfo("play script: stopped at " + at);
    }
    if (!options.screenshot.empty() && !options.headless) engine::Renderer::SaveScreenshot(options.screenshot);
    engine::App::Shutdown();
    return code;
}
