#pragma once
// Cameras: a perspective (field of view) or orthographic (half height) view from the
// object's transform, looking along its forward (+z). Each enabled camera on an active
// object draws the 3D scene every frame, lowest depth first, into its viewport rectangle
// of its target: a render texture (a UI RawImage shows it) or the screen. Only objects
// whose layer is in the culling mask are drawn; the default mask leaves out the minimap
// and preview layers.
//
// Screen points are pixels of the camera's target with the origin at the lower left, y up
// (as input gives them); z is the distance in world units in front of the camera.
// Viewport points are 0..1 across the camera's rectangle. Every matrix and ray works
// headless (the target then has the window's virtual size).
//
// Template data, "components": {"camera": {"fieldOfView": 60, "near": 0.3, "far": 1000,
//   "depth": 0, "rect": [x, y, w, h], "clear": "color"|"depth"|"nothing",
//   "background": [r,g,b,a], "cullingMask": "everything" | [layer numbers],
//   "orthographic": false, "size": 5, "headlight": false, "effects": true, "bodies": true,
//   "targetTexture": {"name": "GodessDisplay", "width": 512, "height": 512}}}
// (a named target texture is shared: RenderAssets::FindRenderTexture finds it by name).
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Geometry3D.h"
#include "engine/render/Matrix4x4.h"
#include "engine/resources/Templates.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags {
    SolidColor,  // colour and depth
    Depth,       // depth only: draws over what earlier cameras drew
    Nothing,
};

class Camera : public Behaviour {
public:
    ZARN_BEHAVIOUR(Camera)
    // The layer of things only the minimap shows (markers); cameras leave it out unless
    // their mask names it. It is the physics layer "MiniMap".
    static constexpr int kMiniMapLayer = 9;
    // The layer of models shown only in pictures (the goddess display, previews), drawn by
    // the cameras that render them into textures.
    static constexpr int kPreviewLayer = 30;
    static constexpr int kDefaultCullingMask = ~((1 << kMiniMapLayer) | (1 << kPreviewLayer));

    Camera();
    ~Camera() override;

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;           // drawing order; higher draws later (on top)
    Rect rect{0, 0, 1, 1};     // viewport, normalized over the target
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    Color backgroundColor{0.36f, 0.52f, 0.70f, 1};
    int cullingMask = kDefaultCullingMask;  // layers drawn
    bool orthographic = false;
    float orthographicSize = 5;  // half the view's height in world units
    // Null: the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    // Lights what it sees from over its own shoulder instead of by the scene's sun
    // (previews of a model in a picture).
    bool headlight = false;
    // Clears to the scene's sky (RenderSettings) instead of the background colour, or to
    // the indoor dark while it looks into a room (RoomInView).
    bool sky = false;
    // Draws particles and trails (and a figure's hand glow). A map view turns them off:
    // at its scale they are specks, and a big fight has tens of thousands of them.
    bool effects = true;
    // Draws the bodies a marker stands for (Renderable::isMarkedBody). A map view turns it
    // off: it shows them by their markers, and a crowd's models cost more than the map.
    bool bodies = true;

    // The enabled camera tagged "MainCamera" on an active object with the lowest depth.
    static Camera* main();
    // Every camera that exists (enabled or not), in creation order.
    static const std::vector<Camera*>& allCameras();
    // The cameras that draw this frame, by depth (equal depths in creation order).
    static std::vector<Camera*> DrawingCameras();
    static void DrawingCameras(std::vector<Camera*>& out);  // the same into a kept list

    // The target's size in pixels (render texture, else the screen).
    int targetWidth() const;
    int targetHeight() const;
    // The viewport in target pixels (origin lower left).
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;
    // Kept until the camera's place, turn, lens or viewport changes: HUD bars and damage
    // numbers ask for it (and for screen points) once each a frame.
    Matrix4x4 viewProjectionMatrix() const;
    Frustum frustum() const { return Frustum::FromMatrix(viewProjectionMatrix()); }

    // What projecting a world point needs of the camera, taken once for a loop over many
    // points (a crowd's damage numbers): the same figures as the calls below.
    struct View {
        Matrix4x4 viewProjection;
        Vector3 position, forward;
        Rect pixels;
        Vector3 ViewportPoint(Vector3 world) const {
            const float* m = viewProjection.m.data();
            const float cx = m[0] * world.x + m[4] * world.y + m[8] * world.z + m[12];
            const float cy = m[1] * world.x + m[5] * world.y + m[9] * world.z + m[13];
            const float cw = m[3] * world.x + m[7] * world.y + m[11] * world.z + m[15];
            const float w = std::fabs(cw) > 1e-12f ? cw : 1e-12f;
            const float dist = Vector3::Dot(world - position, forward);
            return {cx / w * 0.5f + 0.5f, cy / w * 0.5f + 0.5f, dist};
        }
        Vector3 ScreenPoint(Vector3 world) const {
            const Vector3 v = ViewportPoint(world);
            return {pixels.x + v.x * pixels.width, pixels.y + v.y * pixels.height, v.z};
        }
    };
    // The view as it is now, worked out again only when its key changed.
    const View& KeptView() const;
    Vector3 WorldToViewportPoint(Vector3 world) const { return KeptView().ViewportPoint(world); }
    Vector3 WorldToScreenPoint(Vector3 world) const { return KeptView().ScreenPoint(world); }
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const { return ScreenPointToRay(Vector3{screen.x, screen.y, 0}); }

    // Whether the camera draws objects of this layer.
    bool Sees(int layer) const { return layer >= 0 && layer < 32 && (cullingMask & (1 << layer)) != 0; }
    bool isDrawing() const;

private:
    // What the kept view was worked out from: the transform chain's last write (no world
    // pose is worked out to check it), the lens and the viewport in its target.
    struct ViewKey {
        uint64_t stamp = 0;
        float fieldOfView = 0, nearClip = 0, farClip = 0, orthographicSize = 0;
        float x = 0, y = 0, w = 0, h = 0;
        int targetW = 0, targetH = 0;
        bool orthographic = false;
        bool operator==(const ViewKey&) const = default;
    };
    mutable ViewKey m_viewKey;
    mutable bool m_viewKept = false;
    mutable View m_view;
};

}  // namespace engine
