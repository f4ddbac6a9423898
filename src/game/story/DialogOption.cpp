#include "game/story/DialogOption.h"

#include "engine/core/Statics.h"

#include "game/core/GlobalCtrl.h"
#include "game/story/Conversation.h"

engine::JsonDocument DialogOption::m_jsonData;
engine::JsonDocument DialogOption::m_jsonDataEC;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(DialogOption::m_jsonData, DialogOption::m_jsonDataEC);
}  // namespace

void DialogOption::InitAll() {
    auto& dic = GlobalCtrl::m_dicDialogOption;
    dic.clear();
    ForEachRow(m_jsonData, "DialogOption", [&](const TableRow& r) {
        auto option = std::make_shared<DialogOption>();
        option->m_id = r.Str("id");
        option->m_name = r.Info("name");
        option->m_listCondition = r.List("condition");
        if (!dic.emplace(option->m_id, option).second) r.Fail("id", "duplicate id");
    });
    EventCondition::AddRows(m_jsonDataEC, "DialogOptionEC", "optionID",
                            [&](const std::string& id, const TableRow&) {
                                auto it = dic.find(id);
                                return it == dic.end() ? nullptr : &it.value()->m_listEC;
                            });
    // The conversations are built before the options; their option cells are checked now.
    Conversation::CheckOptionIDs();
}
