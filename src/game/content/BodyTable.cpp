/*
 * Looks up body measurements by look name in a JSON table that is parsed on the first query and
 * then kept. Find and Names both go through Load, which takes the test text if one is set and the
 * Looks/Bodies resource otherwise, and hands each member of "bodies" to Read. A refused entry
 * stays in the map as a null pointer, so Names still lists it while Find returns null for it, as
 * for an unknown name. SetTextForTests replaces the whole state, so the next query loads again.
 */
#include "game/content/BodyTable.h"

#include <cmath>
#include <map>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/resources/Resources.h"
#include "game/core/GlobalCtrl.h"

namespace {

struct Table {
    bool loaded = false;
    std::string testText;
    // The transparent std::less<> lets Find search with a string_view without building a
    // std::string.
    std::map<std::string, std::unique_ptr<BodySize>, std::less<>> bodies;  // null: refused
};
// Allocated on first use and never deleted, so static initialisers elsewhere can call it in any
// order and no destructor runs on it at exit.
Table& T() {
    static Table& t = *new Table;
    return t;
}
const bool kFresh = (engine::Statics::OnReset([] { T() = Table{}; }), true);

std::string Range(float lo, float hi) { return GlobalCtrl::GetFloatStr(lo) + ".." + GlobalCtrl::GetFloatStr(hi); }

void Load() {
    Table& t = T();
    if (t.loaded) return;
    // Set before the read, so a missing or malformed table is logged once and not tried again on
    // each query.
    t.loaded = true;
    std::optional<std::string> text = t.testText.empty() ? engine::Resources::LoadText("Looks/Bodies")
                                                         : std::optional<std::string>(t.testText);
    if (!text) {
        engine::LogWarning("Looks/Bodies is missing: every kind takes the default body");
        return;
    }
    std::string error;
    engine::JsonDocument doc = engine::JsonDocument::Parse(*text, &error);
    engine::JsonValue rows = doc.IsValid() && doc.Root().IsObject() ? doc.Root().Get("bodies") : engine::JsonValue();
    if (!rows.IsObject()) {
        engine::LogError("Looks/Bodies: " + (error.empty() ? std::string("no \"bodies\" object") : error) +
                         "; every kind takes the default body");
        return;
    }
    for (auto& [name, entry] : rows.Members()) {
        auto body = std::make_unique<BodySize>();
        std::string problem;
        if (!BodyTable::Read(entry, *body, problem)) {
            engine::LogError("Looks/Bodies " + std::string(name) + ": " + problem + "; refused, the default body instead");
            body.reset();
        }
        t.bodies[std::string(name)] = std::move(body);
    }
}

}  // namespace

bool BodyTable::Read(engine::JsonValue entry, BodySize& out, std::string& problem) {
    if (!entry.IsObject()) {
        problem = "not an object";
        return false;
    }
    BodySize b;
    // Success is judged by problem being empty, so the caller must pass an empty string: leftover
    // text would refuse a good entry. The range test is negated so that a NaN fails it too.
    auto number = [&](const char* key, float lo, float hi, float& field) {
        engine::JsonValue v = entry.Get(key);
        if (!v.IsValid()) problem = std::string("no \"") + key + "\"";
        else if (!v.ReadFloat(field)) problem = std::string("\"") + key + "\" is not a number";
        else if (!(field >= lo && field <= hi))
            problem = std::string("\"") + key + "\" " + v.Str() + " is not within " + Range(lo, hi);
        return problem.empty();
    };
    if (!number("radius", BodySize::kMinRadius, BodySize::kMaxRadius, b.radius) ||
        !number("height", BodySize::kMinHeight, BodySize::kMaxHeight, b.height))
        return false;
    if (b.radius > b.height) {
        problem = "\"radius\" is wider than the body is tall";
        return false;
    }
    // Both points lie on the body: within its height and not far outside its footprint.
    for (auto [key, field] : {std::pair{"circle", &b.circle}, {"core", &b.core}}) {
        // A radius of 0.32 allows points up to 0.64 from the vertical axis, so a circle at x 0, z
        // 0.24 passes; its y must lie within 0..height.
        engine::JsonValue v = entry.Get(key);
        if (!v.IsValid()) problem = std::string("no \"") + key + "\"";
        else if (!v.ReadVec3(*field)) problem = std::string("\"") + key + "\" is not [x, y, z]";
        else if (field->y < 0 || field->y > b.height || std::hypot(field->x, field->z) > b.radius * 2)
            problem = std::string("\"") + key + "\" lies off the body";
        if (!problem.empty()) return false;
    }
    // Written only after every check, so a refused entry leaves the caller's BodySize untouched.
    out = b;
    return true;
}

// The table owns the returned body: the pointer is good only until the table is reset or its text
// replaced.
const BodySize* BodyTable::Find(std::string_view look) {
    Load();
    auto it = T().bodies.find(look);
    return it == T().bodies.end() ? nullptr : it->second.get();
}

std::vector<std::string> BodyTable::Names() {
    Load();
    std::vector<std::string> names;
    for (auto& [name, body] : T().bodies) names.push_back(name);
    return names;
}

void BodyTable::SetTextForTests(std::string text) {
    T() = Table{};
    T().testText = std::move(text);
}
