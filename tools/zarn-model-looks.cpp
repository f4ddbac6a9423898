// zarn-model-looks: figure looks by name standing in rows in a field, each in one state, for
// looking at the packaged models (or the figures without them) in the window or a picture
// (--screenshot FILE [--frames N]).
//   zarn-model-looks [--looks A,B,...] [--state Idle|Move|Attack|Skill|Die] [--per-row N]
//                    [--spacing S] [--distance D] [engine options]
// Without --looks it stands every row of Looks/Models.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "LooksStage.h"
#include "engine/core/Behaviour.h"
#include "engine/render/Figure.h"
#include "engine/render/ModelLook.h"
#include "game/core/CameraCtrl.h"

using engine::Vector3;

namespace {
// Left empty unless --looks names some; Build then fills it with every name ModelLook::Names
// returns.
std::vector<std::string> g_looks;
std::string g_state = "Idle";
int g_perRow = 8;
// A g_distance of zero or less, the default, lets Build work out the camera distance from the
// number of columns.
float g_spacing = 2.4f, g_distance = -1;

class Stage : public engine::Behaviour {
public:
    int frame = 0;
    std::vector<engine::Figure*> figures;
    void Update() override {
        if (++frame == 2) Build();
        // Build runs on frame 2, so the first play falls on frame 3 with the figures in place,
        // then on 93, 183 and so on. The last argument is false only for Die.
        if (frame % 90 == 3)
            for (auto* f : figures) f->Play(g_state, 0, -1, g_state != "Die");
    }
    void Build() {
        if (g_looks.empty()) g_looks = engine::ModelLook::Names();
        const Vector3 base{0, 0, -30};
        // Ten names at 8 per row give cols 8 and rows (10 + 7) / 8 = 2. The division relies on
        // main keeping g_perRow at 1 or more.
        const int n = (int)g_looks.size(), cols = std::min(n, g_perRow), rows = (n + g_perRow - 1) / g_perRow;
        for (int i = 0; i < n; ++i) {
            engine::FigureLook look;
            // An unknown look is reported but still gets a figure, using its name as the model, so
            // its place in the row is kept.
            if (!engine::FigureLook::Named(g_looks[i], look)) {
                look.model = g_looks[i];
                std::fprintf(stderr, "no figure look %s\n", g_looks[i].c_str());
            }
            engine::Object* o = engine::Object::Create(g_looks[i]);
            // Columns are centred on base: with 8 columns at 2.4, x runs from -8.4 to 8.4. A
            // shorter last row keeps the same columns and is not centred by itself.
            o->transform().SetPosition(base + Vector3{(i % g_perRow - (cols - 1) * 0.5f) * g_spacing, 0,
                                                      (float)(i / g_perRow) * g_spacing * 1.2f});
            o->transform().SetRotation(engine::Quaternion::LookRotation({0.35f, 0, 1}));
            figures.push_back(o->AddComponent<engine::Figure>(look));
        }
        if (CameraCtrl::m_focus) {
            // Rows stand 1.2 spacings apart, so 0.6 per row gap puts the focus halfway through
            // their depth.
            CameraCtrl::m_focus->SetPosition(base + Vector3{0, 0, (rows - 1) * g_spacing * 0.6f});
            CameraCtrl::m_focus->SetRotation(engine::Quaternion::Euler(0, 180, 0));
            // Eight columns at spacing 2.4 give 4 + 14.4 = 18.4.
            CameraCtrl::m_cameraDis = g_distance > 0 ? g_distance : 4 + cols * g_spacing * 0.75f;
        }
    }
};
}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--looks" && i + 1 < argc) {
            std::stringstream ss(argv[++i]);
            for (std::string s; std::getline(ss, s, ',');)
                if (!s.empty()) g_looks.push_back(s);
        } else if (a == "--state" && i + 1 < argc) {
            g_state = argv[++i];
        } else if (a == "--per-row" && i + 1 < argc) {
            // atoi gives 0 for text that is no number; the floor of 1 keeps Build from dividing by
            // zero.
            g_perRow = std::max(1, std::atoi(argv[++i]));
        } else if (a == "--spacing" && i + 1 < argc) {
            g_spacing = (float)std::atof(argv[++i]);
        } else if (a == "--distance" && i + 1 < argc) {
            g_distance = (float)std::atof(argv[++i]);
        } else {
            rest.push_back(argv[i]);
        }
    }
    return RunLooksStage<Stage>("zarn-model-looks", rest);
}
