#include "game/content/GamePlace.h"

#include <stdexcept>

#include "engine/core/Statics.h"
#include "engine/resources/Resources.h"
#include "game/content/NPC.h"
#include "game/content/RowRules.h"
#include "game/content/TableRow.h"
#include "game/core/GlobalCtrl.h"

engine::JsonDocument GamePlace::m_jsonData;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(GamePlace::m_jsonData);

// Monster and boss entries are three '/' parts with an integer in `intPart`; checked here
// so that a broken entry names its cell instead of failing a place load later.
void CheckEntries(const TableRow& r, const char* key, const std::vector<std::string>& list, int intPart,
                  const char* form) {
    for (const std::string& entry : list) {
        std::vector<std::string> parts = GlobalCtrl::TranStringToList(entry, '/');
        if (parts.size() != 3 || parts[0].empty())
            r.Fail(key, "entry \"" + entry + "\" is not " + form);
        r.ToInt(key, parts[intPart]);
    }
}
}  // namespace

void GamePlace::InitAll() {
    GlobalCtrl::m_dicPlace.clear();
    ForEachRow(m_jsonData, "GamePlace", [](const TableRow& r) {
        auto p = std::make_shared<GamePlace>();
        p->m_id = r.Str("id");
        p->m_name = r.Info("name");
        p->m_description = r.Info("description");
        p->m_unlockCondition = r.Info("unlockCondition");
        p->m_type = RowEnumOrWarn<PlaceType>(r, "type", 0, 2);  // neither city, field nor stronghold
        p->m_sceneName = r.Str("sceneName");
        // The scene name becomes resource paths ("ScenePos/" + name, the scene file).
        if (!p->m_sceneName.empty() && !engine::Resources::IsSafeName(p->m_sceneName))
            r.Fail("sceneName", "\"" + p->m_sceneName + "\" is not a plain file name");
        p->m_poisonDamage = r.Float("poisonDamage");
        p->m_strengthCost = r.Int("strengthCost");
        p->m_listCondition = r.List("condition");
        p->m_listMonster = r.List("monster");
        CheckEntries(r, "monster", p->m_listMonster, 1, "monsterID/weight/tier");
        p->m_listBoss = r.List("boss");
        CheckEntries(r, "boss", p->m_listBoss, 2, "monsterID/pointID/percent");
        if (r.Has("event")) p->m_listEvent = r.List("event");  // the one optional key
        if (!GlobalCtrl::m_dicPlace.emplace(p->m_id, p).second) r.Fail("id", "duplicate id");
    });
}

std::string GamePlace::GetTagSpritePath(PlaceType type) {
    switch (type) {
        case PlaceType::City: return "Image/City";
        case PlaceType::Field: return "Image/Field";
        case PlaceType::Stronghold: return "Image/Stronghold";
    }
    return "";
}
