#pragma once
// The game camera: an orbit camera under the focus rig "CameraFocus" that the hero moves,
// its shake, and the tap that opens a character or chest card. Also the minimap rig, the
// keep-across-loads marker and the new-game preview rig. The rigs are templates built
// here: "CameraFocus", "CameraMiniMap", "CameraMiniMapTotal" and "PlayerModelDisplay".
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "game/core/Enums.h"

namespace engine {
class Camera;
class Collider;
}  // namespace engine
class PlayerCtrl;

class CameraCtrl : public engine::Behaviour {
public:
    static constexpr float kMinDis = 8;
    static constexpr float kMaxDis = 18;
    static constexpr float kDefaultDis = 15;

    // One camera state for the whole game.
    static engine::Transform* m_focus;      // the camera's parent
    static engine::Transform* m_transform;  // the camera's own
    static engine::Camera* m_camera;
    static float m_cameraDis;  // distance from the focus, 8-18
    static float m_maxVerticalAngle;
    static float m_minVerticalAngle;
    static float m_cameraShakeTime;  // seconds of shaking left
    static int m_cameraShakeType;    // 0 weak, 1 medium, 2 strong
    static engine::Rect m_cameraRect;  // the viewport from before the shake
    static bool m_resetCamera;         // a shake moved the viewport
    static float m_fps;                // viewport jitters per second
    static float m_frameTime;
    static bool m_moving;    // the movement stick is being dragged
    static bool m_rotating;  // the camera is being dragged

    // Starts or replaces a shake; the viewport from before the first one is kept.
    static void Shake(float duration, int type);
    // Puts the viewport back when a shake moved it, so screens never appear shifted.
    static void CheckScreenRect();
    // Distance 15, camera re-placed.
    static void InitCameraDis();
    static void AddCameraDis(float dis);

    // The angle from the vertical for a distance: unclamped, 0.57 at 18 to 0.92 at 8.
    static float GetVerticalAngle(float dis);
    // The shake amplitude of a type at the current distance, 0.01-0.1.
    static float GetShakeAmplitude(int type);
    // Places the camera behind the focus and looks at it.
    static void PlaceCamera();
    // One frame of shaking; false when no shake runs (the viewport is restored then).
    static bool UpdateShake();
    // The tap on the world: a card for the character or chest under the pointer.
    static void MousePick();
    // The card for what a tap hit, by the collider's tag.
    static void OpenInfo(engine::Collider* collider);

    void Start() override;
    // After the hero moved the focus in its Update.
    void LateUpdate() override;
    void OnDestroy() override;

    const char* ClassName() const override { return "CameraCtrl"; }
};

// On the minimap rig "CameraMiniMap", which the hero controller moves.
class CameraMiniMapCtrl : public engine::Behaviour {
public:
    engine::Transform* m_transformMiniCamera = nullptr;  // the rig's camera, set on the object
    static engine::Transform* m_transform;
    static engine::Transform* m_transformCamera;

    void Start() override;
    void OnDestroy() override;
    const char* ClassName() const override { return "CameraMiniMapCtrl"; }
};

// Keeps its object across scene loads.
class DontDestroyCtrl : public engine::Behaviour {
public:
    void Start() override;
    const char* ClassName() const override { return "DontDestroyCtrl"; }
};

// The new-game preview: a camera filming a hero body parked at (0, -600, 0). Its picture
// is the camera's target texture.
class PlayerDisplayCtrl : public engine::Behaviour {
public:
    engine::Camera* m_camera = nullptr;  // the preview camera, set on the object
    engine::Weak<PlayerCtrl> m_playerCtrl;
    static PlayerDisplayCtrl* m_instance;

    static void ShowCamera(PlayerCareer career);
    static void ShowOne(PlayerCareer career);
    static void HideCamera();

    void OnDestroy() override;
    const char* ClassName() const override { return "PlayerDisplayCtrl"; }
};
