#pragma once
// Bodies of NPCs, monsters and chests by model name. A template file under the folder
// ("NPCPrefab/Hans") wins; otherwise the body is made from the figure look of the same
// name, with a collider, a navigation agent and an outline, so that every kind in the
// tables gets a body in the engine's figure style without a file per kind.
#include <string>

namespace engine {
class Object;
}

struct BodyShape {
    const char* tag = "Untagged";
    float radius = 0.4f;  // collider and agent radius
    float height = 1.8f;
};

// "NPCPrefab/", "Hans" -> a new object, or null (and a log line) for an unsafe name.
engine::Object* MakeBody(const std::string& folder, const std::string& model, const BodyShape& shape);
