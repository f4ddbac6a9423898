/*
 * Puts a free-flying camera into a named scene. Start checks the name, builds a camera object that
 * outlives scene loads, gives it the pose StartPose works out from the scene's JSON, and then
 * requests the load. From then on FreeLookCamera::Update turns mouse and keys into rotation and
 * movement. It takes its first angles from the transform, so the pose has to be set before the
 * first update.
 */
#include "engine/viewer/SceneViewer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/DataRead.h"
#include "engine/render/SceneLook.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Scene.h"

namespace engine {

void FreeLookCamera::Update() {
    Transform& t = transform();
    // The first update adopts the pose already on the transform. A pitch read as 350 becomes -10;
    // left at 350, the clamp would throw the view to 89 at the first drag.
    if (!m_init) {
        Vector3 e = t.eulerAngles();
        m_pitch = e.x > 180 ? e.x - 360 : e.x;
        m_yaw = e.y;
        m_init = true;
    }
    if (Input::GetMouseButton(MouseButton::Left) || Input::GetMouseButton(MouseButton::Right)) {
        Vector2 d = Input::mouseDelta();
        m_yaw += d.x * turnSpeed;
        m_pitch = std::clamp(m_pitch - d.y * turnSpeed, -89.0f, 89.0f);  // screen y is up
    }
    t.SetEulerAngles({m_pitch, m_yaw, 0});
    // Unscaled time lets the camera fly at the same speed while game time is slowed or stopped.
    const float dt = Time::unscaledDeltaTime;
    float v = speed * (Input::GetKey(Key::LeftShift) || Input::GetKey(Key::RightShift) ? 4.0f : 1.0f) * dt;
    Vector3 move;
    if (Input::GetKey(Key::W) || Input::GetKey(Key::Up)) move += t.forward();
    if (Input::GetKey(Key::S) || Input::GetKey(Key::Down)) move -= t.forward();
    if (Input::GetKey(Key::D) || Input::GetKey(Key::Right)) move += t.right();
    if (Input::GetKey(Key::A) || Input::GetKey(Key::Left)) move -= t.right();
    if (Input::GetKey(Key::E)) move += Vector3::Up();
    if (Input::GetKey(Key::Q)) move -= Vector3::Up();
    // Normalizing keeps W and D together no faster than W alone. The wheel term has no dt because
    // a scroll delta is already an amount per frame.
    move = move.Normalized() * v + t.forward() * (Input::mouseScrollDelta().y * 2.0f);
    t.Translate(move);
}

ZARN_REGISTER_BEHAVIOUR(FreeLookCamera);

void SceneViewer::StartPose(JsonValue scene, Vector3& position, Vector3& euler) {
    using namespace render3d;
    // Above the middle of the ground, looking down the length of the scene.
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    JsonValue ground = scene.Get("ground");
    for (size_t i = 0; i < ground.Size(); ++i) {
        Vector3 c, s;
        if (!ground[i].Get("center").ReadVec3(c) || !ground[i].Get("size").ReadVec3(s)) continue;
        if (c.y < -30) continue;  // rooms below the map
        lo = {std::min(lo.x, c.x - s.x / 2), std::min(lo.y, c.y + s.y / 2), std::min(lo.z, c.z - s.z / 2)};
        hi = {std::max(hi.x, c.x + s.x / 2), std::max(hi.y, c.y + s.y / 2), std::max(hi.z, c.z + s.z / 2)};
    }
    // Without readable ground lo.x is still 1e9 and hi.x -1e9; zeroing both starts the camera at
    // (0, 25, -10).
    if (lo.x > hi.x) lo = hi = {};
    position = {(lo.x + hi.x) / 2, hi.y + 25, lo.z - 10};
    euler = {35, 0, 0};
    JsonValue points = scene.Get("points");
    for (size_t i = 0; i < points.Size(); ++i) {
        Vector3 p;
        if (points[i].Get("type").Text() != "Player" || !points[i].Get("position").ReadVec3(p)) continue;
        // Above the arrival point, looking across the ground's middle.
        Vector3 mid{(lo.x + hi.x) / 2, p.y, (lo.z + hi.z) / 2};
        Vector3 dir = mid - p;
        dir.y = 0;
        // With the point at the origin and the middle 50 units along +z, dir is (0, 0, 1), so the
        // camera stands at (0, 9, -4) with yaw 0; a middle along +x gives yaw 90. Within one unit
        // of the middle, forward is used.
        dir = dir.SqrMagnitude() > 1 ? dir.Normalized() : Vector3::Forward();
        position = p + Vector3{0, 9, 0} - dir * 4;
        euler = {28, std::atan2(dir.x, dir.z) * kRad2Deg, 0};
        return;
    }
}

bool SceneViewer::Start(const std::string& name) {
    if (!Resources::IsSafeName(name)) {
        LogError("refused scene name \"" + name + "\"");
        return false;
    }
    if (!Resources::Exists("Scenes/" + name)) {
        LogError("no scene \"" + name + "\" (assets/Scenes/" + name + ".json)");
        return false;
    }
    Object* o = Object::Create("FreeLookCamera");
    // The camera exists before the load requested below, so it has to survive the change of scene.
    Object::DontDestroyOnLoad(o);
    o->SetTag("MainCamera");
    auto* cam = o->AddComponent<Camera>();
    cam->farClipPlane = 600;
    cam->sky = true;
    o->AddComponent<FreeLookCamera>();
    Vector3 pos, euler;
    if (auto text = Resources::LoadText("Scenes/" + name)) StartPose(JsonDocument::Parse(*text).Root(), pos, euler);
    o->transform().SetPosition(pos);
    o->transform().SetEulerAngles(euler);
    // The sky of the scene once it is built.
    SceneManager::AddLoadHook([weak = Weak<Camera>(cam)](const std::string&, JsonValue) {
        // The hook can outlive the camera, so it holds a weak reference and does nothing once that
        // is empty.
        if (Camera* c = weak.Get()) c->backgroundColor = SceneLook::sky();
    });
    SceneManager::LoadScene(name);
    LogInfo("scene view of " + name + ": WASD to move, Q/E down and up, drag to turn");
    return true;
}

}  // namespace engine
