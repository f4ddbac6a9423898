#pragma once
// The minimap camera of a scene, "SceneMiniMap/" + scene name: ten little-endian float32
// values (position x, y, z; rotation quaternion x, y, z, w; orthographic size; near and
// far clip planes). Bytes after the tenth value are ignored. The values are kept exactly
// as stored (a rotation that is not unit length stays so).
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/resources/Json.h"

struct SceneMiniMap {
    static constexpr size_t kSize = 40;

    engine::Vector3 m_position;
    engine::Quaternion m_rotation;
    float m_orthographicSize = 0;
    float m_nearClipPlane = 0;
    float m_farClipPlane = 0;

    // Reads the asset of a scene; false (and `error`) when it is missing, refused or
    // shorter than 40 bytes.
    static bool Load(const std::string& sceneName, SceneMiniMap& out, std::string& error);
    static bool Parse(std::string_view bytes, SceneMiniMap& out, std::string& error);
    std::string ToBytes() const;

    // From a parsed scene file: its "minimap" {"position", "rotation" (euler degrees),
    // "size", "near", "far"}, or, without one, a camera looking straight down on the
    // scene's ground. False with `error` when "minimap" is present but not usable.
    static bool FromScene(engine::JsonValue sceneRoot, SceneMiniMap& out, std::string& error);
};
