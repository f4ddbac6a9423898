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

engine::Transform* Canvas2() {
    engine::Canvas* c = GlobalCtrl::m_canvasHUD2.Get();
    return c ? &c->transform() : nullptr;
}

Object* BuildDamage(engine::Transform* parent) {
    RectTransform* root = ui::CreateRect("HUDDamage", parent, {}, {300, 80});
    root->object()->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    auto* d = root->object()->AddComponent<HUD_Damage>();
    d->m_transform = root;
    d->m_canvasGroup = root->object()->GetComponent<engine::CanvasGroup>();
    d->m_transformMove = ui::CreateRect("Move", &root->transform(), {}, {300, 80});
    d->m_text[0] = ui::CreateText("Damage", &d->m_transformMove->transform(), "", 32, {}, {300, 80});
    d->m_text[1] = ui::CreateText("Status", &d->m_transformMove->transform(), "", 30, {}, {300, 80});
    d->m_text[1]->color = {1, 0.9f, 0.4f, 1};
    for (engine::Text* t : d->m_text) {
        t->alignment = engine::TextAnchor::MiddleCenter;
        t->raycastTarget = false;
    }
    return root->object();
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
    // The other members show the same text over their copy of the unit.
    if (auto net = NetOf(parent); net && engine::net::RoomClient::Main().InRoom())
        engine::net::RoomClient::Main().Call(*net, "HUDDamage", engine::net::Target::Others, str, (int32_t)fontSize,
                                             height, (int32_t)style, duration);
    return d;
}

HUD_Damage* HUD_Damage::Make(engine::Transform* parent, std::string_view str, int fontSize, float height, Style style,
                             float duration) {
    HUD_Damage* d = nullptr;
    if (m_listHUDDamage.size() >= 2) {
        d = m_listHUDDamage.front();
        m_listHUDDamage.erase(m_listHUDDamage.begin());
        d->object()->SetActive(true);
    } else if (Object* obj = engine::Templates::Instantiate("HUD/HUDDamage", Canvas2())) {
        d = obj->GetComponent<HUD_Damage>();
    }
    if (!d) return nullptr;
    if (!d->m_live) ++g_live;
    d->m_live = true;
    ++d->m_shown;
    if (d->m_transform) d->m_transform->SetAnchoredPosition({});
    d->transform().SetLocalRotation({});
    d->transform().SetLocalScale({1, 1, 1});
    d->m_followTransform = parent;
    d->m_follow.Reset(parent ? parent->object() : nullptr);
    if (d->m_text[0])
        d->m_text[0]->color = style == Style::Critical ? engine::Color(1, 0.3f, 0, 1) : engine::Color(1, 0, 0, 1);
    const int shown = style == Style::Status ? 1 : 0;
    for (int i = 0; i < (int)d->m_text.size(); ++i) {
        engine::Text* t = d->m_text[i];
        if (!t) continue;
        // Only a changed string is set: the text keeps its layout while it is the same.
        std::string_view want = i == shown ? str : std::string_view();
        if (t->text() != want) t->SetText(std::string(want));
        if (i == shown) t->fontSize = fontSize;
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
    if (m_transformMove) {
        m_transformMove->transform().SetLocalPosition(m_laneStart + Vector3{m_laneDrift, 100, 0} * part(t, m_fadeTime));
        float s = part(t, 0.3f);
        m_transformMove->transform().SetLocalScale({s, s, s});
    }
    // Fully readable for the first third, then gone: an old number never hides a new one.
    if (m_canvasGroup) m_canvasGroup->alpha = 1 - part(t - m_fadeTime * 0.34f, m_fadeTime * 0.66f);
}

void HUD_Damage::Show(float height) {
    m_followHeight = height;
    const Lane& lane = NextLane(m_follow.Get());
    m_laneStart = lane.start;
    m_laneDrift = lane.drift;
    m_shownAt = engine::Time::unscaledTime;
    transform().SetAsLastSibling();  // the newest number is drawn over the older ones
    if (engine::Object* unit = m_follow.Get())
        HUDPlace::AtWorld(m_transform, unit->transform().position() + Vector3{0, height, 0});
    Animate();
    m_leftTime = m_fadeTime;
}

void HUD_Damage::Update() {
    engine::Object* unit = m_follow.Get();
    if (!unit) {
        Recycle();
        return;
    }
    HUDPlace::AtWorld(m_transform, unit->transform().position() + Vector3{0, m_followHeight, 0});
    Animate();
    m_leftTime -= engine::Time::deltaTime;
    if (m_leftTime <= 0) Recycle();
}

void HUD_Damage::Recycle() {
    if (!object()->activeSelf()) return;
    object()->SetActive(false);
    m_leftTime = 2;
    if (m_live) --g_live;
    m_live = false;
    m_listHUDDamage.push_back(this);
}

void HUD_Damage::OnDestroy() {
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
