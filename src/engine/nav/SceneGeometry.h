#pragma once
// The static part of a scene file assets/Scenes/<name>.json, built when the scene loads
// (after its "objects"): ground, walls and props become objects with static colliders and
// a shape to draw, the walkable ones make the navigation mesh, and the lights are kept
// for drawing. Keys (all optional):
//   "ground": [{"name", "center": [x,y,z], "size": [x,y,z], "rotation": [ex,ey,ez],
//               "color": [r,g,b], "tag", "layer"}]          walkable boxes (layer "Ground")
//   "walls":  [{... as ground}]                             blocking boxes
//   "props":  [{"shape": "box"|"cylinder"|"sphere", "center", "size" (box),
//               "radius", "height" (cylinder), "rotation", "color", "tag", "layer",
//               "walkable": false, "solid": true}]           solid: collider and blocking
//   "lights": {"ambient": [r,g,b], "sun": {"rotation": [ex,ey,ez], "color": [r,g,b],
//               "intensity": 1}}
//   "navmesh": {"cellSize", "cellHeight", "agentRadius", "agentHeight", "agentMaxClimb",
//               "agentMaxSlope"}                             build settings
// "points" and "minimap" are read by the asset tool, not at run time.
// A bad entry is skipped with a log line naming the scene and the entry.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"
#include "engine/resources/Json.h"

namespace engine {

enum class SceneShapeKind { Box, Cylinder, Sphere };

// What a piece of scene geometry looks like (for drawing).
class SceneShape : public Component {
public:
    SceneShapeKind kind = SceneShapeKind::Box;
    Vector3 size{1, 1, 1};  // box: full size; cylinder: (2r, h, 2r); sphere: (2r, 2r, 2r)
    Color color{0.6f, 0.6f, 0.6f, 1};
    bool walkable = false;
    std::string group;  // "ground", "walls" or "props"
};

struct SceneLighting {
    Color ambient{0.42f, 0.42f, 0.48f, 1};
    Vector3 sunRotation{50, -30, 0};  // euler degrees; the light shines along its forward
    Color sunColor{1.0f, 0.96f, 0.88f, 1};
    float sunIntensity = 1.0f;
    Vector3 sunDirection() const { return Quaternion::Euler(sunRotation) * Vector3::Forward(); }
};

class SceneGeometry {
public:
    // Adds the scene load hook.
    static void Install();
    // Builds a scene's geometry and navigation mesh from its parsed file (the hook calls
    // this; tests may call it directly). Returns false when the mesh failed to build
    // (a scene without walkable ground simply has no mesh).
    static bool Build(const std::string& sceneName, JsonValue root);
    static const SceneLighting& lighting();
    // The object holding the geometry of the scene built last (null before any).
    static Object* root();
    static const NavMeshBuildStats& navStats();
};

}  // namespace engine
