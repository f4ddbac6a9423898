#include "engine/net/NetView.h"

#include <any>

#include "engine/core/Log.h"
#include "engine/net/NetBehaviour.h"
#include "engine/resources/Templates.h"

namespace engine::net {

Object* LocalObject(const NetObject& net) {
    if (auto* w = std::any_cast<Weak<Object>>(&net.userData)) return w->Get();
    return nullptr;
}

void UseTemplatesForNetworkObjects(RoomClient& client,
                                   std::function<void(Object& object, NetObject& net, bool own)> onCreated) {
    ObjectHooks hooks;
    hooks.create = [&client, onCreated](NetObject& net, bool own) {
        Object* obj = Templates::Instantiate(net.TemplateName());
        if (!obj) return false;  // the template store logged why
        obj->transform().SetPosition(net.SpawnPosition());
        obj->transform().SetRotation(net.SpawnRotation());
        // Another member's object lives until its owner destroys it or leaves, not until
        // this client's next scene load (a member joining a running game loads after the
        // room's objects arrived).
        if (!own) Object::DontDestroyOnLoad(obj);
        auto* view = obj->GetComponent<NetView>();
        if (!view) view = obj->AddComponent<NetView>();
        view->m_net = client.Find(net.Id());
        net.userData = Weak<Object>(obj);
        std::vector<NetBehaviour*> bound;
        obj->GetComponentsInChildren(bound, true);
        for (NetBehaviour* b : bound) b->OnNetworkCreated(net, own);
        if (onCreated) onCreated(*obj, net, own);
        return true;
    };
    hooks.destroy = [](NetObject& net) {
        if (Object* obj = LocalObject(net)) Object::Destroy(obj);
        net.userData.reset();
    };
    client.SetObjectHooks(std::move(hooks));
}

}  // namespace engine::net
