#include "game/hero/HUD_Damage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/net/NetView.h"
#include "engine/net/RoomClient.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "engine/render/Camera.h"
#include "engine/render/TextLayout.h"
#include "game/core/CameraCtrl.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/hero/HUD_Widgets.h"

using engine::Object;
using engine::RectTransform;
using engine::Vector3;
namespace ui = engine::ui;

std::vector<HUD_Damage*> HUD_Damage::m_listHUDDamage;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(HUD_Damage::m_listHUDDamage);

// The texts' objects hang under one plain object kept across places, outside every canvas,
// so no UI walk or layout ever visits them; the layer on the HUD canvas draws them.
engine::Weak<Object> g_holder;
engine::Weak<HUD_DamageLayer> g_layer;
// What changes every frame of a text shown, kept together in the order the texts were shown
// (the newest is drawn last, over the older ones), so the frame's two loops run down one
// array. A text that ends leaves a hole, and the list is closed up as it grows.
struct Shown {
    HUD_Damage* text = nullptr;  // null: a hole
    engine::Weak<Object> follow;
    float height = 0;  // over the unit
    float left = 0;    // scaled seconds until it ends
    long shownFrame = 0;
    Vector3 screen{0, 0, -1};  // the unit's screen point when last moved
    double shownAt = 0;        // real time
    float fadeTime = 2;
    Vector3 laneStart;  // of the rise, canvas units
    float laneDrift = 0;
    engine::Color tint;
    // Its glyphs in g_glyphs, laid out for a canvas scale (0: not yet).
    uint32_t firstGlyph = 0, glyphCount = 0;
    float glyphScale = 0;
};
std::vector<Shown> g_shown;
size_t g_holes = 0;
// The glyphs of every text shown, one text after another in showing order as far as they
// were laid out in it; the runs of ended texts stay until the list closes up.
std::vector<engine::GlyphQuad> g_glyphs, g_spareGlyphs;
size_t g_deadGlyphs = 0;
engine::TextLayoutResult g_scratch;  // the text being laid out
// The frame's texts to draw, and where their glyphs start (a layout on the way may move them).
std::vector<engine::DrawList::GlyphRun> g_runs;
std::vector<uint32_t> g_runFirst;
const bool kFreshLayer = (engine::Statics::Keep(g_holder), engine::Statics::Keep(g_layer), engine::Statics::Keep(g_shown),
                          engine::Statics::Keep(g_holes), engine::Statics::Keep(g_glyphs),
                          engine::Statics::Keep(g_spareGlyphs), engine::Statics::Keep(g_deadGlyphs),
                          engine::Statics::Keep(g_scratch), engine::Statics::Keep(g_runs),
                          engine::Statics::Keep(g_runFirst), true);

constexpr engine::Vector2 kBox{300, 80};  // each text's box, canvas units

// Moves and ends every text once a frame.
class HUD_DamageTexts : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(HUD_DamageTexts)
    void Update() override { HUD_Damage::StepAll(); }
};

engine::Transform* Holder() {
    Object* h = g_holder.Get();
    if (!h) {
        h = Object::Create("HUDDamageTexts");
        Object::DontDestroyOnLoad(h);
        h->AddComponent<HUD_DamageTexts>();
        g_holder.Reset(h);
    }
    return &h->transform();
}

// The rise, the grow-in and the fade of a text, from the time shown: the curves the
// tweens drew, without a tween per text.
struct Look {
    Vector3 rise;
    float scale, alpha;
};
// Most texts are past their grow-in and not yet fading: the ends of the curve are taken once.
const float kCurveStart = engine::Evaluate(engine::kDefaultEase, 0), kCurveEnd = engine::Evaluate(engine::kDefaultEase, 1);
inline Look LookOf(const Shown& s, double now) {
    const float t = (float)(now - s.shownAt);
    auto part = [](float x, float span) {
        if (!(span > 0)) return 1.0f;
        const float k = std::clamp(x / span, 0.0f, 1.0f);
        return k >= 1 ? kCurveEnd : k <= 0 ? kCurveStart : engine::Evaluate(engine::kDefaultEase, k);
    };
    // Fully readable for the first third, then gone: an old number never hides a new one.
    return {s.laneStart + Vector3{s.laneDrift, 100, 0} * part(t, s.fadeTime), part(t, 0.3f),
            1 - part(t - s.fadeTime * 0.34f, s.fadeTime * 0.66f)};
}

Vector3 ScreenOf(Object* unit, float height) {
    engine::Camera* cam = CameraCtrl::m_camera;
    return unit && cam ? cam->WorldToScreenPoint(unit->transform().position() + Vector3{0, height, 0}) : Vector3{0, 0, -1};
}

// The layer on the HUD canvas, made when missing, kept the canvas's last child so the
// numbers are drawn over the bars.
void EnsureLayer() {
    engine::Canvas* canvas = GlobalCtrl::m_canvasHUD2.Get();
    if (!canvas) return;
    HUD_DamageLayer* layer = g_layer.Get();
    if (!layer || layer->transform().parent() != &canvas->transform()) {
        RectTransform* r = ui::CreateStretched("HUDDamageLayer", &canvas->transform());
        layer = r->object()->AddComponent<HUD_DamageLayer>();
        layer->raycastTarget = false;
        g_layer.Reset(layer);
    }
    const auto& siblings = canvas->transform().children();
    if (siblings.back() != &layer->transform()) layer->transform().SetAsLastSibling();
}

}  // namespace

void HUD_Damage::Closeup() {
    // The glyph runs move with their texts, into the spare list: a run laid out again
    // (a new canvas scale) may lie after those of newer texts.
    g_spareGlyphs.clear();
    size_t w = 0;
    for (size_t i = 0; i < g_shown.size(); ++i) {
        Shown& s = g_shown[i];
        if (!s.text) continue;
        const uint32_t first = (uint32_t)g_spareGlyphs.size();
        g_spareGlyphs.insert(g_spareGlyphs.end(), g_glyphs.begin() + s.firstGlyph,
                             g_glyphs.begin() + s.firstGlyph + s.glyphCount);
        s.firstGlyph = first;
        s.text->m_drawSlot = w;
        if (i != w) g_shown[w] = std::move(s);
        ++w;
    }
    g_shown.resize(w);
    g_glyphs.swap(g_spareGlyphs);
    g_holes = 0;
    g_deadGlyphs = 0;
}

namespace {

Object* BuildDamage(engine::Transform* parent) {
    Object* o = Object::Create("HUDDamage");
    if (parent) o->transform().SetParent(parent, false);
    o->AddComponent<HUD_Damage>();
    return o;
}

const bool kRegistered = (engine::Templates::RegisterBuilder("HUD/HUDDamage", &BuildDamage), true);

int g_live = 0;  // texts shown now
const bool kFreshLive = engine::Statics::Keep(g_live);

// Other members' texts never number more than this at once: a crowded fight shows a few
// hundred, and a flood of calls shows no more, the newest replacing the oldest.
constexpr size_t kMaxPeerTexts = 600;
struct PeerSlot {
    engine::Weak<HUD_Damage> text;
    uint32_t shown = 0;  // which showing of that text
};
std::vector<PeerSlot> g_peerTexts;
size_t g_peerNext = 0;
const bool kFreshPeers = (engine::Statics::Keep(g_peerTexts), engine::Statics::Keep(g_peerNext), true);

// Texts that come over one unit close together (the hits of one volley, a blow and its
// poison) each take the next lane: a start beside and above the one before and a drift of
// its own, so the numbers stand apart instead of piling into one string.
struct Lane {
    engine::Vector3 start;  // of the rising child, in canvas units
    float drift;            // sideways over the text's life
};
constexpr Lane kLanes[] = {{{0, 0, 0}, 18}, {{-78, 38, 0}, -42}, {{78, 76, 0}, 42}, {{0, 114, 0}, -18}};
constexpr double kLaneWindow = 0.6;  // real seconds during which a unit's next text takes the next lane

// The units that got a text lately: when, and how many lanes they have used since.
struct Recent {
    engine::Weak<Object> unit;
    double at;
    int count;
};
std::vector<Recent> g_recent;
const bool kFreshLanes = engine::Statics::Keep(g_recent);

const Lane& NextLane(Object* unit) {
    const double now = engine::Time::unscaledTime;
    std::erase_if(g_recent, [now](const Recent& r) { return !r.unit.Get() || now - r.at > kLaneWindow || now < r.at; });
    for (Recent& r : g_recent)
        if (r.unit.Get() == unit) {
            r.at = now;
            return kLanes[++r.count % std::size(kLanes)];
        }
    g_recent.push_back({engine::Weak<Object>(unit), now, 0});
    return kLanes[0];
}

// At most `limit` bytes, never cutting a character in two.
std::string_view Cut(std::string_view s, size_t limit) {
    if (s.size() <= limit) return s;
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}

// The network copy of the unit a text is over; null outside a room.
std::shared_ptr<engine::net::NetObject> NetOf(engine::Transform* unit) {
    if (!unit || !NetworkPlayer::m_isMultiPlayer) return nullptr;
    auto* view = unit->object()->GetComponent<engine::net::NetView>();
    return view ? view->net() : nullptr;
}
}  // namespace

HUD_Damage* HUD_Damage::GetOne(engine::Transform* parent, const std::string& str, int fontSize, float height,
                               int type, float duration, bool critical) {
    Style style = type == 1 ? Style::Status : critical ? Style::Critical : Style::Damage;
    HUD_Damage* d = Make(parent, str, fontSize, height, style, duration);
    // The other members show the same text over their copy of the unit; a lost one harms
    // nothing, so it never waits behind the room's reliable traffic.
    if (auto net = NetOf(parent); net && engine::net::RoomClient::Main().InRoom())
        engine::net::RoomClient::Main().CallUnreliable(*net, "HUDDamage", engine::net::Target::Others, str,
                                                       (int32_t)fontSize, height, (int32_t)style, duration);
    return d;
}

HUD_Damage* HUD_Damage::Make(engine::Transform* parent, std::string_view str, int fontSize, float height, Style style,
                             float duration) {
    HUD_Damage* d = nullptr;
    if (m_listHUDDamage.size() >= 2) {
        d = m_listHUDDamage.front();
        m_listHUDDamage.erase(m_listHUDDamage.begin());
        d->object()->SetActive(true);
    } else if (Object* obj = engine::Templates::Instantiate("HUD/HUDDamage", Holder())) {
        d = obj->GetComponent<HUD_Damage>();
    }
    if (!d) return nullptr;
    if (!d->m_live) ++g_live;
    d->m_live = true;
    ++d->m_shown;
    d->m_followTransform = parent;
    d->m_follow.Reset(parent ? parent->object() : nullptr);
    d->m_text[0].color = style == Style::Critical ? engine::Color(1, 0.3f, 0, 1) : engine::Color(1, 0, 0, 1);
    const int shown = style == Style::Status ? 1 : 0;
    for (int i = 0; i < (int)d->m_text.size(); ++i) {
        // Assigned in place: the strings keep their buffers from one showing to the next.
        Line& line = d->m_text[i];
        if (i == shown) {
            line.text.assign(str);
            line.fontSize = fontSize;
        } else {
            line.text.clear();
        }
    }
    d->m_fadeTime = duration;
    d->Show(height);
    return d;
}

void HUD_Damage::LeaveLayer() {
    if (m_drawSlot < g_shown.size() && g_shown[m_drawSlot].text == this) {
        Shown& s = g_shown[m_drawSlot];
        s.text = nullptr;
        s.follow.Reset(nullptr);
        g_deadGlyphs += s.glyphCount;
        ++g_holes;
    }
}

void HUD_Damage::Show(float height) {
    m_followHeight = height;
    const Lane& lane = NextLane(m_follow.Get());
    // The newest number is drawn over the older ones.
    LeaveLayer();
    if ((g_holes > 64 && g_holes * 2 > g_shown.size()) || (g_deadGlyphs > 256 && g_deadGlyphs * 2 > g_glyphs.size()))
        Closeup();
    m_drawSlot = g_shown.size();
    Shown& s = g_shown.emplace_back();
    s.text = this;
    s.follow = m_follow;
    s.height = height;
    s.left = m_fadeTime;
    s.shownFrame = engine::Time::frameCount;
    s.screen = ScreenOf(m_follow.Get(), height);
    s.shownAt = engine::Time::unscaledTime;
    s.fadeTime = m_fadeTime;
    s.laneStart = lane.start;
    s.laneDrift = lane.drift;
    s.tint = m_text[m_text[0].text.empty() ? 1 : 0].color;
    EnsureLayer();
}

void HUD_Damage::StepAll() {
    const float dt = engine::Time::deltaTime;
    const long frame = engine::Time::frameCount;
    engine::Camera* cam = CameraCtrl::m_camera;
    const engine::Camera::View* view = cam ? &cam->KeptView() : nullptr;
    // The texts of one volley lie side by side: their unit's point is worked out once.
    Object* lastUnit = nullptr;
    float lastHeight = 0;
    Vector3 lastScreen{0, 0, -1};
    // By index: a text that recycles may not move the list, but nothing is taken for granted.
    for (size_t i = 0; i < g_shown.size(); ++i) {
        Shown& s = g_shown[i];
        if (!s.text || s.shownFrame == frame) continue;
        Object* unit = s.follow.Get();
        if (!unit) {
            s.text->Recycle();
            continue;
        }
        if (unit != lastUnit || s.height != lastHeight) {
            lastScreen = view ? view->ScreenPoint(unit->transform().position() + Vector3{0, s.height, 0}) : Vector3{0, 0, -1};
            lastUnit = unit;
            lastHeight = s.height;
        }
        s.screen = lastScreen;
        s.left -= dt;
        if (s.left <= 0) g_shown[i].text->Recycle();
    }
}

void HUD_Damage::DrawAll(engine::UIDrawContext& ctx, engine::Vector2 k, float pixelScale) {
    const double now = engine::Time::unscaledTime;
    g_runs.clear();
    g_runFirst.clear();
    for (size_t i = 0; i < g_shown.size(); ++i) {
        Shown& s = g_shown[i];
        if (!s.text || s.screen.z < 0) continue;
        const Look look = LookOf(s, now);
        if (look.alpha <= 0 || look.scale <= 0) continue;
        // Laid out once a showing, and again only when the canvas's scale changes.
        if (s.glyphScale != pixelScale) {
            const Line& line = s.text->m_text[s.text->m_text[0].text.empty() ? 1 : 0];
            g_deadGlyphs += s.glyphCount;
            s.glyphCount = 0;
            s.glyphScale = pixelScale;
            if (!line.text.empty()) {
                engine::TextStyle style;
                style.fontSize = line.fontSize;
                style.alignment = engine::TextAnchor::MiddleCenter;
                style.pixelScale = pixelScale;
                engine::LayoutText(line.text, kBox, style, g_scratch);
                s.firstGlyph = (uint32_t)g_glyphs.size();
                s.glyphCount = (uint32_t)g_scratch.quads.size();
                g_glyphs.insert(g_glyphs.end(), g_scratch.quads.begin(), g_scratch.quads.end());
            }
        }
        if (s.glyphCount == 0) continue;
        // The box grows about its centre, which rises from the unit's screen point.
        const engine::Vector2 sc{k.x * look.scale, k.y * look.scale};
        const float left = s.screen.x + k.x * look.rise.x - sc.x * kBox.x * 0.5f;
        const float top = s.screen.y + k.y * look.rise.y + sc.y * kBox.y * 0.5f;
        const engine::Color tint{s.tint.r, s.tint.g, s.tint.b, s.tint.a * look.alpha * ctx.alpha};
        g_runs.push_back({nullptr, s.glyphCount, {left, ctx.targetHeight - top}, tint, sc});
        g_runFirst.push_back(s.firstGlyph);
    }
    for (size_t i = 0; i < g_runs.size(); ++i) g_runs[i].glyphs = g_glyphs.data() + g_runFirst[i];
    ctx.list->PushGlyphRuns(g_runs.data(), g_runs.size(), ctx.clip);
    g_runs.clear();
    g_runFirst.clear();
}

void HUD_DamageLayer::Draw(engine::UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const engine::Vector2 k = rt->worldScale();  // canvas units to pixels
    const float pixelScale = k.y > 1e-4f && std::isfinite(k.y) ? k.y : 1.0f;
    HUD_Damage::DrawAll(ctx, k, pixelScale);
}

namespace {
const Shown* ShownOf(const HUD_Damage* d, size_t slot) {
    return slot < g_shown.size() && g_shown[slot].text == d ? &g_shown[slot] : nullptr;
}
}  // namespace

Vector3 HUD_Damage::screen() const {
    const Shown* s = ShownOf(this, m_drawSlot);
    return s ? s->screen : Vector3{0, 0, -1};
}
Vector3 HUD_Damage::rise() const {
    const Shown* s = ShownOf(this, m_drawSlot);
    return s ? LookOf(*s, engine::Time::unscaledTime).rise : Vector3{};
}
float HUD_Damage::scale() const {
    const Shown* s = ShownOf(this, m_drawSlot);
    return s ? LookOf(*s, engine::Time::unscaledTime).scale : 0;
}
float HUD_Damage::alpha() const {
    const Shown* s = ShownOf(this, m_drawSlot);
    return s ? LookOf(*s, engine::Time::unscaledTime).alpha : 0;
}
float HUD_Damage::leftTime() const {
    const Shown* s = ShownOf(this, m_drawSlot);
    return s ? s->left : 0;
}

// The holder moves and ends the texts in one loop: the world's walks need not visit each.
void HUD_Damage::Awake() { SetEnabled(false); }

void HUD_Damage::Recycle() {
    if (!object()->activeSelf()) return;
    object()->SetActive(false);
    LeaveLayer();
    if (m_live) --g_live;
    m_live = false;
    m_listHUDDamage.push_back(this);
}

void HUD_Damage::OnDestroy() {
    LeaveLayer();
    if (m_live) --g_live;
    m_live = false;
    m_listHUDDamage.erase(std::remove(m_listHUDDamage.begin(), m_listHUDDamage.end(), this), m_listHUDDamage.end());
}

int HUD_Damage::LiveCount() { return g_live; }

HUD_Damage* HUD_Damage::ShowFromPeer(engine::Transform* unit, std::string_view str, int32_t fontSize, float height,
                                     int32_t style, float duration) {
    if (!unit || style < 0 || style > 2 || !std::isfinite(height) || !std::isfinite(duration)) return nullptr;
    const size_t kMaxText = 64;
    std::string safe = GlobalCtrl::EscapeRichText(std::string(Cut(str, kMaxText)));
    if (g_peerTexts.size() < kMaxPeerTexts) g_peerTexts.resize(kMaxPeerTexts);
    PeerSlot& slot = g_peerTexts[g_peerNext];
    g_peerNext = (g_peerNext + 1) % kMaxPeerTexts;
    if (HUD_Damage* oldest = slot.text.Get(); oldest && oldest->m_live && oldest->m_shown == slot.shown)
        oldest->Recycle();
    HUD_Damage* d = Make(unit, safe, std::clamp(fontSize, 8, 120), std::clamp(height, -5.0f, 50.0f), (Style)style,
                         std::clamp(duration, 0.1f, 5.0f));
    slot.text.Reset(d);
    slot.shown = d ? d->m_shown : 0;
    return d;
}

void HUD_Damage::ReceiveOn(engine::net::NetObject& net, engine::Object& unit) {
    engine::Weak<Object> self(&unit);
    net.Bind("HUDDamage", [self](const engine::net::CallInfo& info, std::string str, int32_t fontSize, float height,
                                 int32_t style, float duration) {
        bool member = info.local || engine::net::RoomClient::Main().FindMember(info.sender) != nullptr;
        Object* o = self.Get();
        if (!o) return;
        if (member && ShowFromPeer(&o->transform(), str, fontSize, height, style, duration)) return;
        engine::LogOnce(engine::LogLevel::Warning, "damage text refused",
                        "a damage text from actor " + std::to_string(info.sender) + " refused: " +
                            (member ? "a value out of range" : "not a room member"));
    });
}
