#pragma once
// The start shared by the looks tools: the game's options (after the tool's own were taken
// out), a window, the meadow GP1003 with the camera rig, and a kept "Stage" object carrying
// the tool's behaviour; runs the frames and saves --screenshot at the end. A screenshot
// without --frames is taken after kShotFrames, so the picture is written without anybody
// closing the window.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/Media.h"
#include "engine/app/WorldSystems.h"
#include "engine/core/App.h"
#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLook.h"
#include "engine/render/Window.h"
#include "engine/resources/Scene.h"
#include "engine/resources/Templates.h"

constexpr long kShotFrames = 120;  // the stage is set and its effects are under way

template <class StageBehaviour>
int RunLooksStage(const char* tool, std::vector<char*>& gameArgs) {
    engine::AppOptions options;
    std::string error;
    bool help = false;
    if (!engine::App::ParseArgs((int)gameArgs.size(), gameArgs.data(), options, error, help)) {
        std::fprintf(stderr, "%s: %s\n", tool, error.c_str());
        return 2;
    }
    if (!options.screenshot.empty() && options.frames < 0) options.frames = kShotFrames;
    if (!engine::App::Init(options) || !engine::Window::Init()) return 1;
    engine::InstallMedia();
    engine::InstallWorldSystems();
    engine::SceneLook::Install();
    engine::SceneManager::LoadScene("GP1003");
    engine::Object* rig = engine::Templates::Instantiate("CameraFocus");
    engine::Object::DontDestroyOnLoad(rig);
    engine::Object* stage = engine::Object::Create("Stage");
    engine::Object::DontDestroyOnLoad(stage);
    stage->AddComponent<StageBehaviour>();
    int code = engine::App::Run();
    if (!options.screenshot.empty() && !options.headless) engine::Renderer::SaveScreenshot(options.screenshot);
    engine::App::Shutdown();
    return code;
}
