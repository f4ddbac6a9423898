/*
 * Turns command line options into a running game without passing through the start screens.
 * TakeArgs fills g_options, which the callback set by Install reads when the start-up ends, so the
 * options must be taken before that. The callback checks the content and the place, makes the new
 * game and loads the place, either at once or after RoomStart has entered a room. A second
 * callback, run when loading ends, checks where the hero stands and starts the play script.
 */
#include "game/screens/start/DeveloperStart.h"

#include <cstdio>
#include <functional>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/net/RoomClient.h"
#include "engine/net/Settings.h"
#include "engine/script/PlayScript.h"
#include "game/content/GamePlace.h"
#include "game/content/ModManager.h"
#include "game/core/GlobalCtrl.h"
#include "game/core/NetworkPlayer.h"
#include "game/screens/start/UI_StartMenuUI.h"
#include "game/player/DeveloperGame.h"
#include "game/player/Player.h"
#include "game/screens/travel/UI_LoadingUI.h"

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

// Code 2 stands for a bad option and adds the usage text; code 1 is for failures at run time.
// Callers do nothing more after it, so none depends on Quit ending the program on the spot.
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
           "  --name N        the hero's name (unlock names give their extras)\n"
           "  --room NAME     play in the co-op room NAME on the server net.json names: join it, or\n"
           "                  create it and be its host; the place loads as a room game\n";
}

bool DeveloperStart::Requested() { return g_options.play; }

bool DeveloperStart::TakeArgs(std::vector<std::string>& args, std::string& error) {
    // Checked only after the loop, so --place, --name and --room may stand before --play.
    bool needsPlay = false;
    // The index moves on only past foreign arguments. After a developer option and its value are
    // erased, the next argument has slid into position i: {"--play", "Mage", "x"} becomes {"x"}
    // with i still 0.
    for (size_t i = 0; i < args.size();) {
        const std::string a = args[i];
        if (a != "--play" && a != "--place" && a != "--name" && a != "--room") {
            ++i;
            continue;
        }
        // The comma expression stores the message and then yields false. An empty value is refused
        // like a missing one.
        if (i + 1 >= args.size() || args[i + 1].empty()) return error = a + " needs a value", false;
        std::string v = args[i + 1];
        args.erase(args.begin() + (long)i, args.begin() + (long)i + 2);
        if (a == "--play") {
            std::string career = v, difficulty = "Normal";
            // "Mage:Hard" splits into "Mage" and "Hard", while plain "Mage" keeps Normal. Only the
            // first colon splits, so anything after it belongs to the difficulty.
            if (size_t colon = v.find(':'); colon != std::string::npos) {
                career = v.substr(0, colon);
                difficulty = v.substr(colon + 1);
            }
            auto c = developer::ParseCareer(career);
            if (!c) return error = "unknown career \"" + career + "\"", false;
            auto d = developer::ParseDifficulty(difficulty);
            if (!d) return error = "unknown difficulty \"" + difficulty + "\"", false;
            // Written only once both parts have parsed, so a bad value leaves the career and
            // difficulty as they were.
            g_options.play = true;
            g_options.career = *c;
            g_options.difficulty = *d;
        } else if (a == "--place") {
            needsPlay = true;
            g_options.place = v;
        } else if (a == "--room") {
            needsPlay = true;
            g_options.room = v;
        } else {
            needsPlay = true;
            g_options.name = v;
        }
    }
    if (needsPlay && !g_options.play) return error = "--place, --name and --room need --play", false;
    return true;
}

namespace {
// Joins the room, or creates it when there is none, then loads the place as a room game.
class RoomStart : public engine::net::RoomListener {
public:
    // Set by Install before it connects, and run once at most, because OnRoomJoined raises
    // `loaded` first.
    std::function<void()> load;
    // triedCreate ends the attempts: a failed join leads to a create, a failed create to a second
    // join, and if that fails too the program quits instead of going round again.
    bool triedCreate = false, loaded = false;

    // Once its room game began, later connections and rooms are the lobby's.
    void OnServiceConnected() override {
        if (loaded) return;
        NetworkPlayer::InstallObjectHooks();  // before the room's objects arrive
        Room().JoinRoom(g_options.room);
    }
    void OnJoinRoomFailed(engine::net::NetError, const std::string&) override {
        if (loaded) return;
        if (triedCreate) return Fail(1, "cannot join or create the room \"" + g_options.room + "\"");
        triedCreate = true;
        Room().CreateRoom(g_options.room, 3);
    }
    void OnCreateRoomFailed(engine::net::NetError, const std::string&) override {
        if (loaded) return;
        Room().JoinRoom(g_options.room);  // someone made it meanwhile
    }
    void OnRoomJoined() override {
        if (loaded) return;
        // Raised before load(), so that room events arriving during the load are already ignored
        // here.
        loaded = true;
        engine::LogInfo(std::string("developer start: in room ") + g_options.room +
                        (Room().IsMasterClient() ? " as its host" : " as a member"));
        load();
    }
    void OnServiceDisconnected(engine::net::NetError, const std::string& message) override {
        // A connection lost after the room was joined is no longer a failed start, so it does not
        // quit the program.
        if (!loaded) Fail(1, "the room server cannot be reached: " + message);
    }
    static engine::net::RoomClient& Room() { return engine::net::RoomClient::Main(); }
};
// Has static storage because the room client is given its address and calls it later.
RoomStart g_roomStart;
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshLocals = engine::Statics::Keep(g_options, g_roomStart);
}  // namespace

void DeveloperStart::Install(bool script) {
    UI_StartMenuUI::m_afterStartUp = [script] {
        // Tested before the place lookup, so broken tables are reported as such and not as an
        // unknown place.
        if (ModManager::m_state == 3) return Fail(1, "the content tables do not build");
        std::string id = g_options.place.empty() ? kHomePlace : g_options.place;
        auto it = GlobalCtrl::m_dicPlace.find(id);
        if (it == GlobalCtrl::m_dicPlace.end()) return Fail(2, "unknown place \"" + id + "\"");
        if (it->second->m_sceneName.empty()) return Fail(2, "place \"" + id + "\" has no scene");
        developer::NewGame(g_options.career, g_options.difficulty, false, g_options.name, 0);
        // Set before either way of loading begins, so the end of the load cannot be missed. The id
        // is captured by value because this outlives the enclosing call.
        UI_LoadingUI::m_onLoaded = [script, id] {
            // A room that ended while this member loaded sends it home instead.
            bool sentHome = !g_options.room.empty() && !NetworkPlayer::m_isMultiPlayer && Player::m_curPlace &&
                            Player::m_curPlace->m_id == kHomePlace;
            // Past this check m_curPlace is not null: sentHome requires it, and without sentHome
            // the check itself does. The log line below relies on that.
            if (!sentHome && (!Player::m_curPlace || Player::m_curPlace->m_id != id))
                return Fail(1, "place \"" + id + "\" did not load");
            engine::LogInfo("developer start: " + std::string(developer::CareerName(Player::m_career)) + " in " +
                            Player::m_curPlace->m_id);
            if (script && !engine::PlayScript::running()) engine::PlayScript::Start();
            // Cleared so that later loads in the same game do not run this again. It stays the
            // last statement, since the assignment may destroy this callable together with its
            // captured id.
            UI_LoadingUI::m_onLoaded = nullptr;
        };
        if (g_options.room.empty()) {
            // Leaving --place out is not the same as naming GP1001: both load that place, but only
            // the first passes 1 here, for indoors.
            UI_LoadingUI::LoadPlace(it->second, g_options.place.empty() ? 1 : 0, false);
            return;
        }
        auto place = it->second;
        // The load action and the listener are both in place before Connect, so no room event
        // finds them missing.
        g_roomStart.load = [place] { UI_LoadingUI::LoadPlace(place, 0, true); };
        auto& room = engine::net::RoomClient::Main();
        room.AddListener(&g_roomStart);
        // False covers only an address that cannot be used; a server that does not answer is
        // reported through OnServiceDisconnected.
        if (!room.Connect(engine::net::NetSettings::Load(engine::App::persistentDataPath())))
            Fail(1, "the room server address cannot be used");
    };
}
