#pragma once
// Where a monster's bomb or ring comes from: in a room a network object of the model's name,
// owned by the caller; alone the first parked one of that model, or a new one from
// "Effect/" + model kept across scene loads. A model that does not exist gives the error tip
// and null.
#include <deque>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/net/NetView.h"
#include "engine/net/RoomClient.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"

template <class T>
T* TakeModel(std::unordered_map<std::string, std::deque<engine::Weak<T>>>& pools, const std::string& prefabName) {
    T* one = nullptr;
    if (NetworkPlayer::m_isMultiPlayer) {
        one = NetworkPlayer::RoomInstantiate<T>(prefabName, {0, -100, 0});
    } else {
        auto& pool = pools[prefabName];
        while (!pool.empty() && !one) {
            one = pool.front().Get();
            pool.pop_front();
        }
        if (one) {
            one->object()->SetActive(true);
        } else {
            const std::string path = "Effect/" + prefabName;
            engine::Object* obj = engine::Resources::IsSafeName(prefabName) && engine::Templates::Exists(path)
                                      ? engine::Templates::Instantiate(path)
                                      : nullptr;
            one = obj ? obj->GetComponent<T>() : nullptr;
            if (!one) {
                if (obj) engine::Object::Destroy(obj);
                GlobalCtrl::ShowCenterTips("错误：特效<" + prefabName + ">不存在", 50, false);
                return nullptr;
            }
            engine::Object::DontDestroyOnLoad(obj);
            one->m_prefabName = prefabName;
        }
    }
    if (one) one->m_transform = &one->transform();
    return one;
}
