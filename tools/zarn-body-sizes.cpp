// zarn-body-sizes: measures every look of Looks/Models on the installed art set and writes
// the body table (assets/Looks/Bodies.json): each look's footprint radius, height, hit
// circle and core marker point, in world units at the size the look is drawn. The game
// reads only that table, so its rules never depend on whether the art set is installed;
// run this again after changing a model, a height or a figure look.
//   zarn-body-sizes [--out FILE] [--looks A,B,...]
// Without --out the table goes to standard output.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/render/Figure.h"
#include "engine/render/G3D.h"
#include "engine/render/ModelLook.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"
#include "game/content/BodyTable.h"

namespace {

float Round2(float v) { return std::round(v * 100) / 100; }

std::string Num(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", Round2(v));
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// The body of one look drawn with its model: the idle clip's first frame carried to world
// units the way the figure draws it (turned, raised onto the ground, scaled).
bool Measure(const std::string& name, BodySize& out, std::string& error) {
    const engine::ModelLook* look = engine::ModelLook::Find(name);
    if (!look) {
        error = "no model (art set missing or files damaged)";
        return false;
    }
    engine::FigureLook figure;
    if (!engine::FigureLook::Named(name, figure)) {
        error = "no figure look";
        return false;
    }
    auto bytes = engine::ReadFile(look->files[(int)engine::ModelClip::Idle]);
    if (!bytes) {
        error = "cannot read " + look->files[(int)engine::ModelClip::Idle];
        return false;
    }
    engine::G3DModel model;
    if (!engine::ParseG3D(*bytes, model, error)) return false;
    const float s = look->ScaleFor(figure.height);
    const float a = look->turn * 3.14159265f / 180, c = std::cos(a), sn = std::sin(a);
    // The footprint: most of the body's points lie within it; a raised blade, a tail tip
    // or a wing's edge may reach past it, as they pass through others in play.
    std::vector<float> reach;
    float top = 0, front = 0;
    for (const engine::G3DMesh& m : model.meshes)
        for (uint32_t v = 0; v < m.vertices; ++v) {
            const float* p = &m.positions[v * 3];  // frame 0
            float x = (c * p[0] + sn * p[2]) * s, z = (-sn * p[0] + c * p[2]) * s;
            float y = (p[1] + look->lift) * s;
            reach.push_back(std::sqrt(x * x + z * z));
            top = std::max(top, y);
            front = std::max(front, z);
        }
    if (reach.empty() || top <= 0) {
        error = "empty first frame";
        return false;
    }
    std::nth_element(reach.begin(), reach.begin() + reach.size() * 85 / 100, reach.end());
    const float r = reach[reach.size() * 85 / 100];
    out.height = Round2(std::clamp(top, BodySize::kMinHeight, BodySize::kMaxHeight));
    out.radius = Round2(std::clamp(r, BodySize::kMinRadius, std::min(BodySize::kMaxRadius, out.height)));
    // The hit circle sits in the body's middle, a little to the front; the core marker on
    // its chest, at the front of the body.
    const float mid = std::clamp(out.height * 0.45f, 0.2f, 1.6f);
    out.circle = {0, Round2(mid), Round2(out.radius * 0.75f)};
    out.core = {0, Round2(std::clamp(out.height * 0.6f, 0.25f, out.height)),
                Round2(std::clamp(front * 0.8f, out.radius * 0.5f, out.radius * 1.5f))};
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outFile;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc) {
            outFile = argv[++i];
        } else if (a == "--looks" && i + 1 < argc) {
            std::stringstream ss(argv[++i]);
            for (std::string n; std::getline(ss, n, ',');)
                if (!n.empty()) names.push_back(n);
        } else {
            std::fprintf(stderr, "usage: zarn-body-sizes [--out FILE] [--looks A,B,...]\n");
            return 2;
        }
    }
    if (engine::ModelLook::Root().empty()) {
        std::fprintf(stderr, "the art set is not installed: nothing measured\n");
        return 1;
    }
    if (names.empty()) names = engine::ModelLook::Names();
    std::string text =
        "{\n \"about\": \"The body of each look, measured on its packaged model with tools/zarn-body-sizes: "
        "footprint radius and height in world units, the hit circle and the core marker as points on the "
        "body (x right, y up, z forward). The game reads only this table, whether or not the art set is "
        "installed.\",\n \"bodies\": {\n";
    int failed = 0;
    bool first = true;
    for (const std::string& n : names) {
        BodySize b;
        std::string error;
        if (!Measure(n, b, error)) {
            std::fprintf(stderr, "%s: %s\n", n.c_str(), error.c_str());
            ++failed;
            continue;
        }
        auto point = [](engine::Vector3 p) { return "[" + Num(p.x) + ", " + Num(p.y) + ", " + Num(p.z) + "]"; };
        text += std::string(first ? "" : ",\n") + "  \"" + engine::JsonEscape(n) + "\": {\"radius\": " +
                Num(b.radius) + ", \"height\": " + Num(b.height) + ", \"circle\": " + point(b.circle) +
                ", \"core\": " + point(b.core) + "}";
        first = false;
    }
    text += "\n }\n}\n";
    if (outFile.empty()) {
        std::fputs(text.c_str(), stdout);
    } else {
        std::ofstream f(outFile, std::ios::binary);
        f << text;
        if (!f) {
            std::fprintf(stderr, "cannot write %s\n", outFile.c_str());
            return 1;
        }
    }
    return failed ? 1 : 0;
}
