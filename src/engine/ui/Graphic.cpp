/*
 * Draws and hit-tests the visible UI elements: plain rectangles, sprites, raw textures and text.
 * Each Draw combines its colours with the alpha of the draw context, turns the laid-out screen
 * corners into target space, where y runs downwards, and pushes quads or text with the context's
 * clip. TargetRect decides between the upright rectangle path and the path by four corners for
 * turned or mirrored elements. Text goes through a layout cache that Draw, DrawBounds and the
 * preferred sizes share, and enabled texts are kept in a list so that changes to how far they may
 * draw can be noticed.
 */
#include <limits>
#include "engine/ui/Graphic.h"
#include "engine/ui/LiveList.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// A sprite with 100 pixels per unit keeps its pixel size; one with 50 is shown twice as large.
constexpr float kReferencePixelsPerUnit = 100;

// Flips y between upwards and downwards: at height 600, a screen y of 100 becomes 500.
Vector2 ToTarget(Vector2 screen, float h) { return {screen.x, h - screen.y}; }

// A point of a parallelogram given by its target corners (tl, tr, br, bl) at (u, v),
// u to the right and v upwards, both 0..1.
Vector2 At(const Vector2 c[4], float u, float v) { return c[3] + (c[2] - c[3]) * u + (c[0] - c[3]) * v; }
}  // namespace

// --- graphic --------------------------------------------------------------------------

Graphic::~Graphic() = default;

RectTransform* Graphic::rectTransform() const {
    // Only a found transform is remembered; while there is none, each call looks again, so one
    // added later is picked up.
    if (!m_rect) m_rect = RectTransform::Of(object());
    return m_rect;
}

void Graphic::Awake() {
    if (!rectTransform()) object()->AddComponent<RectTransform>();
}

// Factors multiply: a colour alpha of 0.5, a tint alpha of 0.5 and a context alpha of 0.5 give
// 0.125.
Color Graphic::DrawColor(const UIDrawContext& ctx) const {
    return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a * ctx.alpha};
}

// Fills the corners as upper left, upper right, lower right, lower left. The result tells whether
// rect alone describes the shape; when it is false because of a turn or mirroring, callers must
// draw from the corners.
bool Graphic::TargetRect(const UIDrawContext& ctx, Rect& rect, Vector2 corners[4]) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    Vector2 s[4];  // lower left, upper left, upper right, lower right (screen)
    rt->GetScreenCorners(s);
    corners[0] = ToTarget(s[1], ctx.targetHeight);
    corners[1] = ToTarget(s[2], ctx.targetHeight);
    corners[2] = ToTarget(s[3], ctx.targetHeight);
    corners[3] = ToTarget(s[0], ctx.targetHeight);
    constexpr float eps = 1e-3f;
    // The tolerance of a thousandth of a pixel absorbs rounding in the transforms. The last two
    // tests reject mirrored elements, whose rectangle would have a negative width or height.
    bool aligned = std::fabs(corners[0].x - corners[3].x) < eps && std::fabs(corners[0].y - corners[1].y) < eps &&
                   corners[1].x >= corners[0].x && corners[3].y >= corners[0].y;
    rect = {corners[0].x, corners[0].y, corners[1].x - corners[0].x, corners[3].y - corners[0].y};
    return aligned;
}

Rect Graphic::DrawBounds() {
    RectTransform* rt = rectTransform();
    return rt ? rt->LaidOutScreenRect() : Rect{};
}

void Graphic::Draw(UIDrawContext& ctx) {
    Rect r;
    Vector2 c[4];
    Color col = DrawColor(ctx);
    if (TargetRect(ctx, r, c)) {
        ctx.list->PushQuad(r, {0, 0, 1, 1}, col, nullptr, ctx.clip);
    } else {
        // Listed in the same order as the corners from TargetRect; a different order would turn or
        // mirror the texture.
        const Vector2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        ctx.list->PushQuad(c, uv, col, nullptr, ctx.clip);
    }
}

bool Graphic::HitTest(Vector2 screen) const {
    RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screen);
}

// --- image ----------------------------------------------------------------------------

void Image::SetSprite(std::string_view path) { sprite = Sprite::Load(path); }

void Image::SetNativeSize() {
    if (!sprite) return;
    if (RectTransform* rt = rectTransform()) {
        // A sprite of 64 by 32 at 50 pixels per unit becomes 128 by 64. The lower bound keeps a
        // zero from being divided by.
        Vector2 s = sprite->size() * (kReferencePixelsPerUnit / std::max(1e-3f, sprite->pixelsPerUnit()));
        rt->SetAnchors(rt->anchorMin(), rt->anchorMin());
        rt->SetSizeDelta(s);
    }
}

void Image::Draw(UIDrawContext& ctx) {
    Rect r;
    Vector2 c[4];
    bool aligned = TargetRect(ctx, r, c);
    Color col = DrawColor(ctx);
    // Comes before the sprite test because a filled image also works without a sprite, as a plain
    // coloured shape.
    if (type == Type::Filled) {
        DrawFilled(ctx, c, col);
        return;
    }
    if (!sprite) {
        Graphic::Draw(ctx);
        return;
    }
    if (type == Type::Sliced && !sprite->border().IsZero()) {
        float scale = 1;
        if (RectTransform* rt = rectTransform()) scale = rt->worldScale().x;
        // Scales the borders along with the element: a world scale of 2 and 50 pixels per unit
        // give 2 * 100 / 50 = 4.
        float borderScale = scale * kReferencePixelsPerUnit / std::max(1e-3f, sprite->pixelsPerUnit());
        // The nine-slice takes an upright rectangle, so for a mirrored image the opposite corners
        // are sorted into one with a positive size.
        ctx.list->PushNineSlice(aligned ? r : Rect{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y),
                                                   std::fabs(c[2].x - c[0].x), std::fabs(c[2].y - c[0].y)},
                                *sprite, col, ctx.clip, fillCenter, borderScale);
        return;
    }
    if (coverAspect && aligned && sprite->size().x > 0 && sprite->size().y > 0 && r.width > 0 && r.height > 0) {
        // The part of the sprite that fills the rectangle at the larger of the two scales.
        const float scale = std::max(r.width / sprite->size().x, r.height / sprite->size().y);
        // For a 200 by 100 rectangle and a 100 by 100 sprite the scale is 2, fu is 1 and fv is
        // 0.5: the middle half of the sprite's height is shown, with a quarter cut off above and
        // below. The minimum keeps rounding from reaching past the sprite's own area of the
        // texture.
        const float fu = std::min(1.0f, r.width / scale / sprite->size().x);
        const float fv = std::min(1.0f, r.height / scale / sprite->size().y);
        const Rect uv = sprite->uv();
        const Rect part{uv.x + uv.width * (1 - fu) * 0.5f, uv.y + uv.height * (1 - fv) * 0.5f, uv.width * fu,
                        uv.height * fv};
        ctx.list->PushQuad(r, part, col, sprite->texture().get(), ctx.clip);
        return;
    }
    if (preserveAspect && aligned && sprite->size().x > 0 && sprite->size().y > 0) {
        float aspect = sprite->size().x / sprite->size().y;
        // Shrinks the side that is too long and centres the rest: a square sprite in 200 by 100
        // gets a width of 100 and moves right by 50.
        if (r.width / std::max(1e-6f, r.height) > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }
    if (aligned) {
        ctx.list->PushSprite(r, *sprite, col, ctx.clip);
    } else {
        // Both aspect options require an aligned rectangle, so a turned image is stretched over
        // its whole shape.
        Rect uv = sprite->uv();
        const Vector2 uvs[4] = {{uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}, {uv.x, uv.y + uv.height}};
        ctx.list->PushQuad(c, uvs, col, sprite->texture().get(), ctx.clip);
    }
}

void Image::DrawFilled(UIDrawContext& ctx, const Vector2 c[4], Color col) {
    // A fill amount that is not finite counts as 0 and draws nothing; clamp alone would let a NaN
    // through.
    float f = std::clamp(std::isfinite(fillAmount) ? fillAmount : 0.0f, 0.0f, 1.0f);
    if (f <= 0) return;
    Rect uv = sprite ? sprite->uv() : Rect{0, 0, 1, 1};
    const Texture* tex = sprite ? sprite->texture().get() : nullptr;
    // Here v runs upwards but texture rows run downwards, hence 1 - v: v = 1 gives the top edge
    // uv.y.
    auto uvAt = [&](float u, float v) { return Vector2{uv.x + u * uv.width, uv.y + (1 - v) * uv.height}; };
    // Positions and texture coordinates are cut by the same fractions, so a partial fill uncovers
    // the sprite instead of squeezing it. A horizontal fill of 0.25 from origin 0 shows the left
    // quarter.
    auto quad = [&](float u0, float v0, float u1, float v1) {
        const Vector2 p[4] = {At(c, u0, v1), At(c, u1, v1), At(c, u1, v0), At(c, u0, v0)};
        const Vector2 t[4] = {uvAt(u0, v1), uvAt(u1, v1), uvAt(u1, v0), uvAt(u0, v0)};
        ctx.list->PushQuad(p, t, col, tex, ctx.clip);
    };
    switch (fillMethod) {
        case FillMethod::Horizontal:
            if (fillOrigin == 1) quad(1 - f, 0, 1, 1);
            else quad(0, 0, f, 1);
            return;
        case FillMethod::Vertical:
            if (fillOrigin == 1) quad(0, 1 - f, 1, 1);
            else quad(0, 0, 1, f);
            return;
        case FillMethod::Radial360: {
            // Eight triangles around the centre, each reaching one straight piece of the
            // border; the last one is cut at the fill angle.
            static const Vector2 kStart[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
            // Origins 0 to 3 start at the bottom, right, top and left; other values are clamped to
            // the nearest of these.
            Vector2 s = kStart[std::clamp(fillOrigin, 0, 3)];
            // With v upwards a positive angle turns counterclockwise, so clockwise needs the
            // minus.
            float sign = fillClockwise ? -1.0f : 1.0f;
            auto border = [&](float deg) {
                float a = sign * deg * kDeg2Rad;
                Vector2 d{s.x * std::cos(a) - s.y * std::sin(a), s.x * std::sin(a) + s.y * std::cos(a)};
                // Dividing by the larger component pushes the direction out to the edge of the
                // square. From the bottom, 45 degrees clockwise gives equal negative components
                // and so the lower left corner (0, 0). The direction has length 1, so m is not
                // zero.
                float m = std::max(std::fabs(d.x), std::fabs(d.y));
                return Vector2{0.5f + 0.5f * d.x / m, 0.5f + 0.5f * d.y / m};
            };
            float end = f * 360;
            for (int k = 0; k < 8; ++k) {
                // The corners lie at odd multiples of 45 degrees from the start, so no piece bends
                // around one. A fill of 0.3 ends at 108 degrees: pieces 0 to 45, 45 to 90 and 90
                // to 108 are drawn, then the loop stops.
                float a0 = k * 45.0f, a1 = std::min(end, (k + 1) * 45.0f);
                if (a1 <= a0) break;
                Vector2 q0 = border(a0), q1 = border(a1);
                // The last corner is given twice, which makes a triangle out of the quad.
                const Vector2 p[4] = {At(c, 0.5f, 0.5f), At(c, q0.x, q0.y), At(c, q1.x, q1.y), At(c, q1.x, q1.y)};
                const Vector2 t[4] = {uvAt(0.5f, 0.5f), uvAt(q0.x, q0.y), uvAt(q1.x, q1.y), uvAt(q1.x, q1.y)};
                ctx.list->PushQuad(p, t, col, tex, ctx.clip);
            }
            return;
        }
    }
}

bool Image::HitTest(Vector2 screen) const {
    RectTransform* rt = rectTransform();
    if (!rt) return false;
    Vector2 l;
    if (!rt->ScreenToLocal(screen, l)) return false;
    Rect r = rt->rect();
    if (l.x < r.x || l.x > r.x + r.width || l.y < r.y || l.y > r.y + r.height) return false;
    // With no threshold, no sprite or an empty rectangle the whole area takes hits; this also
    // protects the divisions below.
    if (alphaHitTestMinimumThreshold <= 0 || !sprite || r.width <= 0 || r.height <= 0) return true;
    float u = (l.x - r.x) / r.width, v = (l.y - r.y) / r.height;
    // Local y runs upwards while the sprite is sampled from the top, so v is flipped.
    return sprite->AlphaAt({u, 1 - v}) >= alphaHitTestMinimumThreshold;
}

// --- raw image ------------------------------------------------------------------------

void RawImage::Draw(UIDrawContext& ctx) {
    Rect r;
    Vector2 c[4];
    bool aligned = TargetRect(ctx, r, c);
    Color col = DrawColor(ctx);
    const Texture* tex = texture.get();
    if (!tex) {
        Graphic::Draw(ctx);
        return;
    }
    if (aligned) {
        ctx.list->PushQuad(r, uvRect, col, tex, ctx.clip);
    } else {
        const Rect& u = uvRect;
        const Vector2 uvs[4] = {{u.x, u.y}, {u.x + u.width, u.y}, {u.x + u.width, u.y + u.height}, {u.x, u.y + u.height}};
        ctx.list->PushQuad(c, uvs, col, tex, ctx.clip);
    }
}

// --- text -----------------------------------------------------------------------------

TextStyle Text::Style() const {
    TextStyle s;
    s.fontSize = fontSize;
    s.alignment = alignment;
    // The tint is left out here and applied in Draw, so fading or tinting a text does not change
    // the style handed to the layout cache.
    s.color = color;
    s.richText = richText;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.lineSpacing = lineSpacing;
    float scale = 1;
    if (RectTransform* rt = rectTransform()) scale = rt->worldScale().y;
    // A zero, negative or non-finite scale falls back to 1, so the layout gets a usable pixel
    // scale.
    s.pixelScale = scale > 1e-4f && std::isfinite(scale) ? scale : 1.0f;
    return s;
}

const TextLayoutResult& Text::Layout() {
    Vector2 size = rectTransform() ? rectTransform()->size() : Vector2{};
    const TextLayoutResult& r = m_cache.Layout(m_text, size, Style());
    // The ink box depends only on the quads, so it is recomputed just when the cache has built a
    // new layout.
    if (m_cache.lastCallRebuilt()) {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        for (size_t i = 0; i < r.quads.size(); ++i) {
            const Rect& q = r.quads[i].rect;
            // The first quad sets the box; starting from the zeros would stretch it to the origin.
            // Without quads it stays empty.
            x0 = i ? std::min(x0, q.x) : q.x;
            y0 = i ? std::min(y0, q.y) : q.y;
            x1 = i ? std::max(x1, q.x + q.width) : q.x + q.width;
            y1 = i ? std::max(y1, q.y + q.height) : q.y + q.height;
        }
        m_ink = {x0, y0, x1 - x0, y1 - y0};
    }
    return r;
}

Rect Text::DrawBounds() {
    RectTransform* rt = rectTransform();
    if (m_text.empty() || !rt) return {};
    const TextLayoutResult& layout = Layout();
    if (layout.quads.empty()) return {};
    Vector2 s[4];
    rt->GetScreenCorners(s);
    // As Draw places the glyphs: from the upper-left corner at the world scale, y down.
    Vector2 k = rt->worldScale();
    // Layout y runs down from the upper corner, screen y upwards. With the corner at 500, ink from
    // 10 to 30 and a scale of 2, the box starts at 500 - 60 = 440 and is 40 high, so it ends at
    // 480.
    return {s[1].x + m_ink.x * k.x, s[1].y - (m_ink.y + m_ink.height) * k.y, m_ink.width * k.x, m_ink.height * k.y};
}

float Text::DrawOutset() {
    // Wrapped, truncated lines stay inside but for a glyph wider than the box or a line
    // box taller than the font; overflowing text may reach anywhere.
    if (horizontalOverflow != HorizontalOverflow::Wrap || verticalOverflow != VerticalOverflow::Truncate)
        return std::numeric_limits<float>::infinity();
    return 2.0f * (float)std::max(fontSize, 1);
}

namespace {
// Left to the process's end: texts may outlive this file's statics at exit.
LiveList<Text>& g_liveTexts = *new LiveList<Text>;
}  // namespace

void Text::OnEnable() {
    g_liveTexts.Add(this, m_liveSlot);
    // Records the reach as the base for MarkChangedReaches, so that enabling does not count as a
    // later change.
    m_reach = DrawOutset();
    transform().MarkTreeChanged();
}

void Text::OnDisable() { g_liveTexts.Remove(this, m_liveSlot, &Text::m_liveSlot); }

// Takes the text out of the live list, which would otherwise keep a pointer to a destroyed object.
Text::~Text() { OnDisable(); }

// Font size and overflow are read afresh here, and a text's tree is marked only if its reach
// differs from the recorded one. Infinity equals infinity, so texts that stay overflowing are not
// marked on each call.
void Text::MarkChangedReaches() {
    for (Text* t : g_liveTexts.items()) {
        float r = t->DrawOutset();
        if (r == t->m_reach) continue;
        t->m_reach = r;
        t->transform().MarkTreeChanged();
    }
}

float Text::preferredWidth() { return Layout().preferredWidth; }
float Text::preferredHeight() { return Layout().preferredHeight; }

void Text::Draw(UIDrawContext& ctx) {
    if (m_text.empty()) return;
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const TextLayoutResult& layout = Layout();
    Vector2 s[4];
    rt->GetScreenCorners(s);
    // Holds the tint and alpha only, because the text's own colour already went into the layout
    // through Style.
    Color t{tint.r, tint.g, tint.b, tint.a * ctx.alpha};
    ctx.list->PushText(layout, ToTarget(s[1], ctx.targetHeight), t, ctx.clip, rt->worldScale());
}

}  // namespace engine
