#include "game/story/Conversation.h"

#include "engine/core/Statics.h"

#include "game/core/GlobalCtrl.h"

engine::JsonDocument Conversation::m_jsonDataConversation;
engine::JsonDocument Conversation::m_jsonDataDialog;
engine::JsonDocument Conversation::m_jsonDataEC;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(Conversation::m_jsonDataConversation, Conversation::m_jsonDataDialog,
                                                 Conversation::m_jsonDataEC);
}  // namespace

void Conversation::InitAll() {
    auto& dic = GlobalCtrl::m_dicConversation;
    dic.clear();
    ForEachRow(m_jsonDataConversation, "ConversationInfo", [&](const TableRow& r) {
        auto conv = std::make_shared<Conversation>();
        conv->m_id = r.Str("id");
        if (!dic.emplace(conv->m_id, conv).second) r.Fail("id", "duplicate id");
    });
    ForEachRow(m_jsonDataDialog, "Conversation", [&](const TableRow& r) {
        std::string convID = r.Str("id");
        auto it = dic.find(convID);
        if (it == dic.end()) r.Fail("id", "no conversation \"" + convID + "\" in ConversationInfo");
        OneDialog line;
        line.m_speakerType = r.Int("speakerType");
        line.m_npcID = r.Str("npcID");
        line.m_dialog = r.Info("dialog");
        line.m_else = r.Bool("else");
        line.m_conditionLevel = r.Int("conditionLevel");
        // A level outside the arrays could never be played; say so here, where the cell is known.
        if (line.m_conditionLevel < 0 || line.m_conditionLevel >= kMaxConditionLevel)
            r.Fail("conditionLevel", "must be 0.." + std::to_string(kMaxConditionLevel - 1));
        line.m_listCondition = r.List("condition");
        line.m_listOption = r.List("option");
        it.value()->m_listDialog.push_back(std::move(line));
    });
    ForEachRow(m_jsonDataEC, "DialogEC", [&](const TableRow& r) {
        std::string convID = r.Str("convID");
        auto it = dic.find(convID);
        if (it == dic.end()) r.Fail("convID", "no conversation \"" + convID + "\"");
        int index = r.Int("index");
        auto& lines = it.value()->m_listDialog;
        if (index < 0 || index >= (int)lines.size())
            r.Fail("index", "line " + std::to_string(index) + " is outside conversation \"" + convID + "\" (" +
                                std::to_string(lines.size()) + " lines)");
        lines[index].m_listEC.push_back(EventCondition::FromRow(r));
    });
}

void Conversation::ClearConditionResult() {
    m_levelConditionComplete.fill(false);
    m_levelConditionResult.fill(false);
}
