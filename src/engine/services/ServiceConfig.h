#pragma once
// Settings of the platform services: the game's identifier at the store, the privacy policy
// address, the build variant, and how the local stand-ins of the store account and the
// minor-protection service answer. They live in "services.json" in the data folder (made
// with the defaults on first use, readable only by its owner); a missing or bad value keeps
// its default with a log line.
#include <string>

namespace engine::services {

struct ServiceConfig {
    std::string gameIdentifier = "Qw7pLr2NtV9xKc4ZsB";
    std::string privacyPolicyUrl = "https://zarn.example/privacy";
    // 1 runs the store login; other values skip it.
    int versionType = 1;

    // The stand-ins: frames a call takes, and the failures they report when set.
    int latencyFrames = 1;
    int loginErrorCode = 0;  // non-zero: the interactive login fails with this platform code
    std::string loginErrorMessage;
    int profileErrorCode = 0;  // non-zero: fetching the profile fails
    std::string profileErrorMessage;
    int protectionCode = 500;  // the minor-protection answer (500: may play)
    std::string protectionError;  // non-empty: the service's error handler gets it instead

    static constexpr const char* kFileName = "services.json";

    // The settings in use: read from the data folder on first use.
    static const ServiceConfig& Get();
    // Replaces them (tests, and a data folder that changed).
    static void Set(const ServiceConfig& config);
    static void Reload();
    // Parses a settings file's text over the defaults; problems go to the log.
    static ServiceConfig Parse(const std::string& text);
    std::string ToJson() const;

    // Letters and digits, 1 to 64 of them.
    static bool IsValidIdentifier(const std::string& id);
};

}  // namespace engine::services
