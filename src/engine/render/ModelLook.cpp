#include "engine/render/ModelLook.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/render/Model.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"

namespace engine {
namespace {

const char* const kClipNames[kModelClipCount] = {"idle", "move", "attack", "skill", "die"};

struct Table {
    bool loaded = false;
    JsonDocument doc;
    bool rootSet = false;  // by a test
    std::string root;
    bool saidMissing = false;
    std::map<std::string, std::unique_ptr<ModelLook>, std::less<>> looks;  // null: none
};
Table& T() {
    static Table& t = *new Table;
    return t;
}
const bool kFresh = (Statics::OnReset([] { T() = Table{}; }), true);

bool IsFolder(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

JsonValue Rows() {
    Table& t = T();
    if (!t.loaded) {
        t.loaded = true;
        if (auto text = Resources::LoadText("Looks/Models")) {
            std::string error;
            t.doc = JsonDocument::Parse(*text, &error);
            if (!t.doc.IsValid()) LogError("Looks/Models: " + error + "; figures keep their own looks");
        }
        if (!t.rootSet) {
            JsonValue r = t.doc.Root();
            t.root = r.IsObject() && r.Has("root") ? r.Get("root").Str() : std::string();
        }
    }
    JsonValue r = t.doc.Root();
    return r.IsObject() ? r.Get("models") : JsonValue();
}

// A file name of a row: one plain name, no folders.
bool PlainFile(std::string_view f) {
    return !f.empty() && f.find('/') == std::string_view::npos && f.find("..") == std::string_view::npos &&
           f.find('\0') == std::string_view::npos;
}

void ReadRow(JsonValue d, ModelLook::Row& row, std::vector<std::string>& problems) {
    if (!d.IsObject()) {
        problems.push_back("not an object");
        return;
    }
    if (d.Has("dir")) {
        std::string dir = d.Get("dir").Str();
        if (!Resources::IsSafePath(dir)) problems.push_back("unsafe \"dir\" " + dir);
        else row.dir = dir;
    }
    if (JsonValue c = d.Get("clips"); c.IsValid()) {
        if (!c.IsObject()) problems.push_back("\"clips\" is not an object");
        else
            for (auto& [key, value] : c.Members()) {
                int i = 0;
                while (i < kModelClipCount && key != kClipNames[i]) ++i;
                std::string file = value.Str();
                if (i == kModelClipCount) problems.push_back("unknown clip \"" + std::string(key) + "\"");
                else if (!PlainFile(file)) problems.push_back("bad file \"" + file + "\" for " + std::string(key));
                else row.clips[i] = file;
            }
    }
    float f = 0;
    if (d.Has("height")) {
        if (d.Get("height").ReadFloat(f) && f > 0.05f && f < 100) row.height = f;
        else problems.push_back("bad \"height\"");
    }
    if (d.Has("turn")) {
        if (d.Get("turn").ReadFloat(f) && std::fabs(f) <= 360) row.turn = f;
        else problems.push_back("bad \"turn\"");
    }
    if (d.Has("tint") && !d.Get("tint").ReadColor(row.tint)) problems.push_back("bad \"tint\"");
    if (d.Has("team")) {
        // false: no team-coloured parts (scenery marks its cut-outs the same way).
        JsonValue t = d.Get("team");
        if (t.Text() == "false") row.teamParts = false;
        else if (!t.ReadColor(row.team)) problems.push_back("bad \"team\"");
        else row.teamParts = true;
    }
}

}  // namespace

bool ModelLook::RowOf(std::string_view name, Row& out, std::vector<std::string>& problems) {
    JsonValue rows = Rows();
    if (!rows.IsObject() || !rows.Has(name)) return false;
    JsonValue entry = rows.Get(name);
    Row row;
    // A row may start from another, one level deep.
    if (entry.IsObject() && entry.Has("base")) {
        std::string base = entry.Get("base").Str();
        if (rows.Has(base)) ReadRow(rows.Get(base), row, problems);
        else problems.push_back("unknown \"base\" " + base);
    }
    ReadRow(entry, row, problems);
    if (row.dir.empty() || row.clips[(int)ModelClip::Idle].empty()) {
        problems.push_back("names no \"dir\" or no idle clip");
        return false;
    }
    out = row;
    return true;
}

std::vector<std::string> ModelLook::Names() {
    std::vector<std::string> names;
    JsonValue rows = Rows();
    if (rows.IsObject())
        for (auto& [key, value] : rows.Members()) names.emplace_back(key);
    return names;
}

std::string ModelLook::Root() {
    Rows();
    const std::string& r = T().root;
    return !r.empty() && IsFolder(r) ? r : std::string();
}

void ModelLook::SetRootForTests(std::string dir) {
    Rows();
    Table& t = T();
    t.rootSet = true;
    t.root = std::move(dir);
    t.looks.clear();
    t.saidMissing = false;
}

void ModelLook::Clear() { T() = Table{}; }

const ModelLook* ModelLook::Find(std::string_view name) {
    Table& t = T();
    if (auto it = t.looks.find(name); it != t.looks.end()) return it->second.get();
    std::unique_ptr<ModelLook> look;
    const std::string root = Root();
    if (root.empty()) {
        if (!t.saidMissing && Rows().IsObject()) {
            t.saidMissing = true;
            LogInfo("the packaged art set (Debian package megaglest-data) is not installed" +
                    (t.root.empty() ? std::string() : " at " + t.root) + ": figures keep their own looks");
        }
    } else {
        Row row;
        std::vector<std::string> problems;
        if (RowOf(name, row, problems)) {
            look = std::make_unique<ModelLook>();
            look->name = std::string(name);
            look->height = row.height;
            look->turn = row.turn;
            look->tint = row.tint;
            look->team = row.team;
            look->teamParts = row.teamParts;
            for (int i = 0; i < kModelClipCount; ++i) {
                if (row.clips[i].empty()) continue;
                look->files[i] = root + "/" + row.dir + "/" + row.clips[i];
                look->clips[i] = Model::Load(look->files[i]);
            }
            // Stand-ins for states the model has no clip of.
            auto& c = look->clips;
            if (!c[(int)ModelClip::Move]) c[(int)ModelClip::Move] = c[(int)ModelClip::Idle];
            if (!c[(int)ModelClip::Attack]) c[(int)ModelClip::Attack] = c[(int)ModelClip::Idle];
            if (!c[(int)ModelClip::Skill]) c[(int)ModelClip::Skill] = c[(int)ModelClip::Attack];
            if (!c[(int)ModelClip::Die]) c[(int)ModelClip::Die] = c[(int)ModelClip::Idle];
            const Model* idle = look->Clip(ModelClip::Idle);
            if (!idle) {
                look.reset();  // the model's own line said why
            } else {
                const Bounds& b = idle->firstFrame;
                look->lift = -b.min().y;
                look->modelHeight = std::max(b.size().y, 1e-3f);
                // A long, low body (a snake) is sized by part of its length rather than its height.
                look->modelSize = std::max(look->modelHeight, 0.6f * std::max(b.size().x, b.size().z));
                look->modelRadius = std::max(b.extents.x, b.extents.z);
            }
        }
        for (auto& p : problems) LogWarning("Looks/Models " + std::string(name) + ": " + p);
    }
    const ModelLook* out = look.get();
    t.looks.emplace(std::string(name), std::move(look));
    return out;
}

}  // namespace engine
