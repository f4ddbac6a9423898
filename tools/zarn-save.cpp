// zarn-save: makes and checks career save files with the game's own tables and code.
//   zarn-save new CAREER DIFFICULTY DIR [--plus] [--name NAME] [--skill 0|1|2] [--seed N]
//     starts a new game of that career and difficulty as the new-game screen would (the
//     first day, the goddess's starting skill, home) and saves it into DIR.
//   zarn-save check FILE
//     loads a career file as Continue would and prints one line (career, level, money,
//     day, place) and exits 0, or prints the tip the game would show and exits 1.
// The built-in tables are used; any file is refused with a message, never a crash.
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/resources/Resources.h"
#include "game/content/GamePlace.h"
#include "game/content/ModManager.h"
#include "game/core/GlobalCtrl.h"
#include "game/hero/PlayerCtrl.h"
#include "game/player/DeveloperGame.h"
#include "game/player/Player.h"
#include "game/player/SaveLoadManager.h"

namespace {

const char* const kUsage =
    "usage: zarn-save new CAREER DIFFICULTY DIR [--plus] [--name NAME] [--skill 0|1|2] [--seed N]\n"
    "       zarn-save check FILE\n"
    "  CAREER: Warrior, Archer, Mage, Summoner, Assassin or Poisoner\n"
    "  DIFFICULTY: VeryEasy, Easy, Normal, Hard or VeryHard\n";

using developer::CareerName;
using developer::ParseCareer;
using developer::ParseDifficulty;

bool BuildContent() {
    GlobalCtrl::InitAllDictionary(true);
    if (const auto& e = GlobalCtrl::m_contentError) {
        std::printf("error: the content tables do not build (table %s, id \"%s\", key \"%s\": %s)\n",
                    e->m_table.c_str(), e->m_id.c_str(), e->m_key.c_str(), e->m_reason.c_str());
        return false;
    }
    return true;
}

// The tip the game shows last, or empty.
std::string LastTip() {
    auto& tips = GlobalCtrl::m_listCenterTipsWaiting;
    return tips.empty() ? std::string() : tips.back();
}

int New(const std::vector<std::string>& args) {
    if (args.size() < 3) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    auto career = ParseCareer(args[0]);
    auto difficulty = ParseDifficulty(args[1]);
    const std::string& dir = args[2];
    if (!career || !difficulty) {
        std::fprintf(stderr, "zarn-save: unknown %s \"%s\"\n%s", career ? "difficulty" : "career",
                     (career ? args[1] : args[0]).c_str(), kUsage);
        return 2;
    }
    bool plus = false;
    std::string name = "玩家";
    int skill = 0;
    for (size_t i = 3; i < args.size(); ++i) {
        const std::string& a = args[i];
        bool hasValue = i + 1 < args.size();
        if (a == "--plus") {
            plus = true;
        } else if (a == "--name" && hasValue) {
            name = args[++i];
        } else if (a == "--skill" && hasValue) {
            skill = std::atoi(args[++i].c_str());
            if (skill < 0 || skill > 2) {
                std::fprintf(stderr, "zarn-save: --skill takes 0, 1 or 2\n");
                return 2;
            }
        } else if (a == "--seed" && hasValue) {
            engine::Random::Seed(std::strtoull(args[++i].c_str(), nullptr, 10));
        } else {
            std::fprintf(stderr, "zarn-save: unknown option %s\n%s", a.c_str(), kUsage);
            return 2;
        }
    }
    if (!engine::MakeDirectories(dir)) {
        std::printf("error: cannot make the folder %s\n", dir.c_str());
        return 1;
    }
    if (!BuildContent()) return 1;
    auto home = GlobalCtrl::m_dicPlace.find("GP1001");
    if (home == GlobalCtrl::m_dicPlace.end()) {
        std::printf("error: the place table has no home place GP1001\n");
        return 1;
    }

    // The new-game screen's start, the first day, the goddess's skill and the home place.
    developer::NewGame(*career, *difficulty, plus, name, skill);
    Player::m_curPlace = home->second;
    Player::m_isIndoor = true;
    Player::Clear();
    auto* hero = engine::Object::Create("Hero")->AddComponent<PlayerCtrl>();
    hero->m_career = *career;
    Player::m_playerCtrl = hero;

    SaveLoadManager::SetFolder(dir);
    GlobalCtrl::m_listCenterTipsWaiting.clear();
    SaveLoadManager::Save(false);
    std::string path = SaveLoadManager::GetFilePath(*career);
    if (!LastTip().empty() || !engine::FileExists(path)) {
        std::printf("%s\n", LastTip().empty() ? "error: nothing was saved" : LastTip().c_str());
        return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
}

int Check(const std::string& path) {
    if (!BuildContent()) return 1;
    std::string file = path, folder = ".";
    if (size_t slash = path.find_last_of('/'); slash != std::string::npos) {
        file = path.substr(slash + 1);
        folder = path.substr(0, slash + 1);
    }
    // The slot follows the file name; any other name accepts the career it holds.
    std::optional<PlayerCareer> career;
    for (int i = 0; i < 6; ++i)
        if (file == SaveLoadManager::GetFileName(SaveLoadManager::GetSlotCareer(i))) career = SaveLoadManager::GetSlotCareer(i);
    SaveLoadManager::SetFolder(folder);
    GlobalCtrl::m_listCenterTipsWaiting.clear();

    auto refuse = [](const std::string& why) {
        std::printf("%s\n", LastTip().empty() ? why.c_str() : LastTip().c_str());
        return 1;
    };
    if (!engine::FileExists(path)) {
        SaveLoadManager::LoadFile(path, career);
        return refuse("no such file");
    }
    // As the continue screen: the preview first, then the run state and the mod, then the load.
    SaveInfo info;
    SaveLoadManager::ReadSaveInfo(path, info);
    if (info.m_isEmpty) return refuse("an empty slot");
    if (info.m_gameState == 2) {
        GlobalCtrl::ShowCenterTips("你已失败，请重新开始游戏", 2, false);
        return refuse("");
    }
    if (!ModManager::CheckSaveDataValid(info.m_modState, info.m_modName)) return refuse("");
    if (!SaveLoadManager::LoadFile(path, career))
        return refuse(std::string("(no tip) the file holds a run of the career ") + CareerName(Player::m_career) + ", not " +
                      (career ? CareerName(*career) : "?"));
    std::printf("%s level %d money %d day %d place %s\n", CareerName(Player::m_career), Player::m_info.m_level,
                Player::GetMoney(), Player::m_day, Player::m_curPlace ? Player::m_curPlace->m_id.c_str() : "");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    engine::SetStderrLevel(engine::LogLevel::Warning);
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "-h" || args[0] == "--help") {
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    try {
        std::string cmd = args[0];
        args.erase(args.begin());
        if (cmd == "new") return New(args);
        if (cmd == "check" && args.size() == 1) return Check(args[0]);
    } catch (const std::exception& e) {
        std::printf("error: %s\n", e.what());
        return 1;
    }
    std::fputs(kUsage, stderr);
    return 2;
}
