/*
 * Builds the plot dictionary from two tables and decides whether a plot may start. InitAll
 * replaces the whole dictionary; CanActive then checks one plot against the player's running plots
 * and recorded results.
 */
#include "game/story/GamePlot.h"

#include <algorithm>

#include "engine/core/Statics.h"
#include "game/core/GlobalCtrl.h"
#include "game/player/Player.h"
#include "game/story/GameCondition.h"

engine::JsonDocument GamePlot::m_jsonData;
engine::JsonDocument GamePlot::m_jsonDataEC;

namespace {
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(GamePlot::m_jsonData, GamePlot::m_jsonDataEC);
}  // namespace

void GamePlot::InitAll() {
    auto& dic = GlobalCtrl::m_dicPlot;
    dic.clear();
    ForEachRow(m_jsonData, "Plot", [&](const TableRow& r) {
        auto plot = std::make_shared<GamePlot>();
        plot->m_id = r.Str("id");
        plot->m_name = r.Info("name");
        plot->m_description = r.Info("description");
        plot->m_listCondition = r.List("condition");
        if (!dic.emplace(plot->m_id, plot).second) r.Fail("id", "duplicate id");
    });
    // Has to follow the plot rows, because each row here is attached to the plot its id names; an
    // id with no plot yields nullptr.
    EventCondition::AddRows(m_jsonDataEC, "PlotEC", "plotID", [&](const std::string& id, const TableRow&) {
        auto it = dic.find(id);
        return it == dic.end() ? nullptr : &it.value()->m_listEC;
    });
}

// A plot that is running or already has a result cannot start again. The conditions are evaluated
// only after both lookups pass.
bool GamePlot::CanActive() const {
    const auto& running = Player::m_listExecutingPlot;
    if (std::find(running.begin(), running.end(), m_id) != running.end()) return false;
    if (Player::m_dicPlotResult.count(m_id)) return false;
    return GameCondition::MeetCondition(m_listCondition);
}
