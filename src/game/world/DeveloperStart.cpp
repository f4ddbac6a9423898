/*
 * Starts a new game straight from the command line, without the menu screens. TakeArgs moves the
 * developer options out of the argument list into g_options, and Install hangs a callback on the
 * start menu that reads them once start-up is done. That callback checks the content and the
 * place, creates the game and starts loading; a second callback confirms the place and may start
 * the play script. TakeArgs must therefore have run before the first callback fires.
 */
#include "game/world/DeveloperStart.h"

#include <cstdio>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/script/PlayScript.h"
#include "game/content/GamePlace.h"
#include "game/content/ModManager.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/UI_StartMenuUI.h"
#include "game/player/DeveloperGame.h"
#include "game/player/Player.h"
#include "game/world/UI_LoadingUI.h"

namespace {
struct Options {
    bool play = false;
    PlayerCareer career = PlayerCareer::Warrior;
    GameDifficulty difficulty = GameDifficulty::Normal;
    std::string place;  // empty: the home city, indoors
    std::string name = "玩家";
    std::string room;
};
Options g_options;
constexpr const char* kHomePlace = "GP1001";

// Code 2 marks a bad command line and prints the usage text as well; code 1 marks content or
// loading that failed.
void Fail(int code, const std::string& message) {
    std::fprintf(stderr, "zarn: %s\n", message.c_str());
    if (code == 2) std::fputs(DeveloperStart::Usage(), stderr);
    engine::App::Quit(code);
}
}  // namespace

const char* DeveloperStart::Usage() {
    return "developer start:\n"
           "  --play CAREER[:DIFFICULTY]  a new game of the career (Warrior, Archer, Mage, Summoner,\n"
           "                  Assassin, Poisoner; difficulty VeryEasy, Easy, Normal (default), Hard,\n"
           "                  VeryHard), loaded into a place without the screens\n"
           "  --place ID      the place to load (default the home city GP1001, indoors)\n"
           "  --name N        the hero's name (unlock names give their extras)\n";
}

bool DeveloperStart::Requested() { return g_options.play; }

bool DeveloperStart::TakeArgs(std::vector<std::string>& args, std::string& error) {
    bool place = false, name = false;
    for (size_t i = 0; i < args.size();) {
        const std::string a = args[i];
        if (a != "--play" && a != "--place" && a != "--name") {
            ++i;
            continue;
        }
        if (i + 1 >= args.size() || args[i + 1].empty()) return error = a + " needs a value", false;
        std::string v = args[i + 1];
        // The option and its value are removed, so i already points at the next argument and is
        // not advanced. From "--play Mage:Hard x" just "x" is left, at index 0.
        args.erase(args.begin() + (long)i, args.begin() + (long)i + 2);
        if (a == "--play") {
            // "Mage:Hard" splits at the first colon; plain "Mage" keeps Normal. The options are
            // stored after both parts have parsed.
            std::string career = v, difficulty = "Normal";
            if (size_t colon = v.find(':'); colon != std::string::npos) {
                career = v.substr(0, colon);
                difficulty = v.substr(colon + 1);
            }
            auto c = developer::ParseCareer(career);
            if (!c) return error = "unknown career \"" + career + "\"", false;
            auto d = developer::ParseDifficulty(difficulty);
            if (!d) return error = "unknown difficulty \"" + difficulty + "\"", false;
            g_options.play = true;
            g_options.career = *c;
            g_options.difficulty = *d;
        } else if (a == "--place") {
            place = true;
            g_options.place = v;
        } else {
            name = true;
            g_options.name = v;
        }
    }
    // Checked after the loop so that --place and --name may stand before --play.
    if ((place || name) && !g_options.play) return error = "--place and --name need --play", false;
    return true;
}

void DeveloperStart::Install(bool script) {
    UI_StartMenuUI::m_afterStartUp = [script] {
        if (ModManager::m_state == 3) return Fail(1, "the content tables do not build");
        std::string id = g_options.place.empty() ? kHomePlace : g_options.place;
        auto it = GlobalCtrl::m_dicPlace.find(id);
        if (it == GlobalCtrl::m_dicPlace.end()) return Fail(2, "unknown place \"" + id + "\"");
        if (it->second->m_sceneName.empty()) return Fail(2, "place \"" + id + "\" has no scene");
        developer::NewGame(g_options.career, g_options.difficulty, false, g_options.name, 0);
        // Set before LoadPlace so that it is in place whenever loading finishes.
        UI_LoadingUI::m_onLoaded = [script, id] {
            if (!Player::m_curPlace || Player::m_curPlace->m_id != id)
                return Fail(1, "place \"" + id + "\" did not load");
            engine::LogInfo("developer start: " + std::string(developer::CareerName(Player::m_career)) + " in " + id);
            if (script && !engine::PlayScript::running()) engine::PlayScript::Start();
            // Stays last, because clearing the callback can release the captured script and id.
            UI_LoadingUI::m_onLoaded = nullptr;
        };
        // Leaving out --place passes 1, the indoor start; naming GP1001 explicitly passes 0.
        UI_LoadingUI::LoadPlace(it->second, g_options.place.empty() ? 1 : 0, false);
    };
}
