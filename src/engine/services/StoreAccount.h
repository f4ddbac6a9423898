#pragma once
// The store platform's account login, as a local stand-in: initialise with the game's
// identifier, fetch the access token cached by an earlier login, log in interactively, and
// fetch the profile (the player's open id). Calls complete a few frames later, on the main
// thread: poll IsDone() (a step routine waits on it). The token stays inside the service
// and its file (readable only by the owner); it is never logged.
#include <memory>
#include <string>

namespace engine::services {

struct StoreError {
    int code = 0;  // the platform's code (80002: the player cancelled)
    std::string message;
    bool platform = true;  // false: a failure of this device, not an answer of the platform
};

class StoreCall {
public:
    bool IsDone() const;
    bool ok() const { return m_ok; }
    const StoreError& error() const { return m_error; }
    // The profile's open id (other calls: empty).
    const std::string& value() const { return m_value; }

private:
    friend class StoreAccount;
    long m_readyFrame = 0;
    bool m_ok = false;
    StoreError m_error;
    std::string m_value;
};
using StoreCallPtr = std::shared_ptr<const StoreCall>;

class StoreAccount {
public:
    static constexpr int kCancelled = 80002;
    static constexpr int kNoToken = 1001;
    static constexpr int kNotInitialised = 1002;
    static constexpr int kNotLoggedIn = 1003;
    static constexpr const char* kTokenFile = "store_token";

    static void Init(const std::string& gameIdentifier);
    static bool IsInitialised();
    // Completes with an error when no earlier login left a token.
    static StoreCallPtr GetCachedToken();
    // The stand-in has no window of its own: it logs in at once unless the settings ask it
    // to fail. A new token is stored in the token file.
    static StoreCallPtr Login();
    static StoreCallPtr GetProfile();
    // Forgets the session and the cached token.
    static void Logout();
    // Forgets the session only (tests).
    static void Reset();

    // Where the cached token lives.
    static std::string TokenPath();
};

}  // namespace engine::services
