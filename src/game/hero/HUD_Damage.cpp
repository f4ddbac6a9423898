#include "game/hero/HUD_Damage.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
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

const bool kRegistered = [] {
    engine::Templates::RegisterBuilder("HUD/HUDDamage", &BuildDamage);
    engine::Templates::RegisterBuilder("HUDDamage", &BuildDamage);  // the room's network object
    return true;
}();

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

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
std::string Cut(const std::string& s, size_t limit) {
    if (s.size() <= limit) return s;
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    return s.substr(0, n);
}
}  // namespace

HUD_Damage* HUD_Damage::GetOne(engine::Transform* parent, const std::string& str, int fontSize, float height,
                               int type, float duration) {
    HUD_Damage* d = nullptr;
    if (NetworkPlayer::m_isMultiPlayer) {
        NetworkPlayer::InstallObjectHooks();
        auto net = engine::net::RoomClient::Main().Instantiate("HUDDamage", {}, engine::Quaternion::Identity());
        Object* obj = net ? engine::net::LocalObject(*net) : nullptr;
        d = obj ? obj->GetComponent<HUD_Damage>() : nullptr;
        if (d) d->transform().SetParent(Canvas2(), false);
    } else if (m_listHUDDamage.size() >= 2) {
        d = m_listHUDDamage.front();
        m_listHUDDamage.erase(m_listHUDDamage.begin());
        d->object()->SetActive(true);
    } else if (Object* obj = engine::Templates::Instantiate("HUD/HUDDamage", Canvas2())) {
        d = obj->GetComponent<HUD_Damage>();
    }
    if (!d) return nullptr;
    if (d->m_transform) d->m_transform->SetAnchoredPosition({});
    d->transform().SetLocalRotation({});
    d->transform().SetLocalScale({1, 1, 1});
    d->m_followTransform = parent;
    d->m_follow.Reset(parent ? parent->object() : nullptr);
    if (d->m_text[0]) d->m_text[0]->color = {1, 0, 0, 1};
    for (int i = 0; i < (int)d->m_text.size(); ++i) {
        if (!d->m_text[i]) continue;
        d->m_text[i]->SetText(i == type ? str : std::string());
        if (i == type) d->m_text[i]->fontSize = fontSize;
    }
    d->m_fadeTime = duration;
    d->Show(height);
    return d;
}

void HUD_Damage::StartTweens(Vector3 start, float drift) {
    engine::Tweens::KillTarget(object());
    if (m_transformMove) {
        engine::Tweens::MoveLocal(m_transformMove->transform(), start + Vector3{drift, 100, 0}, m_fadeTime);
        engine::Tweens::Scale(m_transformMove->transform(), {1, 1, 1}, 0.3f);
    }
    // Fully readable for the first third, then gone: an old number never hides a new one.
    if (m_canvasGroup) engine::Tweens::Fade(*m_canvasGroup, 0, m_fadeTime * 0.66f).SetDelay(m_fadeTime * 0.34f);
}

void HUD_Damage::Show(float height) {
    m_followHeight = height;
    if (m_canvasGroup) m_canvasGroup->alpha = 1;
    const Lane& lane = NextLane(m_follow.Get());
    if (m_transformMove) {
        m_transformMove->transform().SetLocalPosition(lane.start);
        m_transformMove->transform().SetLocalScale({0, 0, 0});
    }
    transform().SetAsLastSibling();  // the newest number is drawn over the older ones
    if (engine::Object* unit = m_follow.Get())
        HUDPlace::AtWorld(m_transform, unit->transform().position() + Vector3{0, height, 0});
    StartTweens(lane.start, lane.drift);
    m_leftTime = m_fadeTime;
}

void HUD_Damage::Update() {
    if (!HasLocalAuthority()) {
        HUDPlace::AtWorld(m_transform, m_worldPos);
        return;
    }
    engine::Object* unit = m_follow.Get();
    if (!unit) {
        Recycle();
        return;
    }
    HUDPlace::AtWorld(m_transform, unit->transform().position() + Vector3{0, m_followHeight, 0});
    m_leftTime -= engine::Time::deltaTime;
    if (m_leftTime <= 0) Recycle();
}

void HUD_Damage::Recycle() {
    if (auto n = net()) {
        if (n->IsMine()) engine::net::RoomClient::Main().Destroy(*n);
        return;
    }
    if (!object()->activeSelf()) return;
    engine::Tweens::KillTarget(object());
    object()->SetActive(false);
    m_leftTime = 2;
    m_listHUDDamage.push_back(this);
}

void HUD_Damage::OnDestroy() {
    m_listHUDDamage.erase(std::remove(m_listHUDDamage.begin(), m_listHUDDamage.end(), this), m_listHUDDamage.end());
}

void HUD_Damage::OnNetworkCreated(engine::net::NetObject& net, bool own) {
    net.SetStateWriter([this](engine::net::StateWriter& w) { WriteState(w); });
    net.SetStateReader([this](engine::net::StateReader& r) { ReadState(r); });
    if (own) return;
    // A copy shows the owner's text where the stream says, rising and fading on its own.
    m_worldPos = {1000, 0, 1000};
    transform().SetParent(Canvas2(), false);
    if (m_canvasGroup) m_canvasGroup->alpha = 1;
    if (m_transformMove) {
        m_transformMove->transform().SetLocalPosition({});
        m_transformMove->transform().SetLocalScale({1, 1, 1});
    }
    m_fadeTime = 2;
    engine::Tweens::KillTarget(object());
    if (m_transformMove) engine::Tweens::MoveLocal(m_transformMove->transform(), {0, 100, 0}, m_fadeTime);
    if (m_canvasGroup) engine::Tweens::Fade(*m_canvasGroup, 0.2f, m_fadeTime);
}

void HUD_Damage::WriteState(engine::net::StateWriter& w) {
    engine::Object* unit = m_follow.Get();
    if (!unit) {
        Recycle();
        return;
    }
    w.Write(m_text[0] ? m_text[0]->text() : std::string());
    w.Write(m_text[1] ? m_text[1]->text() : std::string());
    engine::Color c = m_text[0] ? m_text[0]->color : engine::Color{1, 0, 0, 1};
    w.Write(c.r);
    w.Write(c.g);
    w.Write(c.b);
    w.Write(unit->transform().position() + Vector3{0, m_followHeight, 0});
}

void HUD_Damage::ReadState(engine::net::StateReader& r) {
    auto damage = r.Next<std::string>();
    auto status = r.Next<std::string>();
    float cr = r.Next<float>(), cg = r.Next<float>(), cb = r.Next<float>();
    auto pos = r.Next<Vector3>();
    if (!r.Ok() || !Finite(pos) || !std::isfinite(cr) || !std::isfinite(cg) || !std::isfinite(cb)) return;
    // A peer's text is shown as rich text: it may not open or close a colour span.
    const size_t kMaxText = 64;
    if (m_text[0]) {
        m_text[0]->SetText(GlobalCtrl::EscapeRichText(Cut(damage, kMaxText)));
        m_text[0]->color = {std::clamp(cr, 0.0f, 1.0f), std::clamp(cg, 0.0f, 1.0f), std::clamp(cb, 0.0f, 1.0f), 1};
    }
    if (m_text[1]) m_text[1]->SetText(GlobalCtrl::EscapeRichText(Cut(status, kMaxText)));
    m_worldPos = pos;
}
