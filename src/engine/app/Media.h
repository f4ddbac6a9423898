#pragma once
// Plugs the media facilities into the frame for an app run: input (fed by the window's
// events), UI events and canvas drawing, tweens and audio, and the template readers of UI
// components. Call once after Window::Init (the window's event pump must run before input
// is applied).
namespace engine {
void InstallMedia();
}  // namespace engine
