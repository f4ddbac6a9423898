#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/render/Renderer3D.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

namespace engine {

namespace {
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> list;
    return list;
}
size_t g_nextOrder = 0;
}  // namespace

Camera::Camera() : m_order(g_nextOrder++) {
    Cameras().push_back(this);
    Renderer3D::Install();
}

Camera::~Camera() {
    auto& l = Cameras();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

const std::vector<Camera*>& Camera::allCameras() { return Cameras(); }

bool Camera::isDrawing() const { return object() && isActiveAndEnabled(); }

std::vector<Camera*> Camera::DrawingCameras() {
    std::vector<Camera*> out;
    for (Camera* c : Cameras())
        if (c->isDrawing()) out.push_back(c);
    std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : Cameras())
        if (c->isDrawing() && c->object()->CompareTag("MainCamera") && (!best || c->depth < best->depth)) best = c;
    return best;
}

int Camera::targetWidth() const { return targetTexture ? targetTexture->width() : Window::width(); }
int Camera::targetHeight() const { return targetTexture ? targetTexture->height() : Window::height(); }

Rect Camera::pixelRect() const {
    float tw = float(targetWidth()), th = float(targetHeight());
    // The viewport is clipped to the target, as drawing clips it.
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {x0 * tw, y0 * th, std::max(0.0f, x1 - x0) * tw, std::max(0.0f, y1 - y0) * th};
}

int Camera::pixelWidth() const { return int(pixelRect().width + 0.5f); }
int Camera::pixelHeight() const { return int(pixelRect().height + 0.5f); }

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::One()) * Matrix4x4::Scale({1, 1, -1});
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().Inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        float h = std::max(orthographicSize, 1e-4f), w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, n, f);
    }
    return Matrix4x4::Perspective(std::clamp(fieldOfView, 1e-2f, 179.0f), aspect(), n, f);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector4 c = viewProjectionMatrix() * Vector4{world.x, world.y, world.z, 1};
    float w = std::fabs(c.w) > 1e-12f ? c.w : 1e-12f;
    float dist = Vector3::Dot(world - transform().position(), transform().forward());
    return {c.x / w * 0.5f + 0.5f, c.y / w * 0.5f + 0.5f, dist};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Ray Camera::ViewportPointToRay(Vector3 v) const {
    Matrix4x4 inv = viewProjectionMatrix().Inverse();
    float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    Vector3 nearP = inv.MultiplyPoint({nx, ny, -1});
    Vector3 farP = inv.MultiplyPoint({nx, ny, 1});
    Vector3 d = (farP - nearP).Normalized();
    if (d.SqrMagnitude() < 0.5f) d = transform().forward();
    return Ray(nearP, d);
}

Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Ray ray = ViewportPointToRay(v);
    Vector3 fwd = transform().forward();
    float along = Vector3::Dot(ray.direction, fwd);
    float nearDist = Vector3::Dot(ray.origin - transform().position(), fwd);
    if (std::fabs(along) < 1e-9f) return ray.origin;
    return ray.GetPoint((v.z - nearDist) / along);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

}  // namespace engine
