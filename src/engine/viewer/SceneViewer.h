#pragma once
// The developer view of a scene (zarn --scene NAME): the scene in a window with a camera
// that flies freely. WASD moves (Q/E down and up, Shift faster), dragging with the left or
// right mouse button turns, the wheel moves forward and back. It starts at the scene's first
// "Player" point when it has one, else above the middle of its ground.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/resources/Templates.h"

namespace engine {

class FreeLookCamera : public Behaviour {
public:
    ZARN_BEHAVIOUR(FreeLookCamera)
    float speed = 12;             // units a second
    float turnSpeed = 0.25f;      // degrees a pixel of drag
    void Update() override;

private:
    float m_yaw = 0, m_pitch = 20;
    bool m_init = false;
};

class SceneViewer {
public:
    // Makes the camera and asks for the scene (with SceneLook installed, and the window
    // open); App::Run then shows it. False, with a log line, for an unknown scene.
    static bool Start(const std::string& sceneName);
    // Where the camera starts for a parsed scene file.
    static void StartPose(JsonValue scene, Vector3& position, Vector3& euler);
};

}  // namespace engine
