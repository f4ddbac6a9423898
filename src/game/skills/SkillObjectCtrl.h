#pragma once
// What the hero's skill objects (black hole, poison swamp, time marker, bomb, trap) share:
// alone, a pooled object kept across scene loads and listed with the live effects, so a
// place change recycles it; in a room, a network object its creator owns, not listed, that
// only its owner counts down and acts with while the other copies follow its stream. Each
// may show a small countdown bar over itself.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/net/NetBehaviour.h"
#include "engine/resources/Templates.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/hero/CommonEffect.h"

class HUD_Blood;

class SkillObjectCtrl : public engine::net::NetBehaviour, public CommonEffect {
public:
    engine::Transform* m_transform = nullptr;

    // Alone: deactivated and back to its pool (nothing for an inactive one). In a room:
    // destroyed through the room by its owner, once.
    void Recycle() override;
    // The owner's end of the object's life: off the live list, then recycled.
    void EndLife();
    bool IsOwner() const { return HasLocalAuthority(); }
    HUD_Blood* hud() const { return m_hud.Get(); }

    void Awake() override;
    void OnDestroy() override;

    // Whether member `actor` owns a live room copy of kind T within `reachOf(object)` of
    // `pos` (on the ground plane): the check of the calls a member's bomb or swamp sends.
    template <typename T, typename Reach>
    static bool OwnedNear(int actor, engine::Vector3 pos, Reach reachOf);

    // Registers a skill object's body under its template path and its bare network name.
    static void RegisterBody(const std::string& templatePath, const std::string& netName,
                             engine::Object* (*build)(engine::Transform* parent));

protected:
    // A free object of `pool` re-activated, else a new one from `templatePath` (kept across
    // scene loads), listed with the live effects; in a room a new network object `netName`
    // owned by this client. Null when it cannot be made.
    template <typename T>
    static T* Take(std::vector<engine::Weak<T>>& pool, const std::string& templatePath, const std::string& netName);
    // The template's object kept across scene loads, or in a room a network object.
    static engine::Object* Make(const std::string& templatePath, const std::string& netName);
    virtual void Park() {}  // back into its pool

    // The countdown bar over the object, tinted; UpdateBar places and fills it.
    void TakeBar(engine::Color tint);
    void UpdateBar(float fraction);
    void ReturnBar();

    // The countdown objects' stream, in order: two floats, then the position. A reader takes
    // the position at once; finite values only.
    void BindCountdownStream(engine::net::NetObject& net, float* first, float* second);
    // The position-only stream of the area objects.
    void BindPositionStream(engine::net::NetObject& net);
    virtual void OnStreamRead() {}

    engine::Weak<HUD_Blood> m_hud;
    bool m_destroying = false;

public:
    static std::vector<SkillObjectCtrl*> m_listAll;  // every one alive, room copies included
};

template <typename T, typename Reach>
bool SkillObjectCtrl::OwnedNear(int actor, engine::Vector3 pos, Reach reachOf) {
    for (SkillObjectCtrl* o : m_listAll) {
        T* one = dynamic_cast<T*>(o);
        if (!one || !o->object()->activeInHierarchy()) continue;
        auto n = o->net();
        if (!n || n->OwnerActor() != actor || engine::net::RoomClient::Main().Find(n->Id()) != n) continue;
        engine::Vector3 d = o->transform().position() - pos;
        float reach = reachOf(*one);
        if (d.x * d.x + d.z * d.z <= reach * reach) return true;
    }
    return false;
}

template <typename T>
T* SkillObjectCtrl::Take(std::vector<engine::Weak<T>>& pool, const std::string& templatePath,
                         const std::string& netName) {
    T* ctrl = nullptr;
    if (!NetworkPlayer::m_isMultiPlayer) {
        while (!pool.empty() && !ctrl) {
            ctrl = pool.front().Get();  // empty when a scene took it
            pool.erase(pool.begin());
        }
        if (ctrl) ctrl->object()->SetActive(true);
    }
    if (!ctrl) {
        engine::Object* obj = Make(templatePath, netName);
        ctrl = obj ? obj->GetComponent<T>() : nullptr;
        if (!ctrl) return nullptr;
    }
    ctrl->m_destroying = false;
    if (!NetworkPlayer::m_isMultiPlayer) GlobalCtrl::m_listCommonEffect.push_back(ctrl);
    return ctrl;
}
