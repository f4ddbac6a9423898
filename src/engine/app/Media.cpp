/*
 * Feeds window events to input, starts UI events, tweens and audio (without a device when
 * headless), and at shutdown ends the tweens before audio closes.
 */
#include "engine/app/Media.h"

#include "engine/audio/Audio.h"
#include "engine/core/App.h"
#include "engine/input/Input.h"
#include "engine/render/Window.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"

namespace engine {

void InstallMedia() {
    Input::Install();
    Window::AddEventListener([](const SDL_Event& e) { Input::HandleSdlEvent(e); });
    EventSystem::Install();
    Tweens::Install();
    Audio::Init(App::isHeadless());
    App::AddHook(FramePhase::Shutdown, [] {
        Tweens::KillAll();
        Audio::Shutdown();
    });
    ui::RegisterComponentReaders();
}

}  // namespace engine
