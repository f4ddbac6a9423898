#include "game/story/GameEvent.h"

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "game/content/Equipment.h"
#include "game/content/GoodsItem.h"
#include "game/content/TableRow.h"
#include "game/core/GameHooks.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Recipe.h"

engine::JsonDocument GameEvent::m_jsonData;
engine::JsonDocument GameEvent::m_jsonDataCC;
std::deque<std::shared_ptr<GameEvent>> GameEvent::m_queueEvent;
bool GameEvent::m_isExecuting = false;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(GameEvent::m_jsonData, GameEvent::m_jsonDataCC,
                                                 GameEvent::m_queueEvent, GameEvent::m_isExecuting);

// The first entry of a recipe that names no item or has no usable count, or "".
std::string BadRecipeEntry(const std::vector<std::string>& entries, bool countRequired) {
    for (const std::string& e : entries) {
        RecipeNeed n;
        if (!recipe::Parse(e, countRequired, n) || !GlobalCtrl::GetCommonItem(n.id)) return e;
    }
    return "";
}

// A cooking or forging event offers only what can be made: an id of the wrong kind, or a
// product whose recipe names an item no table holds, is reported and left out.
void CheckOffered(const TableRow& r, GameEvent& ev) {
    const bool cook = ev.m_eventType == GameEventType::CookUI;
    if (!cook && ev.m_eventType != GameEventType::ForgeUI) return;
    std::vector<std::string> kept;
    for (const std::string& id : ev.m_listStr) {
        const std::vector<std::string>* entries = nullptr;
        if (cook) {
            auto it = GlobalCtrl::m_dicSpecialItem.find(id);
            if (it != GlobalCtrl::m_dicSpecialItem.end() && it->second) entries = &it->second->m_listIngredient;
        } else {
            auto it = GlobalCtrl::m_dicEquipment.find(id);
            if (it != GlobalCtrl::m_dicEquipment.end() && it->second) entries = &it->second->m_listMaterial;
        }
        if (!entries) {
            r.Warn("aryStr", "\"" + id + "\" is not " + (cook ? "a special item" : "equipment") + ": left out");
            continue;
        }
        if (std::string bad = BadRecipeEntry(*entries, !cook); !bad.empty()) {
            r.Warn("aryStr", "the recipe of \"" + id + "\" has the entry \"" + bad + "\" naming no item: left out");
            continue;
        }
        kept.push_back(id);
    }
    ev.m_listStr = std::move(kept);
}

}  // namespace
// Events queued for tables a mod just replaced must not run on the new ones.
static const bool kContentHooked = (GameHooks::Get().contentReplaced.push_back(&GameEvent::ClearQueue), true);
// While an event runs the camera stays where the event put it.
static const bool kCameraHooked = (GameHooks::Get().cameraHeld = [] { return GameEvent::m_isExecuting; }, true);

bool GameEvent::HasKnownType() const {
    int t = (int)m_eventType;
    return t >= (int)GameEventType::PlayerValue && t <= (int)GameEventType::SwitchObstacle;
}

void GameEvent::InitAll() {
    auto& dic = GlobalCtrl::m_dicEvent;
    dic.clear();
    ForEachRow(m_jsonData, "GameEvent", [&](const TableRow& r) {
        auto ev = std::make_shared<GameEvent>();
        ev->m_id = r.Str("id");
        ev->m_eventType = (GameEventType)r.Int("eventType");
        ev->m_valueInt = r.Int("valueInt");
        ev->m_valueInt2 = r.Int("valueInt2");
        ev->m_valueInt3 = r.Int("valueInt3");
        ev->m_valueFloat = r.Float("valueFloat");
        ev->m_strID = r.Str("strID");
        ev->m_strID2 = r.Str("strID2");
        ev->m_info = r.Info("info");
        ev->m_listStr = r.List("aryStr");
        CheckOffered(r, *ev);
        if (!dic.emplace(ev->m_id, ev).second) r.Fail("id", "duplicate id");
        // Kept (a newer table may know the type); it simply does nothing when run.
        if (!ev->HasKnownType())
            engine::LogWarning("GameEvent " + ev->m_id + ": unknown eventType " + std::to_string((int)ev->m_eventType));
    });
    AddGameEventCC();
}

void GameEvent::AddGameEventCC() {
    auto& dic = GlobalCtrl::m_dicEvent;
    ForEachRow(m_jsonDataCC, "GameEventCC", [&](const TableRow& r) {
        std::string eventID = r.Str("eventID");
        auto it = dic.find(eventID);
        if (it == dic.end()) {
            engine::LogWarning("错误：事件跳转对话" + eventID + "不存在");
            return;
        }
        ConversationCondition cc;
        std::string_view weight = r.Text("weight");
        cc.m_weight = weight.empty() ? 1 : r.ToInt("weight", weight);
        cc.m_listCondition = r.List("condition");
        cc.m_conversationID = r.Str("conversation");
        it.value()->m_listCC.push_back(std::move(cc));
    });
}
