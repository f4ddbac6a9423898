/*
 * Hands out particle effects by name, reusing a parked one before instantiating a template. Each
 * Gen function takes an effect, places it and then starts it; Update runs its time down and
 * Recycle parks it again, inactive, under the same name. The pools hold weak handles, so an effect
 * destroyed while parked is simply passed over.
 */
#include "game/hero/InstantEffectCtrl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/render/Effects.h"
#include "engine/resources/Resources.h"
#include "game/core/GlobalCtrl.h"

using engine::Object;
using engine::Vector3;

std::unordered_map<std::string, engine::Fifo<engine::Weak<InstantEffectCtrl>>> InstantEffectCtrl::m_dicListEffect;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(InstantEffectCtrl::m_dicListEffect);
}  // namespace

ZARN_REGISTER_BEHAVIOUR(InstantEffectCtrl);

bool InstantEffectCtrl::IsKnownEffect(const std::string& prefabName) {
    // The name test comes first, so a refused name is never joined into a template path.
    return engine::Resources::IsSafeName(prefabName) && engine::Templates::Exists("Effect/" + prefabName);
}

size_t InstantEffectCtrl::PooledCount(const std::string& prefabName) {
    auto it = m_dicListEffect.find(prefabName);
    if (it == m_dicListEffect.end()) return 0;
    // Handles whose effect is gone stay queued until Take drops them, so the queue's size could be
    // too high.
    return (size_t)std::count_if(it->second.begin(), it->second.end(), [](const auto& h) { return h.Get(); });
}

InstantEffectCtrl* InstantEffectCtrl::Take(const std::string& prefabName) {
    auto& list = m_dicListEffect[prefabName];
    // Oldest parked effect first; dead handles are dropped on the way to a live one.
    while (!list.empty()) {
        InstantEffectCtrl* e = list.front().Get();
        list.pop_front();
        if (!e) continue;  // went with a scene
        e->object()->SetActive(true);
        return e;
    }
    // Names come from tables, mods and peers and become a resource path.
    if (!IsKnownEffect(prefabName)) {
        GlobalCtrl::ShowCenterTips("错误：特效<" + prefabName + ">不存在", 2, false);
        return nullptr;
    }
    Object* obj = engine::Templates::Instantiate("Effect/" + prefabName);
    if (!obj) return nullptr;
    Object::DontDestroyOnLoad(obj);
    auto* e = obj->GetComponent<InstantEffectCtrl>();
    // A template may come without the component; the added one has the default m_duration of 1 s.
    if (!e) e = obj->AddComponent<InstantEffectCtrl>();
    if (!e->m_particle) e->m_particle = obj->GetComponent<engine::ParticleEmitter>();
    // Recycle parks under this key, which must match the one Take looks up.
    e->m_prefabName = prefabName;
    e->m_transform = &obj->transform();
    return e;
}

InstantEffectCtrl* InstantEffectCtrl::GenOne(const std::string& prefabName, engine::Transform* parent, Vector3 pos,
                                             float duration) {
    InstantEffectCtrl* e = Take(prefabName);
    if (!e) return nullptr;
    e->transform().SetParent(parent, false);
    e->transform().SetLocalPosition(pos);
    // Started only once it is parented and placed, so no particles appear at its former position.
    e->StartPlay(duration);
    return e;
}

void InstantEffectCtrl::PlaceInWorld(Vector3 pos, Vector3 forward) {
    transform().SetParent(nullptr, false);
    transform().SetPosition(pos);
    // A forward shorter than 0.00001 gives no direction to look along, so the rotation is left
    // alone.
    if (forward.SqrMagnitude() > 1e-10f) transform().SetRotation(engine::Quaternion::LookRotation(forward));
}

InstantEffectCtrl* InstantEffectCtrl::GenOne(const std::string& prefabName, Vector3 pos, Vector3 forward,
                                             float duration) {
    InstantEffectCtrl* e = Take(prefabName);
    if (!e) return nullptr;
    e->PlaceInWorld(pos, forward);
    e->StartPlay(duration);
    return e;
}

InstantEffectCtrl* InstantEffectCtrl::GenBreath(const std::string& prefabName, Vector3 pos, Vector3 forward,
                                                float duration) {
    InstantEffectCtrl* e = Take(prefabName);
    if (!e) return nullptr;
    e->PlaceInWorld(pos, forward);
    // Set before playing so that this run uses it. With a duration of 3 the systems emit for 3 s
    // and the effect is parked after 4.
    e->SetDuration(duration);
    e->StartPlay(duration + 1);
    return e;
}

void InstantEffectCtrl::SetDuration(float duration) {
    if (m_particle) m_particle->duration = duration;
    for (auto* p : m_particleSon)
        if (p) p->duration = duration;
}

void InstantEffectCtrl::StartPlay(float duration) {
    // A caller passes -1, for example, to get the effect's own m_duration.
    if (duration <= 0) duration = m_duration;
    m_leftTime = duration;
    engine::ParticleEmitter::PlayInChildren(*object());
}

void InstantEffectCtrl::Update() {
    // Zero means parked or not started. With 0.05 s left and frames of 0.02 s, the third frame
    // takes it below zero and ends the effect.
    if (m_leftTime <= 0) return;
    m_leftTime -= engine::Time::deltaTime;
    if (m_leftTime > 0) return;
    auto& list = GlobalCtrl::m_listCommonEffect;
    // Recycle does not touch the live list, so the entry is removed here first. The cast yields
    // the CommonEffect base address, which can differ from this because the class has two bases.
    list.erase(std::remove(list.begin(), list.end(), static_cast<CommonEffect*>(this)), list.end());
    Recycle();
}

void InstantEffectCtrl::Recycle() {
    // Stops a second call from queueing the same effect twice, which would hand it to two users at
    // once.
    if (!object()->activeSelf()) return;
    // Detached from its parent first, so the parked effect is not destroyed along with it;
    // DontDestroyOnLoad then applies to a root object.
    transform().SetParent(nullptr, true);
    Object::DontDestroyOnLoad(object());
    engine::ParticleEmitter::StopInChildren(*object(), true);
    m_leftTime = 0;
    ++m_generation;  // holds on this use of the effect end here
    object()->SetActive(false);
    // An effect that did not come through Take has no m_prefabName and is parked under its
    // object's name.
    m_dicListEffect[m_prefabName.empty() ? object()->name() : m_prefabName].emplace_back(this);
}
