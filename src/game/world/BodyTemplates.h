#pragma once
// Bodies of NPCs, monsters and chests by model name. A template file under the folder
// ("NPCPrefab/Hans") wins; otherwise the body is made from the figure look of the same
// name, with a collider, a navigation agent and an outline, so that every kind in the
// tables gets a body in the engine's figure style without a file per kind. Such a body
// takes the look's measured size (Looks/Bodies) when the table has one, else the shape's.
#include <string>

namespace engine {
class Object;
}

struct BodyShape {
    const char* tag = "Untagged";
    float radius = 0.4f;  // collider and agent radius
    float height = 1.8f;  // the agent's; the collider's is at least BodySize::kMinColliderHeight
};

// "NPCPrefab/", "Hans" -> a new object, or null (and a log line) for an unsafe name.
engine::Object* MakeBody(const std::string& folder, const std::string& model, const BodyShape& shape);

// Whether a body of `model` has a look of its own: a template under `folder`, or (when
// `figureWillDo`) a figure look of that name. Without one an NPC stands as a default
// figure and a monster or summon does not appear at all.
bool BodyLookResolves(const std::string& folder, const std::string& model, bool figureWillDo);
// Content warnings (naming table, row, id and "icon") for the rows of the NPC, monster
// and summon tables whose look does not resolve, so a mod check finds them before play.
// Reads templates and looks: call it on the main thread after the tables are built.
void WarnUnresolvedBodyLooks();
