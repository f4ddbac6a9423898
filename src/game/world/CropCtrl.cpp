/*
 * Hands out crop models and takes them back through five pools indexed by crop type. GetOne reuses
 * a parked model or instantiates a template, and Recycle deactivates the model and returns it to
 * the pool named by its m_type.
 */
#include "game/world/CropCtrl.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"

ZARN_REGISTER_BEHAVIOUR(CropCtrl);

std::array<std::vector<engine::Weak<CropCtrl>>, 5> CropCtrl::m_listCropCtrl;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(CropCtrl::m_listCropCtrl);
}  // namespace

const char* CropCtrl::GetModelName(FarmType type) {
    static const char* kNames[] = {"Carrot", "Onion", "Pumpkin", "Cabbage", "Corn"};
    int i = (int)type;
    return i >= 0 && i < 5 ? kNames[i] : "";
}

CropCtrl* CropCtrl::GetOne(FarmType type) {
    const char* name = GetModelName(type);
    if (!*name) {
        engine::LogError("no crop model for crop type " + std::to_string((int)type));
        return nullptr;
    }
    auto& pool = m_listCropCtrl[(size_t)type];
    // Models are reused oldest first; handles whose model has been destroyed are dropped on the
    // way.
    while (!pool.empty()) {
        CropCtrl* crop = pool.front().Get();
        pool.erase(pool.begin());
        if (!crop) continue;
        crop->object()->SetActive(true);
        return crop;
    }
    engine::Object* o = engine::Templates::Instantiate(std::string("ItemPrefab/") + name);
    if (!o) return nullptr;
    CropCtrl* crop = o->GetComponent<CropCtrl>();
    // A template may come without the behaviour, so it is added here. The type must then be set,
    // since Recycle picks the pool by it.
    if (!crop) crop = o->AddComponent<CropCtrl>();
    crop->m_type = type;
    engine::Object::DontDestroyOnLoad(o);
    return crop;
}

void CropCtrl::Recycle() {
    // Stops a model that is already parked from entering its pool twice.
    if (!object()->activeSelf()) return;
    object()->SetActive(false);
    int i = (int)m_type;
    if (i >= 0 && i < 5) m_listCropCtrl[(size_t)i].push_back(this);
}

void CropCtrl::SetPosition(engine::Vector3 pos) { transform().SetPosition(pos); }

void CropCtrl::SetScale(float scale) { transform().SetLocalScale({scale, scale, scale}); }
