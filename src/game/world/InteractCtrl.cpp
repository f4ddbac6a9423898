/*
 * Runs the fixed interactables of a scene, from reading their "interact" data to keeping a farm
 * plot's models in step with its record. Awake finds crop spots, markers and the purchase target
 * among the neighbours, so the reader must have filled in the target's name by then. OnEnable
 * either retires a sign already bought or goes on to Init, which lists the object for the HUD.
 * RefreshCropsModel redraws a plot from the FarmObject held by Player; the models follow that
 * record and never change it.
 */
#include "game/world/InteractCtrl.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Effects.h"
#include "game/core/GameHooks.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/world/CropCtrl.h"
#include "game/world/FarmObject.h"

namespace {
// A day passed: the farms grow and every plot shows its crops' new look.
void CropsOneDay() {
    // Growth comes first, because RefreshCropsModel reads the day and state that UpdateOneDay
    // leaves behind.
    for (auto& [id, farm] : Player::m_dicFarmObject)
        if (farm) farm->UpdateOneDay();
    for (InteractCtrl* ic : GlobalCtrl::m_listInteractCtrl)
        if (ic) ic->RefreshCropsModel();
}
const bool kDayHooked = (GameHooks::Get().dayCrops = &CropsOneDay, true);
}  // namespace

ZARN_REGISTER_BEHAVIOUR(InteractCtrl);

namespace {

// Accepts either a name or its position as text, so "Farming" and "3" both give 3. The names must
// therefore stand in the order of the enum's values. Without a match `out` keeps its value.
template <class E>
bool ReadKind(engine::JsonValue v, std::initializer_list<const char*> names, E& out) {
    std::string s = v.Str();
    int i = 0;
    for (const char* n : names) {
        if (s == n || s == std::to_string(i)) return out = (E)i, true;
        ++i;
    }
    return false;
}

// Scene files place interactables as
//   "interact": {"type": "Sleep"|"Box"|"Fishing"|"Farming"|"Purchase", "id": "...",
//                "price": 1000, "purchaseType": "House"|"Farm", "purchaseTarget": "Sibling",
//                "judgeDis": 3, "judgeAngle": 50}
// A farm plot's crop spots are the objects named "Spot..." beside it (its parent's
// subtree), its markers the children "TagNormal", "TagRipe" and "TagPest".
const bool kReader = [] {
    engine::Templates::RegisterComponentReader("interact", [](engine::Object& obj, engine::JsonValue d) {
        auto* c = obj.AddComponent<InteractCtrl>();
        // A wrong type stops the load here; otherwise the object would quietly stay a Sleep one,
        // the member's default.
        if (!ReadKind(d.Get("type"), {"Sleep", "Box", "Fishing", "Farming", "Purchase"}, c->m_type))
            throw std::runtime_error("unknown interact type \"" + d.Get("type").Str() + "\"");
        c->m_id = d.Get("id").Str();
        c->m_price = (int)d.Get("price").FloatOr(0);
        // The member's own value is the fallback, so the defaults live only in the header.
        c->m_judgeDis = d.Get("judgeDis").FloatOr(c->m_judgeDis);
        c->m_judgeAngle = d.Get("judgeAngle").FloatOr(c->m_judgeAngle);
        if (d.Has("purchaseType") && !ReadKind(d.Get("purchaseType"), {"House", "Farm"}, c->m_purchaseType))
            throw std::runtime_error("unknown purchase type \"" + d.Get("purchaseType").Str() + "\"");
        c->m_purchaseTargetName = d.Get("purchaseTarget").Str();
    });
    return true;
}();

// Depth first, a parent before its children. This order decides which spots get a model when there
// are fewer models than spots.
void CollectSpots(engine::Transform* t, std::vector<engine::Transform*>& out) {
    for (engine::Transform* ch : t->children()) {
        if (ch->object()->name().rfind("Spot", 0) == 0) out.push_back(ch);
        CollectSpots(ch, out);
    }
}

bool Contains(const std::vector<InteractCtrl*>& list, const InteractCtrl* c) {
    return std::find(list.begin(), list.end(), c) != list.end();
}

}  // namespace

// The whole group beside the plot is searched, or the plot's own subtree if it has no parent. A
// marker that isn't found stays null and is skipped when the markers are switched.
void InteractCtrl::Awake() {
    m_transform = &transform();
    engine::Transform* group = transform().parent() ? transform().parent() : &transform();
    m_transformCorp.clear();
    CollectSpots(group, m_transformCorp);
    static const char* kTags[] = {"TagNormal", "TagRipe", "TagPest"};
    for (int i = 0; i < 3; ++i) {
        engine::Transform* t = transform().Find(kTags[i]);
        m_farmTag[i] = t ? t->object() : nullptr;
    }
    if (!m_purchaseTargetName.empty()) {
        engine::Transform* t = transform().parent() ? transform().parent()->Find(m_purchaseTargetName) : nullptr;
        m_purchaseTarget.Reset(t ? t->object() : nullptr);
        if (!t) engine::LogWarning("for-sale sign " + object()->name() + ": no \"" + m_purchaseTargetName + "\" beside it");
    }
}

// A bought sign must stay gone when its scene is loaded again, so the purchase list is checked
// before Init can register it. The target is switched on here too, since the scene starts afresh.
void InteractCtrl::OnEnable() {
    if (m_type == InteractType::Purchase) {
        const auto& bought = Player::m_listPurchaseID;
        if (std::find(bought.begin(), bought.end(), m_id) != bought.end()) {
            object()->SetActive(false);
            GlobalCtrl::Unlist(GlobalCtrl::m_listInteractCtrl, this);
            if (engine::Object* target = m_purchaseTarget.Get()) target->SetActive(true);
            return;
        }
    }
    Init();
}

void InteractCtrl::Init() {
    if (!Contains(GlobalCtrl::m_listInteractCtrl, this)) GlobalCtrl::m_listInteractCtrl.push_back(this);
    if (!m_fetched) {
        m_fetched = true;
        m_transform = &transform();
        m_highlighter = object()->GetComponent<engine::Outline>();
        if (!m_highlighter) m_highlighter = object()->GetComponentInParent<engine::Outline>();
    }
    RefreshCropsModel();
}

void InteractCtrl::OnDestroy() {
    GlobalCtrl::Unlist(GlobalCtrl::m_listInteractCtrl, this);
    // The models are kept across loads; a plot that goes with its scene parks them.
    for (CropCtrl* crop : m_listCropCtrl)
        if (crop) crop->Recycle();
    m_listCropCtrl.clear();
}

int InteractCtrl::GetPrice() const { return Player::m_isPlus ? m_price * 10 : m_price; }

FarmObject* InteractCtrl::GetFarmObject() const {
    if (m_type != InteractType::Farming) return nullptr;
    auto it = Player::m_dicFarmObject.find(m_id);
    return it == Player::m_dicFarmObject.end() ? nullptr : it->second.get();
}

// Does nothing if the money is short. Deactivating the sign doesn't run OnDestroy, so it is
// unlisted by hand, and the recorded id lets OnEnable repeat the swap on later loads.
void InteractCtrl::Buy() {
    int price = GetPrice();
    if (!Player::CheckEnoughMoney(price)) return;
    Player::AddMoney(-price);
    object()->SetActive(false);
    GlobalCtrl::Unlist(GlobalCtrl::m_listInteractCtrl, this);
    if (engine::Object* target = m_purchaseTarget.Get()) target->SetActive(true);
    Player::m_listPurchaseID.push_back(m_id);
}

void InteractCtrl::RefreshCropsModel() {
    FarmObject* farm = GetFarmObject();
    if (!farm) {
        RefreshFarmTag(0);
        return;
    }
    // Ripe is tested before pests, so a plot that has reached its grow period shows the ripe
    // marker even in the Pest state. For an empty plot ClearCropsModel sets the marker back to
    // normal.
    int tag = farm->m_currentDay >= farm->m_growPeriod ? 1 : farm->m_state == FarmState::Pest ? 2 : 0;
    RefreshFarmTag(tag);
    if (farm->m_state == FarmState::Empty) {
        ClearCropsModel();
        return;
    }
    // One model per 100 units of total yield, but at least one: a yield of 30 on 12 spots is 360,
    // so 3 models; on 3 spots it is 90, so 1. The 64-bit product keeps large yields from
    // overflowing.
    int64_t product = (int64_t)farm->m_yield * (int64_t)m_transformCorp.size();
    size_t want = product < 100 ? 1 : (size_t)(product / 100);
    // Models already standing are only trimmed from the back, so those on the first spots stay
    // put. New ones are placed only on a bare plot, one per spot, and stop early when the spots
    // run out.
    if (!m_listCropCtrl.empty()) {
        while (m_listCropCtrl.size() > want) {
            if (CropCtrl* crop = m_listCropCtrl.back()) crop->Recycle();
            m_listCropCtrl.pop_back();
        }
    } else {
        for (engine::Transform* spot : m_transformCorp) {
            if (m_listCropCtrl.size() >= want) break;
            CropCtrl* crop = CropCtrl::GetOne(farm->m_type);
            if (!crop) break;
            crop->SetPosition(spot->position());
            m_listCropCtrl.push_back(crop);
        }
    }
    // Three sizes by age. With a grow period of 8 the limit is 3.2, so days 0 to 3 show 0.4, days
    // 4 to 7 show 0.7 and day 8 onwards full size.
    float scale = (float)farm->m_growPeriod * 0.4f > (float)farm->m_currentDay ? 0.4f
                  : farm->m_currentDay < farm->m_growPeriod                     ? 0.7f
                                                                                : 1.0f;
    for (CropCtrl* crop : m_listCropCtrl)
        if (crop) crop->SetScale(scale);
}

void InteractCtrl::RefreshFarmTag(int index) {
    if (m_type != InteractType::Farming) return;
    for (int i = 0; i < 3; ++i)
        if (m_farmTag[i]) m_farmTag[i]->SetActive(i == index);
    // Off and on again, so the outline takes in the marker now shown.
    if (m_highlighter) {
        m_highlighter->enabled = false;
        m_highlighter->enabled = true;
    }
}

// Emptying the list matters as much as recycling the models, since RefreshCropsModel plants new
// ones only when it finds the list empty.
void InteractCtrl::ClearCropsModel() {
    if (m_type != InteractType::Farming) return;
    for (CropCtrl* crop : m_listCropCtrl)
        if (crop) crop->Recycle();
    m_listCropCtrl.clear();
    RefreshFarmTag(0);
}
