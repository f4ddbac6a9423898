#pragma once
// The platform's minor-protection service, as a local stand-in: initialised with the game's
// identifier, three option flags and two handlers; started with the player's open id, it
// answers a few frames later through the result handler (code 500: the player may play) or
// the error handler. Answers are delivered on the main thread by the frame hook that
// Install adds.
#include <functional>
#include <string>

namespace engine::services {

struct ProtectionResult {
    int code = 0;
    std::string message;
};

class MinorProtection {
public:
    static constexpr int kMayPlay = 500;
    using ResultHandler = std::function<void(const ProtectionResult&)>;
    using ErrorHandler = std::function<void(const std::string&)>;

    static void Init(const std::string& gameIdentifier, bool option1, bool option2, bool option3,
                     ResultHandler onResult, ErrorHandler onError);
    static bool IsInitialised();
    // Without Init the error handler is not known either: the start is refused with a log line.
    static void Start(bool flag, const std::string& openId);
    // Reports that the player has entered the game.
    static void EnterGame();
    static bool hasEnteredGame();

    // Delivers answers that are due (the frame hook calls it).
    static void Pump();
    static void Reset();  // tests
};

// Adds the services' frame hook (once per hook set: call again after App::ClearHooks).
void Install();

}  // namespace engine::services
