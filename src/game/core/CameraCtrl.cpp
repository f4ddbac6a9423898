/*
 * Keeps the one game camera on an arc above and behind its parent, shakes it by shifting its
 * viewport, and builds the camera rigs as templates. CameraCtrl::Start publishes the camera
 * through statics, and LateUpdate then works in a fixed order: screen check, shake, placing,
 * picking. The shared distance drives everything else, since the angle, the position and the
 * strength of a shake are all derived from it. The minimap and preview classes publish their rigs
 * through statics too, and an OnDestroy withdraws only what its own object published. The
 * registrations at the end run during static initialisation.
 */
#include "game/core/CameraCtrl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Layers.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/resources/Templates.h"
#include "engine/ui/EventSystem.h"
#include "game/core/GameHooks.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"

using engine::Object;
using engine::Vector3;

engine::Transform* CameraCtrl::m_focus = nullptr;
engine::Transform* CameraCtrl::m_transform = nullptr;
engine::Camera* CameraCtrl::m_camera = nullptr;
float CameraCtrl::m_cameraDis = CameraCtrl::kDefaultDis;
float CameraCtrl::m_maxVerticalAngle = 0.85f;
float CameraCtrl::m_minVerticalAngle = 0.5f;
float CameraCtrl::m_cameraShakeTime = 0;
int CameraCtrl::m_cameraShakeType = 0;
engine::Rect CameraCtrl::m_cameraRect{0, 0, 1, 1};
bool CameraCtrl::m_resetCamera = false;
float CameraCtrl::m_fps = 20;
// Seconds gathered towards the next viewport jitter.
float CameraCtrl::m_frameTime = 0;
bool CameraCtrl::m_moving = false;
bool CameraCtrl::m_rotating = false;

engine::Transform* CameraMiniMapCtrl::m_transform = nullptr;
engine::Transform* CameraMiniMapCtrl::m_transformCamera = nullptr;
// Null until the first ShowCamera builds the rig, and again once that rig is destroyed.
PlayerDisplayCtrl* PlayerDisplayCtrl::m_instance = nullptr;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(CameraCtrl::m_focus, CameraCtrl::m_transform, CameraCtrl::m_camera,
                                                 CameraCtrl::m_cameraDis, CameraCtrl::m_maxVerticalAngle,
                                                 CameraCtrl::m_minVerticalAngle, CameraCtrl::m_cameraShakeTime,
                                                 CameraCtrl::m_cameraShakeType, CameraCtrl::m_cameraRect,
                                                 CameraCtrl::m_resetCamera, CameraCtrl::m_fps, CameraCtrl::m_frameTime,
                                                 CameraCtrl::m_moving, CameraCtrl::m_rotating,
                                                 CameraMiniMapCtrl::m_transform, CameraMiniMapCtrl::m_transformCamera,
                                                 PlayerDisplayCtrl::m_instance);
}  // namespace

// ---- the orbit camera ----

float CameraCtrl::GetVerticalAngle(float dis) {
    // A straight line through the maximum angle at distance 10 and the minimum at 20. The default
    // 15 gives 0.5 + 0.35 * 5 / 10 = 0.675 radians, so zooming in lowers the camera towards the
    // horizon.
    return m_minVerticalAngle + (m_maxVerticalAngle - m_minVerticalAngle) * (20 - dis) / 10;
}

// Dividing by the distance makes a shake weaker when zoomed out: type 2 gives 0.6 / 15 = 0.04 at
// the default and 0.075 at 8. Type 0 and unknown types use 0.1, which the lower bound lifts to
// 0.01 beyond distance 10.
float CameraCtrl::GetShakeAmplitude(int type) {
    float a = type == 1 ? 0.3f : type == 2 ? 0.6f : 0.1f;
    return std::clamp(a / m_cameraDis, 0.01f, 0.1f);
}

void CameraCtrl::PlaceCamera() {
    if (!m_transform || !m_focus) return;
    // The save section and the zoom write the distance; keep a damaged value in range.
    if (!(m_cameraDis >= kMinDis)) m_cameraDis = std::isnan(m_cameraDis) ? kDefaultDis : kMinDis;
    // The check above is written negated because every comparison with NaN is false; by this point
    // the distance is a number, and infinity ends up at the maximum.
    if (m_cameraDis > kMaxDis) m_cameraDis = kMaxDis;
    float d = m_cameraDis;
    float theta = GetVerticalAngle(d);
    // The offset is local, so the camera swings round when the focus turns. At distance 15 it is
    // about (0, 11.7, -9.4).
    m_transform->SetLocalPosition({0, d * std::cos(theta), -d * std::sin(theta)});
    m_transform->LookAt(m_focus->position() + Vector3{0, 1, 0});
}

// While this returns true, LateUpdate neither places the camera nor picks, so the camera keeps its
// local position during a shake.
bool CameraCtrl::UpdateShake() {
    if (m_cameraShakeTime <= 0) {
        if (m_resetCamera) {
            if (m_camera) m_camera->rect = m_cameraRect;
            m_resetCamera = false;
            // Gives the next shake a head start: with 20 jitters a second the interval is 0.05 s,
            // so its first jitter comes after little more than 0.02 s.
            m_frameTime = 0.03f;
        }
        return false;
    }
    float a = GetShakeAmplitude(m_cameraShakeType);
    // Set before the viewport really moves, so a Shake call from now on cannot save a shifted
    // viewport as the original.
    m_resetCamera = true;
    float dt = engine::Time::deltaTime;
    m_cameraShakeTime -= dt;
    m_frameTime += dt;
    if (m_frameTime > 1 / m_fps) {
        m_frameTime = 0;
        float r1 = engine::Random::Value(), r2 = engine::Random::Value();
        // Maps each random value from 0..1 to -a..a: with a = 0.04, a value of 0.75 shifts the
        // viewport by 0.02.
        if (m_camera) m_camera->rect = {a * (2 * r1 - 1), a * (2 * r2 - 1), 1, 1};
    }
    return true;
}

// A running shake is replaced, not added to: the new duration counts even when it is shorter, and
// zero ends the shake at the next UpdateShake.
void CameraCtrl::Shake(float duration, int type) {
    if (!m_resetCamera && m_camera) m_cameraRect = m_camera->rect;
    m_cameraShakeTime = duration;
    m_cameraShakeType = type;
}

// Needed because LateUpdate returns before UpdateShake while a screen is open, which would freeze
// the viewport in its last shifted place. The remaining time and m_resetCamera stay, so the shake
// goes on after the screen closes.
void CameraCtrl::CheckScreenRect() {
    if (m_resetCamera && m_camera) m_camera->rect = m_cameraRect;
}

void CameraCtrl::InitCameraDis() {
    m_cameraDis = kDefaultDis;
    PlaceCamera();
}

// Changes only the number; the camera moves at the next PlaceCamera. Adding 5 to 15 stops at 18.
void CameraCtrl::AddCameraDis(float dis) {
    float d = m_cameraDis + dis;
    // std::clamp would let NaN through, so the old distance is kept instead.
    if (std::isnan(d)) return;
    m_cameraDis = std::clamp(d, kMinDis, kMaxDis);
}

// The camera must already hang under its focus, because the parent is read once here. A later
// camera that starts takes over the statics.
void CameraCtrl::Start() {
    m_focus = transform().parent();
    m_transform = &transform();
    m_camera = object()->GetComponent<engine::Camera>();
}

void CameraCtrl::OnDestroy() {
    // An old camera destroyed after a new one has started must not clear the new one's pointers.
    // Ending the shake also keeps this camera's saved viewport from being put on its successor;
    // the distance survives.
    if (m_transform == &transform()) {
        m_focus = nullptr;
        m_transform = nullptr;
        m_camera = nullptr;
        m_resetCamera = false;
        m_cameraShakeTime = 0;
    }
}

void CameraCtrl::LateUpdate() {
    if (m_transform != &transform()) return;  // only the one game camera
    if (GlobalCtrl::m_isInUI) return;
    // Runs before the hold check below, so a shake still plays while cameraHeld stops the camera.
    if (UpdateShake()) return;
    if (GlobalCtrl::CheckOutOfUI()) return;  // the tap that closed a screen selects nothing
    if (const auto& held = GameHooks::Get().cameraHeld; held && held()) return;
    // Placed first, so that picking works with this frame's view.
    PlaceCamera();
    MousePick();
}

// ---- minimap rig, keeper, preview ----

void CameraMiniMapCtrl::Start() {
    // The builder sets m_transformMiniCamera on the object; it has to be there before this runs,
    // as it is copied only once.
    m_transform = &transform();
    m_transformCamera = m_transformMiniCamera;
}

void CameraMiniMapCtrl::OnDestroy() {
    if (m_transform == &transform()) {
        m_transform = nullptr;
        m_transformCamera = nullptr;
    }
}

void DontDestroyCtrl::Start() { Object::DontDestroyOnLoad(object()); }

// Builds the rig on first use and reuses it afterwards. m_instance is set only once the component
// is found, so a failed attempt leaves it null and the next call tries again.
void PlayerDisplayCtrl::ShowCamera(PlayerCareer career) {
    if (!m_instance) {
        Object* obj = engine::Templates::Instantiate("PlayerModelDisplay");
        PlayerDisplayCtrl* ctrl = obj ? obj->GetComponent<PlayerDisplayCtrl>() : nullptr;
        if (!ctrl) {
            engine::LogError("PlayerModelDisplay: no preview rig");
            if (obj) Object::Destroy(obj);
            return;
        }
        m_instance = ctrl;
        Object::DontDestroyOnLoad(obj);
        obj->transform().SetPosition({0, -600, 0});
    }
    // The rig's builder leaves the camera object inactive, so it is switched on at every show.
    if (m_instance->m_camera) m_instance->m_camera->object()->SetActive(true);
    ShowOne(career);
}

void PlayerDisplayCtrl::OnDestroy() {
    if (m_instance == this) m_instance = nullptr;
}

// ---- the rig templates ----

namespace {
// Shared by both map cameras. Each call creates its own square render texture, so the two pictures
// do not overwrite each other.
engine::Camera* AddMiniMapCamera(Object* obj, float size, int textureSize, const char* textureName) {
    auto* cam = obj->AddComponent<engine::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = size;
    cam->targetTexture = engine::RenderTexture::Create(textureSize, textureSize, textureName);
    // The map: ground, buildings and the markers of the units (their bodies only where they
    // have none: the heroes, pets); no particle specks.
    cam->cullingMask = engine::Camera::kDefaultCullingMask | engine::Layers::Mask(engine::Layers::kMiniMap);
    cam->effects = false;
    cam->bodies = false;
    return cam;
}

// The constant exists only so that its initialiser runs the registrations; the returned true
// carries no meaning.
const bool kRegistered = [] {
    using engine::Templates;
    Templates::RegisterBehaviour("CameraCtrl", [] { return std::make_unique<CameraCtrl>(); });
    Templates::RegisterBehaviour("CameraMiniMapCtrl", [] { return std::make_unique<CameraMiniMapCtrl>(); });
    Templates::RegisterBehaviour("DontDestroyCtrl", [] { return std::make_unique<DontDestroyCtrl>(); });
    Templates::RegisterBehaviour("PlayerDisplayCtrl", [] { return std::make_unique<PlayerDisplayCtrl>(); });

    // The focus the hero moves and turns; the game camera orbits it.
    Templates::RegisterBuilder("CameraFocus", [](engine::Transform* parent) {
        Object* focus = Object::Create("CameraFocus", parent);
        focus->AddComponent<DontDestroyCtrl>();
        // Made a child of the focus because CameraCtrl::Start takes its parent as the point to
        // orbit.
        Object* camObj = Object::Create("Main Camera", &focus->transform());
        camObj->SetTag("MainCamera");
        auto* cam = camObj->AddComponent<engine::Camera>();
        cam->cullingMask = ~engine::Layers::Mask(engine::Layers::kMiniMap);  // markers only on the minimap
        cam->sky = true;
        camObj->AddComponent<CameraCtrl>();
        return focus;
    });
    // The minimap rig that follows the hero; its picture goes to the HUD's minimap.
    Templates::RegisterBuilder("CameraMiniMap", [](engine::Transform* parent) {
        Object* rig = Object::Create("CameraMiniMap", parent);
        rig->AddComponent<DontDestroyCtrl>();
        Object* camObj = Object::Create("MiniMapCamera", &rig->transform());
        AddMiniMapCamera(camObj, 20, 256, "CameraMiniMap");
        rig->AddComponent<CameraMiniMapCtrl>()->m_transformMiniCamera = &camObj->transform();
        return rig;
    });
    // The whole-scene map camera, placed per scene from its "SceneMiniMap/" asset.
    Templates::RegisterBuilder("CameraMiniMapTotal", [](engine::Transform* parent) {
        Object* obj = Object::Create("CameraMiniMapTotal", parent);
        AddMiniMapCamera(obj, 50, 512, "CameraMiniMapTotal");
        return obj;
    });
    // The new-game preview: the body stands at the rig facing +z, the camera looks back.
    Templates::RegisterBuilder("PlayerModelDisplay", [](engine::Transform* parent) {
        Object* rig = Object::Create("PlayerModelDisplay", parent);
        Object* camObj = Object::Create("PreviewCamera", &rig->transform());
        camObj->transform().SetLocalPosition({0, 1.1f, 4});
        camObj->transform().SetLocalRotation(engine::Quaternion::Euler(5, 180, 0));
        auto* cam = camObj->AddComponent<engine::Camera>();
        cam->fieldOfView = 35;
        cam->targetTexture = engine::RenderTexture::Create(512, 768, "PlayerModelDisplay");
        // Off until ShowCamera, so an unused preview films nothing.
        camObj->SetActive(false);
        rig->AddComponent<PlayerDisplayCtrl>()->m_camera = cam;
        return rig;
    });
    return true;
}();
}  // namespace
