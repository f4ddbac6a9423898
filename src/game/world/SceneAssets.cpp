/*
 * Turns the "points" of a scene file into the binary scene position asset. ReadScenePoints checks
 * each JSON entry and resolves its type to a number, then WriteScenePos stores the list in the
 * layout that PosCtrl::ReadScenePos decodes. Ids are not compared here; ReadScenePos does that for
 * the types it keeps in dictionaries.
 */
#include "game/world/SceneAssets.h"

#include <cmath>

#include "engine/core/Binary.h"
#include "game/world/PosInfo.h"

namespace {
// Names are tried first with an exact, case-sensitive match, then the text is read as an integer,
// so "Monster" and "3" both give 3. A number outside PosType is accepted too, and ReadScenePos
// later sets such a record aside.
bool TypeOf(std::string_view t, int32_t& out) {
    static const std::pair<const char*, PosType> names[] = {
        {"NPC", PosType::NPC},       {"BOSS", PosType::BOSS},         {"Robber", PosType::Robber},
        {"Monster", PosType::Monster}, {"MonsterHigh", PosType::MonsterHigh}, {"Player", PosType::Player},
        {"Transfer", PosType::Transfer}, {"MonsterMid", PosType::MonsterMid},
    };
    for (auto& [n, v] : names)
        if (t == n) {
            out = (int32_t)v;
            return true;
        }
    int i;
    if (engine::cell::ParseInt(t, i)) {
        out = i;
        return true;
    }
    return false;
}
}  // namespace

// On failure, out still holds the entries before the bad one.
bool ReadScenePoints(engine::JsonValue root, std::vector<ScenePoint>& out, std::string& error) {
    out.clear();
    engine::JsonValue pts = root.Get("points");
    if (!pts.IsValid()) return true;
    // The comma operator stores the message and then makes false the returned value; the error
    // returns below work the same way.
    if (!pts.IsArray()) return error = "\"points\" is not a list", false;
    for (size_t i = 0; i < pts.Size(); ++i) {
        engine::JsonValue p = pts[i];
        std::string where = "point " + std::to_string(i);
        if (!p.IsObject()) return error = where + " is not an object", false;
        ScenePoint sp;
        sp.id = p.Get("id").Str();
        if (!sp.id.empty()) where += " (\"" + sp.id + "\")";
        if (!TypeOf(p.Get("type").Text(), sp.type)) return error = where + ": unknown type \"" + p.Get("type").Str() + "\"", false;
        float f[4];
        if (!p.Get("position").ReadFloats(f, 3)) return error = where + ": bad or missing \"position\"", false;
        sp.position = {f[0], f[1], f[2]};
        // "quaternion" wins when both keys are present and is copied as given. With neither key,
        // the rotation keeps its default.
        if (p.Has("quaternion")) {
            if (!p.Get("quaternion").ReadFloats(f, 4)) return error = where + ": bad \"quaternion\"", false;
            sp.rotation = {f[0], f[1], f[2], f[3]};
        } else if (p.Has("rotation")) {
            if (!p.Get("rotation").ReadFloats(f, 3)) return error = where + ": bad \"rotation\"", false;
            sp.rotation = engine::Quaternion::Euler(f[0], f[1], f[2]);
        }
        out.push_back(std::move(sp));
    }
    return true;
}

std::string WriteScenePos(const std::vector<ScenePoint>& points) {
    engine::BinaryWriter w;
    // The count must come first, and the fields of each record must keep this order, because the
    // reader goes through the bytes in sequence without field names.
    w.WriteInt32((int32_t)points.size());
    for (auto& p : points) {
        w.WriteInt32(p.type);
        w.WriteString(p.id);
        w.WriteFloat(p.position.x);
        w.WriteFloat(p.position.y);
        w.WriteFloat(p.position.z);
        w.WriteFloat(p.rotation.x);
        w.WriteFloat(p.rotation.y);
        w.WriteFloat(p.rotation.z);
        w.WriteFloat(p.rotation.w);
    }
    return w.bytes();
}
