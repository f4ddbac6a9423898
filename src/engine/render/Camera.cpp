/*
 * Keeps a list of the cameras that exist and turns each one's transform, lens and viewport into
 * matrices, pixel rectangles and picking rays. The constructor and destructor maintain the list,
 * from which main() and DrawingCameras() pick those that draw. World-to-screen projection goes
 * through KeptView(), which caches the combined matrix under a key of its inputs; the way back
 * inverts that matrix into a ray and measures along it. At the end a template reader builds a
 * camera from JSON and throws on bad data.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <stdexcept>

#include "engine/render/DataRead.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer3D.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

namespace engine {

namespace {
std::vector<Camera*>& Cameras() {
    // Kept past static destruction: objects may outlive it.
    static std::vector<Camera*>& list = *new std::vector<Camera*>;
    return list;
}
}  // namespace

Camera::Camera() {
    Cameras().push_back(this);
    Renderer3D::Install();
}

Camera::~Camera() {
    auto& l = Cameras();
    // Erasing closes the gap without reordering the rest, so the list stays in creation order,
    // which the tie-breaks in main() and DrawingCameras() rest on.
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

const std::vector<Camera*>& Camera::allCameras() { return Cameras(); }

// The object test comes first, so a camera without an object counts as not drawing; main() relies
// on this when it calls object()->CompareTag.
bool Camera::isDrawing() const { return object() && isActiveAndEnabled(); }

std::vector<Camera*> Camera::DrawingCameras() {
    std::vector<Camera*> out;
    DrawingCameras(out);
    return out;
}

void Camera::DrawingCameras(std::vector<Camera*>& out) {
    // Clearing keeps the vector's capacity, so a list reused from frame to frame soon stops
    // allocating.
    out.clear();
    for (Camera* c : Cameras())
        if (c->isDrawing()) out.push_back(c);
    // Insertion sort: stable like a stable sort, but needs no buffer (the cameras are few).
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j) std::swap(out[j], out[j - 1]);
}

Camera* Camera::main() {
    Camera* best = nullptr;
    // The strict comparison keeps the earlier camera on equal depths: of two tagged cameras at
    // depth 0, the one created first wins.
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
    // The far edges are clamped on their own, not the width. A rect with x -0.5 and width 1 on a
    // target 800 wide runs from 0 to 0.5, so it gives 400 pixels; one wholly outside gives 0.
    float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {x0 * tw, y0 * th, std::max(0.0f, x1 - x0) * tw, std::max(0.0f, y1 - y0) * th};
}

int Camera::pixelWidth() const { return int(pixelRect().width + 0.5f); }
int Camera::pixelHeight() const { return int(pixelRect().height + 0.5f); }

float Camera::aspect() const {
    Rect r = pixelRect();
    // An empty viewport (a target of no size, or a rect outside it) yields 1, which spares the
    // projection a division by zero.
    return r.width > 0 && r.height > 0 ? r.width / r.height : 1.0f;
}

Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform& t = transform();
    // The object looks along +z but view space looks along -z, so z is flipped here. The object's
    // scale is left out on purpose of the matrix: a scaled parent must not stretch the view.
    return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::One()) * Matrix4x4::Scale({1, 1, -1});
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().Inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
    // The clip distances and lens are public fields that code may set to anything, so they are
    // limited here: near stays above 0 and far stays beyond near, or the matrix could not be
    // inverted for rays.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        float h = std::max(orthographicSize, 1e-4f), w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, n, f);
    }
    return Matrix4x4::Perspective(std::clamp(fieldOfView, 1e-2f, 179.0f), aspect(), n, f);
}

const Camera::View& Camera::KeptView() const {
    // The values follow the field order of ViewKey. Whatever new setting changes the matrices or
    // the viewport must join the key too, or the old view would be handed out after it changes.
    const ViewKey key{transform().ChainStamp(), fieldOfView, nearClipPlane, farClipPlane, orthographicSize,
                      rect.x, rect.y, rect.width, rect.height, targetWidth(), targetHeight(), orthographic};
    // The flag forces the first calculation. The result refers to the member itself, so a later
    // call after a change overwrites what an earlier caller still refers to.
    if (!m_viewKept || !(key == m_viewKey)) {
        m_view.viewProjection = projectionMatrix() * worldToCameraMatrix();
        m_view.position = transform().position();
        m_view.forward = transform().forward();
        m_view.pixels = pixelRect();
        m_viewKey = key;
        m_viewKept = true;
    }
    return m_view;
}

Matrix4x4 Camera::viewProjectionMatrix() const { return KeptView().viewProjection; }

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
    const Rect r = KeptView().pixels;
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    // The inverse of ViewportToScreenPoint. On a viewport without width or height the coordinate
    // becomes 0 instead of a division by zero; z passes through.
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}


Ray Camera::ViewportPointToRay(Vector3 v) const {
    Matrix4x4 inv = viewProjectionMatrix().Inverse();
    // Viewport 0..1 becomes clip -1..1, so the centre 0.5 maps to 0. Unprojecting that point at
    // depths -1 and 1 gives its place on the near and far planes, and the ray starts on the near
    // one.
    float nx = v.x * 2 - 1, ny = v.y * 2 - 1;
    Vector3 nearP = inv.MultiplyPoint({nx, ny, -1});
    Vector3 farP = inv.MultiplyPoint({nx, ny, 1});
    Vector3 d = (farP - nearP).Normalized();
    // A normalized direction has a squared length of about 1; less than half means the two points
    // gave no usable direction, and the camera's forward stands in.
    if (d.SqrMagnitude() < 0.5f) d = transform().forward();
    return Ray(nearP, d);
}

Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const {
    Ray ray = ViewportPointToRay(v);
    Vector3 fwd = transform().forward();
    // v.z is measured along forward, not along the slanting ray, so the rest of the distance is
    // divided by the ray's share of forward. With near 0.3 and z 10 the centre ray goes 9.7
    // further; a ray towards a corner goes more.
    float along = Vector3::Dot(ray.direction, fwd);
    float nearDist = Vector3::Dot(ray.origin - transform().position(), fwd);
    if (std::fabs(along) < 1e-9f) return ray.origin;
    return ray.GetPoint((v.z - nearDist) / along);
}

Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

// ---- template data ----

namespace {
void Need(bool ok, const std::string& what) {
    if (!ok) throw std::runtime_error("camera: " + what);
}

void ReadCamera(Object& obj, JsonValue d) {
    using namespace render3d;
    Need(d.IsObject(), "not an object");
    auto* c = obj.AddComponent<Camera>();
    c->SetEnabled(false);  // a camera with bad data stays off rather than drawing wrongly
    if (d.Has("fieldOfView")) Need(ReadFloatIn(d.Get("fieldOfView"), 1, 179, c->fieldOfView), "bad \"fieldOfView\"");
    if (d.Has("near")) Need(ReadFloatIn(d.Get("near"), 0.001f, 1e5f, c->nearClipPlane), "bad \"near\"");
    if (d.Has("far")) Need(ReadFloatIn(d.Get("far"), 0.01f, 1e6f, c->farClipPlane), "bad \"far\"");
    // Checked after both reads and even when just one was given: a near of 2000 with the default
    // far of 1000 is refused.
    Need(c->farClipPlane > c->nearClipPlane, "\"far\" must be beyond \"near\"");
    if (d.Has("depth")) Need(ReadFloatIn(d.Get("depth"), -1e6f, 1e6f, c->depth), "bad \"depth\"");
    if (d.Has("rect")) {
        JsonValue r = d.Get("rect");
        float v[4];
        Need(r.IsArray() && r.Size() == 4, "\"rect\" must be [x, y, width, height]");
        for (size_t i = 0; i < 4; ++i) Need(ReadFloatIn(r[i], -10, 10, v[i]), "bad \"rect\"");
        c->rect = {v[0], v[1], v[2], v[3]};
    }
    if (d.Has("clear")) {
        std::string_view k = d.Get("clear").Text();
        if (k == "color") c->clearFlags = CameraClearFlags::SolidColor;
        else if (k == "depth") c->clearFlags = CameraClearFlags::Depth;
        else if (k == "nothing") c->clearFlags = CameraClearFlags::Nothing;
        else Need(false, "unknown \"clear\"");
    }
    if (d.Has("background")) Need(d.Get("background").ReadColor(c->backgroundColor), "bad \"background\"");
    if (d.Has("cullingMask")) {
        JsonValue m = d.Get("cullingMask");
        if (m.Text() == "everything") {
            c->cullingMask = ~0;
        } else {
            Need(m.IsArray(), "\"cullingMask\" must be \"everything\" or a list of layers");
            // Each listed layer sets one bit: [0, 9] gives 1 + 512 = 513. An empty list gives 0, a
            // camera that sees no layer.
            int mask = 0;
            for (size_t i = 0; i < m.Size(); ++i) {
                int layer = -1;
                Need(cell::ParseInt(m[i].Text(), layer) && layer >= 0 && layer < 32, "bad layer in \"cullingMask\"");
                mask |= 1 << layer;
            }
            c->cullingMask = mask;
        }
    }
    if (d.Has("orthographic")) Need(d.Get("orthographic").ReadBool(c->orthographic), "bad \"orthographic\"");
    if (d.Has("size")) Need(ReadFloatIn(d.Get("size"), 0.001f, 1e5f, c->orthographicSize), "bad \"size\"");
    if (d.Has("headlight")) Need(d.Get("headlight").ReadBool(c->headlight), "bad \"headlight\"");
    if (d.Has("effects")) Need(d.Get("effects").ReadBool(c->effects), "bad \"effects\"");
    if (d.Has("bodies")) Need(d.Get("bodies").ReadBool(c->bodies), "bad \"bodies\"");
    // Without this entry the target stays null and the camera draws to the screen.
    if (JsonValue t = d.Get("targetTexture"); t.IsValid()) {
        int w = 0, h = 0;
        Need(t.IsObject() && t.Has("name"), "\"targetTexture\" needs a name");
        Need(cell::ParseInt(t.Get("width").Text(), w) && cell::ParseInt(t.Get("height").Text(), h) && w > 0 &&
                 h > 0 && w <= 4096 && h <= 4096,
             "\"targetTexture\" needs a width and a height from 1 to 4096");
        c->targetTexture = RenderAssets::GetRenderTexture(t.Get("name").Str(), w, h);
        Need(c->targetTexture != nullptr, "bad \"targetTexture\" name");
    }
    // Reached only when no check above threw, which is what keeps a half-read camera off.
    c->SetEnabled(true);
}

// Its initializer runs during static initialization, so the reader is registered without a call
// from elsewhere.
const bool g_reader = [] {
    Templates::RegisterComponentReader("camera", ReadCamera);
    return true;
}();
}  // namespace

}  // namespace engine
