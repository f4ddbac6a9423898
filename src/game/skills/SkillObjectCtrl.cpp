/*
 * Gives timed skill objects their common life: creation, end, HUD bar and network state. A
 * subclass registers a body, gets its object through Make, binds one of the two streams in
 * OnNetworkCreated and calls EndLife when its time is up. In a room the network creates and
 * destroys the object; alone it is switched off and handed to Park for a later cast. m_listAll
 * keeps objects from Awake to OnDestroy, parked ones included.
 */
#include "game/skills/SkillObjectCtrl.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/net/NetView.h"
#include "engine/net/RoomClient.h"
#include "game/hero/HUD_Blood.h"
#include "game/hero/HUD_Widgets.h"

void SkillObjectCtrl::RegisterBody(const std::string& templatePath, const std::string& netName,
                                   engine::Object* (*build)(engine::Transform* parent)) {
    engine::Templates::RegisterBuilder(templatePath, build);
    engine::Templates::RegisterBuilder(netName, build);  // the room's network objects
}

engine::Object* SkillObjectCtrl::Make(const std::string& templatePath, const std::string& netName) {
    if (NetworkPlayer::m_isMultiPlayer) return NetworkPlayer::RoomInstantiate(netName);
    engine::Object* obj = engine::Templates::Instantiate(templatePath);
    if (!obj) {
        engine::LogError(templatePath + ": no skill object");
        return nullptr;
    }
    // Objects outlive a scene change, so those waiting in a pool can still be used afterwards.
    engine::Object::DontDestroyOnLoad(obj);
    return obj;
}

void SkillObjectCtrl::Recycle() {
    // A room object goes once, by its owner; its copies vanish with it. Its network copy may
    // be unbound already while the object waits to go.
    if (m_destroying) return;
    if (auto n = net()) {
        // A copy does nothing by itself and waits for its owner.
        if (!n->IsMine()) return;
        // Set before the destroy call, so a second Recycle stops at the top even when net() no
        // longer finds the network object.
        m_destroying = true;
        engine::net::RoomClient::Main().Destroy(*n);
        return;
    }
    // An inactive object is already parked. Parking it twice would let two casts share one object.
    if (!object()->activeSelf()) return;
    // The bar goes back first, so a parked object holds none while it waits.
    ReturnBar();
    object()->SetActive(false);
    Park();
}

void SkillObjectCtrl::EndLife() {
    // A parked object is not destroyed, so OnDestroy can't be left to take it off the list.
    GlobalCtrl::Unlist<CommonEffect>(GlobalCtrl::m_listCommonEffect, this);
    Recycle();
}

std::vector<SkillObjectCtrl*> SkillObjectCtrl::m_listAll;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshList = engine::Statics::Keep(SkillObjectCtrl::m_listAll);
}  // namespace

void SkillObjectCtrl::Awake() {
    m_transform = &transform();
    m_listAll.push_back(this);
}

// A subclass with its own OnDestroy must call this one, as BlackHoleCtrl does, or m_listAll keeps
// a pointer to a dead object and the bar is not returned.
void SkillObjectCtrl::OnDestroy() {
    GlobalCtrl::Unlist(m_listAll, this);
    GlobalCtrl::Unlist<CommonEffect>(GlobalCtrl::m_listCommonEffect, this);
    ReturnBar();
}

void SkillObjectCtrl::TakeBar(engine::Color tint) {
    if (m_hud.Get()) return;  // a restarted object keeps its bar
    HUD_Blood* bar = HUD_Blood::GetOne(true, "");
    if (!bar) return;
    if (bar->m_image) bar->m_image->color = tint;
    m_hud.Reset(bar);
}

// Meant for each frame, since the bar is placed anew half a unit above the object every time.
// Without a bar it does nothing.
void SkillObjectCtrl::UpdateBar(float fraction) {
    HUD_Blood* bar = m_hud.Get();
    if (!bar) return;
    HUDPlace::AtWorld(bar->m_transform, m_transform->position() + engine::Vector3{0, 0.5f, 0});
    if (bar->m_slider) bar->m_slider->SetValueWithoutNotify(fraction);
}

void SkillObjectCtrl::ReturnBar() {
    if (HUD_Blood* bar = m_hud.Get()) bar->Recycle();
    // Cleared so that the next TakeBar fetches a bar instead of stopping at the old one.
    m_hud.Reset(nullptr);
}

namespace {
bool Finite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

// Writer and reader must keep the same order: first, second, position. The pointers are used long
// after this call, so they have to point at fields of the object itself, as the bomb's and the
// clock's do.
void SkillObjectCtrl::BindCountdownStream(engine::net::NetObject& net, float* first, float* second) {
    net.SetStateWriter([this, first, second](engine::net::StateWriter& w) {
        w.Write(*first);
        w.Write(*second);
        w.Write(m_transform->position());
    });
    net.SetStateReader([this, first, second](engine::net::StateReader& r) {
        float a = r.Next<float>(), b = r.Next<float>();
        engine::Vector3 p = r.Next<engine::Vector3>();
        // Everything is read and checked before anything is stored, so a short message or one with
        // a NaN leaves the old state whole.
        if (!r.Ok() || !std::isfinite(a) || !std::isfinite(b) || !Finite(p)) return;
        *first = a;
        *second = b;
        m_transform->SetPosition(p);
        // Called last, when both values and the position are already new.
        OnStreamRead();
    });
}

// For objects whose copies need no countdown. A bad position is dropped here too, and the copy
// stays where it was.
void SkillObjectCtrl::BindPositionStream(engine::net::NetObject& net) {
    net.SetStateWriter([this](engine::net::StateWriter& w) { w.Write(m_transform->position()); });
    net.SetStateReader([this](engine::net::StateReader& r) {
        engine::Vector3 p = r.Next<engine::Vector3>();
        if (r.Ok() && Finite(p)) m_transform->SetPosition(p);
    });
}
