#pragma once
// The named points of a scene file and the scene position asset made from them (the
// engine's binary records: little-endian int32 and float32, 7-bit-counted strings).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/resources/Json.h"

// One named point of a scene file: {"type": "NPC", "id": "N1", "position": [x, y, z],
// "rotation": [ex, ey, ez]}. The type is a PosType name or its number.
struct ScenePoint {
    int32_t type = 0;
    std::string id;
    engine::Vector3 position;
    engine::Quaternion rotation;
};

// The "points" of a parsed scene file. False with a message naming the entry when one
// is not usable.
bool ReadScenePoints(engine::JsonValue sceneRoot, std::vector<ScenePoint>& out, std::string& error);
// The scene position asset of a list of points.
std::string WriteScenePos(const std::vector<ScenePoint>& points);
