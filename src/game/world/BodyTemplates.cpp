#include "game/world/BodyTemplates.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"
#include "game/core/GlobalCtrl.h"

engine::Object* MakeBody(const std::string& folder, const std::string& model, const BodyShape& shape) {
    if (!engine::Resources::IsSafeName(model)) {
        engine::LogError("refused model name \"" + model + "\"");
        return nullptr;
    }
    std::string path = folder + model;
    if (engine::Templates::Exists(path)) return engine::Templates::Instantiate(path);
    std::string r = GlobalCtrl::GetFloatStr(shape.radius), h = GlobalCtrl::GetFloatStr(shape.height);
    std::string json = "{\"name\":\"" + engine::JsonEscape(model) + "\",\"tag\":\"" + shape.tag +
                       "\",\"components\":{\"figure\":{\"look\":\"" + engine::JsonEscape(model) +
                       "\"},\"collider\":{\"shape\":\"capsule\",\"radius\":" + r + ",\"height\":" + h +
                       ",\"center\":[0," + GlobalCtrl::GetFloatStr(shape.height / 2) +
                       ",0]},\"navAgent\":{\"radius\":" + r + ",\"height\":" + h + "},\"outline\":{}}}";
    std::string error;
    engine::JsonDocument doc = engine::JsonDocument::Parse(json, &error);
    if (!doc.IsValid()) {
        engine::LogError("body of " + path + ": " + error);
        return nullptr;
    }
    return engine::Templates::Build(doc.Root(), nullptr, path);
}
