/*
 * Builds bodies by model name and warns about table rows whose look cannot be found. MakeBody
 * prefers a template file and otherwise writes a template as JSON, parses it and builds it.
 * BodyLookResolves asks the same questions in the same order without creating an object, and
 * WarnUnresolvedBodyLooks puts them to the table rows.
 */
#include "game/world/BodyTemplates.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/render/Figure.h"
#include "engine/resources/Templates.h"
#include "game/content/BodyTable.h"
#include "game/content/Monster.h"
#include "game/content/NPC.h"
#include "game/content/Summon.h"
#include "game/content/TableRow.h"
#include "game/core/GlobalCtrl.h"

engine::Object* MakeBody(const std::string& folder, const std::string& model, const BodyShape& shape) {
    // Checked before the name becomes part of a template path.
    if (!engine::Resources::IsSafeName(model)) {
        engine::LogError("refused model name \"" + model + "\"");
        return nullptr;
    }
    std::string path = folder + model;
    if (engine::Templates::Exists(path)) return engine::Templates::Instantiate(path);
    // A copy, so the caller's shape is left alone; a measured size replaces both radius and
    // height, while the tag still comes from the shape.
    BodyShape sized = shape;
    if (const BodySize* body = BodyTable::Find(model)) {
        sized.radius = body->radius;
        sized.height = body->height;
    }
    // Only the collider is raised to the minimum, while the navigation agent keeps the real
    // height. The collider's centre is at half its own height, so 1.8 gives 0.9.
    const float hitHeight = std::max(sized.height, BodySize::kMinColliderHeight);
    std::string r = GlobalCtrl::GetFloatStr(sized.radius), h = GlobalCtrl::GetFloatStr(sized.height);
    std::string json = "{\"name\":\"" + engine::JsonEscape(model) + "\",\"tag\":\"" + shape.tag +
                       "\",\"components\":{\"figure\":{\"look\":\"" + engine::JsonEscape(model) +
                       "\"},\"collider\":{\"shape\":\"capsule\",\"radius\":" + r +
                       ",\"height\":" + GlobalCtrl::GetFloatStr(hitHeight) + ",\"center\":[0," +
                       GlobalCtrl::GetFloatStr(hitHeight / 2) + ",0]},\"navAgent\":{\"radius\":" + r +
                       ",\"height\":" + h + "},\"outline\":{}}}";
    std::string error;
    engine::JsonDocument doc = engine::JsonDocument::Parse(json, &error);
    if (!doc.IsValid()) {
        engine::LogError("body of " + path + ": " + error);
        return nullptr;
    }
    return engine::Templates::Build(doc.Root(), nullptr, path);
}

// Must follow MakeBody's lookup order, or the warnings would not match what happens in play.
bool BodyLookResolves(const std::string& folder, const std::string& model, bool figureWillDo) {
    if (!engine::Resources::IsSafeName(model)) return false;
    if (engine::Templates::Exists(folder + model)) return true;
    // Filled by Named and then dropped; only the yes or no counts here.
    engine::FigureLook look;
    return figureWillDo && engine::FigureLook::Named(model, look);
}

void WarnUnresolvedBodyLooks() {
    struct Table {
        const engine::JsonDocument& doc;
        const char* name;
        const char* folder;
        bool figureWillDo;
        const char* without;
    };
    // Each row pairs a table with its template folder and the result of a missing look. Summons
    // have figureWillDo false, so for them only a template counts.
    const Table tables[] = {
        {NPC::m_jsonData, "NPC", "NPCPrefab/", true, "the NPC stands as a plain figure, or not at all"},
        {Monster::m_jsonData, "Monster", "MonsterPrefab/", true, "the monster never appears"},
        {Summon::m_jsonData, "Summon", "SummonPrefab/", false, "the summon never appears"},
    };
    for (const Table& t : tables) {
        // A table that is not loaded or did not parse has no rows to check, and the others are
        // still gone through.
        if (!t.doc.IsValid()) continue;
        ForEachRow(t.doc, t.name, [&](const TableRow& r) {
            std::string icon(r.Text("icon"));
            if (!BodyLookResolves(t.folder, icon, t.figureWillDo))
                r.Warn("icon", "no body look \"" + icon + "\" (" + t.without + ")");
        });
    }
}
