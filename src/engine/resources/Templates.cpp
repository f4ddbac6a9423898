/*
 * Turns a template path or a JSON node into a tree of live objects. Instantiate asks the
 * registered builders first; otherwise it loads the JSON text for the path, keeps the parsed
 * document in a cache and hands its root to BuildNode. BuildNode creates the object and Fill gives
 * it its values, components, behaviours and children, calling BuildNode again for each child. A
 * node that refers to another template goes back through Instantiate. Builders, behaviour classes
 * and component readers share one registry and must be registered before the build that needs
 * them.
 */
#include "engine/resources/Templates.h"

#include <unordered_map>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {
struct Registry {
    std::unordered_map<std::string, Templates::BehaviourFactory> behaviours;
    std::unordered_map<std::string, Templates::Builder> builders;
    std::unordered_map<std::string, Templates::ComponentReader> readers;
    std::unordered_map<std::string, JsonDocument> cache;
};
// Made on first use, so a registration that runs as a static initialiser in another source file
// finds the registry ready whatever the initialisation order.
Registry& Reg() {
    static Registry r;
    return r;
}

// Bounds two separate counts: children nested inside one document, and templates being
// instantiated inside one another.
const int kMaxDepth = 32;

Object* BuildNode(JsonValue node, Transform* parent, const std::string& where, int depth);

// Component readers run before behaviours are added, and children come last. A value that cannot
// be read leaves the object's present one in place and the rest of the node is still applied.
void Fill(Object* obj, JsonValue node, const std::string& where, int depth) {
    if (auto t = node.Get("tag"); t.IsValid()) obj->SetTag(t.Str());
    if (auto l = node.Get("layer"); l.IsValid()) {
        int layer = 0;
        if (cell::ParseInt(l.Text(), layer)) obj->SetLayer(layer);
    }
    Vector3 v;
    if (node.Has("position")) {
        if (node.Get("position").ReadVec3(v)) obj->transform().SetLocalPosition(v);
        else LogWarning(where + ": bad position of " + obj->name());
    }
    if (node.Has("rotation")) {
        if (node.Get("rotation").ReadVec3(v)) obj->transform().SetLocalEulerAngles(v);
        else LogWarning(where + ": bad rotation of " + obj->name());
    }
    if (node.Has("scale")) {
        if (node.Get("scale").ReadVec3(v)) obj->transform().SetLocalScale(v);
        else LogWarning(where + ": bad scale of " + obj->name());
    }
    JsonValue comps = node.Get("components");
    for (auto& [kind, data] : comps.Members()) {
        auto it = Reg().readers.find(std::string(kind));
        if (it == Reg().readers.end()) {
            LogWarning(where + ": no reader for component \"" + std::string(kind) + "\"");
            continue;
        }
        // A reader that throws costs only its own entry; the components after it, the behaviours
        // and the children are still made.
        try {
            it->second(*obj, data);
        } catch (const std::exception& e) {
            LogError(where + ": component \"" + std::string(kind) + "\" of " + obj->name() + ": " + e.what());
        }
    }
    JsonValue behaviours = node.Get("behaviours");
    for (size_t i = 0; i < behaviours.Size(); ++i) {
        std::string cls = behaviours[i].Str();
        auto b = Templates::CreateBehaviour(cls);
        if (!b) {
            LogError(where + ": unknown behaviour class \"" + cls + "\"");
            continue;
        }
        obj->AddComponent(std::unique_ptr<Component>(std::move(b)));
    }
    JsonValue children = node.Get("children");
    // The result is ignored, so a child that fails to build is left out while its siblings go on.
    for (size_t i = 0; i < children.Size(); ++i) BuildNode(children[i], &obj->transform(), where, depth + 1);
}

Object* BuildNode(JsonValue node, Transform* parent, const std::string& where, int depth) {
    if (!node.IsObject()) {
        LogError(where + ": a template node is not an object");
        return nullptr;
    }
    if (depth > kMaxDepth) {
        LogError(where + ": templates nest too deep");
        return nullptr;
    }
    Object* obj = nullptr;
    // A reference node takes over only name, position, rotation, scale and active from its own
    // fields; tag, components, behaviours and children written beside "template" are not read.
    if (auto ref = node.Get("template"); ref.IsValid()) {
        obj = Templates::Instantiate(ref.Text(), parent);
        if (!obj) return nullptr;
        if (auto n = node.Get("name"); n.IsValid()) obj->SetName(n.Str());
        Vector3 v;
        // When a read fails, the value the template itself set stays, without a log line.
        if (node.Get("position").ReadVec3(v)) obj->transform().SetLocalPosition(v);
        if (node.Get("rotation").ReadVec3(v)) obj->transform().SetLocalEulerAngles(v);
        if (node.Get("scale").ReadVec3(v)) obj->transform().SetLocalScale(v);
        if (auto a = node.Get("active"); a.IsValid()) obj->SetActive(a.Text() != "false" && a.Text() != "0");
        return obj;
    }
    std::string name = node.Has("name") ? node.Get("name").Str() : std::string("Object");
    obj = Object::Create(name, parent);
    bool active = true;
    if (auto a = node.Get("active"); a.IsValid()) active = a.Text() != "false" && a.Text() != "0";
    // Build the whole subtree inactive, so Awake sees every child and component.
    bool wasActive = obj->activeSelf();
    obj->SetActive(false);
    Fill(obj, node, where, depth);
    // Children reach this line while their parent is still inactive, so the outermost object of
    // the build is switched on last, after the whole tree is filled.
    if (active && wasActive) obj->SetActive(true);
    return obj;
}
}  // namespace

void Templates::RegisterBehaviour(const std::string& className, BehaviourFactory factory) {
    Reg().behaviours[className] = std::move(factory);
}

std::unique_ptr<Behaviour> Templates::CreateBehaviour(std::string_view className) {
    auto it = Reg().behaviours.find(std::string(className));
    if (it == Reg().behaviours.end()) return nullptr;
    return it->second();
}

void Templates::RegisterBuilder(const std::string& path, Builder builder) { Reg().builders[path] = std::move(builder); }

void Templates::RegisterComponentReader(const std::string& kind, ComponentReader reader) {
    Reg().readers[kind] = std::move(reader);
}

bool Templates::Exists(std::string_view path) {
    if (Reg().builders.count(std::string(path))) return true;
    return Resources::IsSafePath(path) && Resources::Resolve("Templates/" + std::string(path), {".json"}).has_value();
}

Object* Templates::Instantiate(std::string_view path, Transform* parent) {
    std::string p(path);
    // Builders come before the path check and the files, so a builder hides a data file of the
    // same path.
    if (auto it = Reg().builders.find(p); it != Reg().builders.end()) {
        try {
            return it->second(parent);
        } catch (const std::exception& e) {
            LogError("template \"" + p + "\" failed: " + e.what());
            return nullptr;
        }
    }
    if (!Resources::IsSafePath(p)) {
        LogError("refused template path \"" + p + "\"");
        return nullptr;
    }
    auto cached = Reg().cache.find(p);
    if (cached == Reg().cache.end()) {
        auto text = Resources::LoadText("Templates/" + p);
        if (!text) {
            LogError("template \"" + p + "\" not found");
            return nullptr;
        }
        std::string err;
        JsonDocument doc = JsonDocument::Parse(*text, &err);
        if (!doc.IsValid()) {
            LogError("template \"" + p + "\" is not valid JSON: " + err);
            return nullptr;
        }
        // Only documents that parsed are kept; a missing or broken file is tried again on the next
        // call.
        cached = Reg().cache.emplace(p, doc).first;
    }
    JsonDocument doc = cached->second;  // keeps the document alive while building
    static int s_depth = 0;  // templates that include templates
    // BuildNode's depth starts at 0 for every template, so only this count stops a template that
    // includes itself: 32 may be in progress and the 33rd gives null.
    if (s_depth >= kMaxDepth) {
        LogError("template \"" + p + "\" includes templates too deep (a loop?)");
        return nullptr;
    }
    ++s_depth;
    Object* obj = BuildNode(doc.Root(), parent, "Templates/" + p, 0);
    --s_depth;
    return obj;
}

Object* Templates::Build(JsonValue node, Transform* parent, const std::string& where) {
    return BuildNode(node, parent, where, 0);
}

// Drops parsed documents only; registrations stay, and a build in progress holds its own document.
void Templates::ClearCache() { Reg().cache.clear(); }

}  // namespace engine
