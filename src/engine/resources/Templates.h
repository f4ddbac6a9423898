#pragma once
// Object templates by path. A template is a C++ builder registered under its path (the
// game's screens) or a data file assets/Templates/<path>.json:
//   { "name": "...", "tag": "...", "layer": 0, "active": true,
//     "position": [x,y,z], "rotation": [ex,ey,ez], "scale": [x,y,z],
//     "behaviours": ["ClassName", ...],
//     "components": { "<kind>": {...} },      read by facilities' component readers
//     "children": [ {...}, ... ],
//     "template": "Other/Path" }              instead of the fields above, in a scene
// Behaviour classes are registered by name in C++.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/resources/Json.h"

namespace engine {

class Object;
class Transform;
class Behaviour;

class Templates {
public:
    using BehaviourFactory = std::function<std::unique_ptr<Behaviour>()>;
    using Builder = std::function<Object*(Transform* parent)>;
    using ComponentReader = std::function<void(Object& obj, JsonValue data)>;

    static void RegisterBehaviour(const std::string& className, BehaviourFactory factory);
    static std::unique_ptr<Behaviour> CreateBehaviour(std::string_view className);
    static void RegisterBuilder(const std::string& path, Builder builder);
    static void RegisterComponentReader(const std::string& kind, ComponentReader reader);

    static bool Exists(std::string_view path);
    // Makes an object from a template; null (and a log line) when it is missing,
    // refused or broken.
    static Object* Instantiate(std::string_view path, Transform* parent = nullptr);
    // Builds one template node (as found in a template or scene file). `where` names the
    // file for log lines.
    static Object* Build(JsonValue node, Transform* parent, const std::string& where);
    static void ClearCache();
};

// Inside a behaviour class: its class name for logs and templates.
#define ZARN_BEHAVIOUR(Class) \
    const char* ClassName() const override { return #Class; }

// In the behaviour's .cpp, at namespace scope: registers it for templates by name.
#define ZARN_REGISTER_BEHAVIOUR(Class)                                                        \
    static const bool zarn_registered_##Class = [] {                                          \
        ::engine::Templates::RegisterBehaviour(#Class, [] { return std::make_unique<Class>(); }); \
        return true;                                                                           \
    }()

}  // namespace engine
