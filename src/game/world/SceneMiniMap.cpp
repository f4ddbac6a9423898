/*
 * Builds a scene's minimap camera from one of two sources: the stored binary asset or the parsed
 * scene file. Load fetches the asset and hands it to Parse, while FromScene takes the camera from
 * "minimap" or fits one over the ground. ToBytes writes the field order that Parse reads, so the
 * two must change together. Failures come back as false with a message, and FromScene may by then
 * have filled part of its output.
 */
#include "game/world/SceneMiniMap.h"

#include <cmath>

#include "engine/resources/Resources.h"
#include "engine/core/Binary.h"

bool SceneMiniMap::Parse(std::string_view bytes, SceneMiniMap& out, std::string& error) {
    // Ten floats of 4 bytes make up the 40, so after this check the reads below cannot run short.
    // A refused asset leaves out untouched.
    if (bytes.size() < kSize) {
        error = "the minimap asset has " + std::to_string(bytes.size()) + " bytes, not " + std::to_string(kSize);
        return false;
    }
    engine::BinaryReader r(bytes);
    float f[10];
    for (float& v : f) v = r.ReadFloat();
    out.m_position = {f[0], f[1], f[2]};
    out.m_rotation = {f[3], f[4], f[5], f[6]};
    out.m_orthographicSize = f[7];
    out.m_nearClipPlane = f[8];
    out.m_farClipPlane = f[9];
    return true;
}

bool SceneMiniMap::Load(const std::string& sceneName, SceneMiniMap& out, std::string& error) {
    if (!engine::Resources::IsSafeName(sceneName)) {
        error = "refused scene name \"" + sceneName + "\"";
        return false;
    }
    auto bytes = engine::Resources::LoadBytes("SceneMiniMap/" + sceneName);
    if (!bytes) {
        error = "SceneMiniMap/" + sceneName + " not found";
        return false;
    }
    if (!Parse(*bytes, out, error)) {
        // Parse does not know which asset it reads, so the name is put in front of its message
        // here.
        error = "SceneMiniMap/" + sceneName + ": " + error;
        return false;
    }
    return true;
}

std::string SceneMiniMap::ToBytes() const {
    engine::BinaryWriter w;
    for (float v : {m_position.x, m_position.y, m_position.z, m_rotation.x, m_rotation.y, m_rotation.z, m_rotation.w,
                    m_orthographicSize, m_nearClipPlane, m_farClipPlane})
        w.WriteFloat(v);
    return w.bytes();
}

bool SceneMiniMap::FromScene(engine::JsonValue root, SceneMiniMap& out, std::string& error) {
    // Starting from defaults lets "rotation", "near" and "far" be left out, and clears values from
    // an earlier use of out.
    out = {};
    out.m_rotation = engine::Quaternion::Euler(90, 0, 0);  // straight down
    out.m_nearClipPlane = 0.3f;
    out.m_farClipPlane = 1000;
    engine::JsonValue m = root.Get("minimap");
    if (m.IsValid()) {
        if (!m.IsObject()) return error = "\"minimap\" is not an object", false;
        float f[3];
        if (!m.Get("position").ReadFloats(f, 3)) return error = "minimap: bad or missing \"position\"", false;
        out.m_position = {f[0], f[1], f[2]};
        if (m.Has("rotation")) {
            if (!m.Get("rotation").ReadFloats(f, 3)) return error = "minimap: bad \"rotation\"", false;
            out.m_rotation = engine::Quaternion::Euler(f[0], f[1], f[2]);
        }
        if (!m.Get("size").ReadFloat(out.m_orthographicSize) || out.m_orthographicSize <= 0)
            return error = "minimap: bad or missing \"size\"", false;
        if (m.Has("near") && !m.Get("near").ReadFloat(out.m_nearClipPlane)) return error = "minimap: bad \"near\"", false;
        if (m.Has("far") && !m.Get("far").ReadFloat(out.m_farClipPlane)) return error = "minimap: bad \"far\"", false;
        // Written as a negation so that NaN is refused as well. It runs after both optional reads,
        // so a lone "near" of 1000 fails against the default far plane of 1000.
        if (!(out.m_farClipPlane > out.m_nearClipPlane)) return error = "minimap: \"far\" is not beyond \"near\"", false;
        return true;
    }
    // No camera given: look down on the whole ground.
    engine::JsonValue ground = root.Get("ground");
    bool any = false;
    float lo[3] = {0, 0, 0}, hi[3] = {0, 0, 0};
    for (size_t i = 0; i < ground.Size(); ++i) {
        float c[3], s[3];
        // A ground entry without a usable centre and size is skipped silently; it is an error only
        // when no entry is usable.
        if (!ground[i].Get("center").ReadFloats(c, 3) || !ground[i].Get("size").ReadFloats(s, 3)) continue;
        for (int k = 0; k < 3; ++k) {
            // Turns centre and size into two edges: centre 10 with size 4 spans 8 to 12. The first
            // usable entry sets the bounds outright, since merging it with the initial zeros would
            // pull the origin into the box.
            float a = c[k] - s[k] / 2, b = c[k] + s[k] / 2;
            lo[k] = any ? std::min(lo[k], a) : a;
            hi[k] = any ? std::max(hi[k], b) : b;
        }
        any = true;
    }
    if (!any) return error = "no \"minimap\" and no ground to place one over", false;
    // Centred over the box in x and z, 100 above its highest top.
    out.m_position = {(lo[0] + hi[0]) / 2, hi[1] + 100, (lo[2] + hi[2]) / 2};
    // Half the longer side plus a margin of 2: ground of 60 by 40 gives 30 + 2 = 32.
    out.m_orthographicSize = std::max(hi[0] - lo[0], hi[2] - lo[2]) / 2 + 2;
    return true;
}
