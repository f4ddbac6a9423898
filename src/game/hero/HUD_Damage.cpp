#include "game/hero/HUD_Damage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Holes.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/net/NetView.h"
#include "engine/net/RoomClient.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "engine/render/Camera.h"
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
// The texts shown, in the order they were shown (the newest is drawn last, over the older
// ones); a text that ends leaves a hole, and the list is closed up as it grows.
std::vector<HUD_Damage*> g_drawn;
size_t g_holes = 0;
const bool kFreshLayer = (engine::Statics::Keep(g_holder), engine::Statics::Keep(g_layer), engine::Statics::Keep(g_drawn),
                          engine::Statics::Keep(g_holes), true);

constexpr engine::Vector2 kBox{300, 80};  // each text's box, canvas units

engine::Transform* Holder() {
    Object* h = g_holder.Get();
    if (!h) {
        h = Object::Create("HUDDamageTexts");
        Object::DontDestroyOnLoad(h);
        g_holder.Reset(h);
    }
    return &h->transform();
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
    engine::CloseHoles(g_drawn, &HUD_Damage::m_drawSlot);
    g_holes = 0;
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
    d->m_glyphs = nullptr;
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

// The rise, the grow-in and the fade, computed from the time shown: the same curves the
// tweens drew, without a tween per text.
void HUD_Damage::Animate() {
    const float t = (float)(engine::Time::unscaledTime - m_shownAt);
    auto part = [](float x, float span) { return span > 0 ? engine::Evaluate(engine::kDefaultEase, std::clamp(x / span, 0.0f, 1.0f)) : 1.0f; };
    m_rise = m_laneStart + Vector3{m_laneDrift, 100, 0} * part(t, m_fadeTime);
    m_scale = part(t, 0.3f);
    // Fully readable for the first third, then gone: an old number never hides a new one.
    m_alpha = 1 - part(t - m_fadeTime * 0.34f, m_fadeTime * 0.66f);
}

void HUD_Damage::Place() {
    engine::Object* unit = m_follow.Get();
    engine::Camera* cam = CameraCtrl::m_camera;
    m_screen = unit && cam ? cam->WorldToScreenPoint(unit->transform().position() + Vector3{0, m_followHeight, 0})
                           : Vector3{0, 0, -1};
}

void HUD_Damage::LeaveLayer() {
    if (m_drawSlot < g_drawn.size() && g_drawn[m_drawSlot] == this) {
        g_drawn[m_drawSlot] = nullptr;
        ++g_holes;
    }
}

void HUD_Damage::Show(float height) {
    m_followHeight = height;
    const Lane& lane = NextLane(m_follow.Get());
    m_laneStart = lane.start;
    m_laneDrift = lane.drift;
    m_shownAt = engine::Time::unscaledTime;
    // The newest number is drawn over the older ones.
    LeaveLayer();
    if (g_holes > 64 && g_holes * 2 > g_drawn.size()) Closeup();
    m_drawSlot = g_drawn.size();
    g_drawn.push_back(this);
    EnsureLayer();
    Place();
    Animate();
    m_leftTime = m_fadeTime;
}

void HUD_Damage::Update() {
    if (!m_follow.Get()) {
        Recycle();
        return;
    }
    Place();
    Animate();
    m_leftTime -= engine::Time::deltaTime;
    if (m_leftTime <= 0) Recycle();
}

void HUD_Damage::DrawInto(engine::UIDrawContext& ctx, engine::Vector2 k, float pixelScale) {
    if (m_screen.z < 0 || m_alpha <= 0 || m_scale <= 0) return;
    const Line& line = m_text[m_text[0].text.empty() ? 1 : 0];
    if (line.text.empty()) return;
    engine::TextStyle style;
    style.fontSize = line.fontSize;
    style.alignment = engine::TextAnchor::MiddleCenter;
    style.pixelScale = pixelScale;
    // Laid out again only when it is shown with a new text or the canvas's scale changed.
    if (!m_glyphs || m_glyphScale != pixelScale) {
        m_glyphs = &m_layout.Layout(line.text, kBox, style);
        m_glyphScale = pixelScale;
    }
    const engine::TextLayoutResult& layout = *m_glyphs;
    // The box grows about its centre, which rises from the unit's screen point.
    const engine::Vector2 s{k.x * m_scale, k.y * m_scale};
    const float left = m_screen.x + k.x * m_rise.x - s.x * kBox.x * 0.5f;
    const float top = m_screen.y + k.y * m_rise.y + s.y * kBox.y * 0.5f;
    const engine::Color tint{line.color.r, line.color.g, line.color.b, line.color.a * m_alpha * ctx.alpha};
    ctx.list->PushText(layout, {left, ctx.targetHeight - top}, tint, ctx.clip, s);
}

void HUD_DamageLayer::Draw(engine::UIDrawContext& ctx) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    const engine::Vector2 k = rt->worldScale();  // canvas units to pixels
    const float pixelScale = k.y > 1e-4f && std::isfinite(k.y) ? k.y : 1.0f;
    for (HUD_Damage* d : g_drawn)
        if (d) d->DrawInto(ctx, k, pixelScale);
}

void HUD_Damage::Recycle() {
    if (!object()->activeSelf()) return;
    object()->SetActive(false);
    m_leftTime = 2;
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
