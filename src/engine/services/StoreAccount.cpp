/*
 * Answers account requests from process-wide state, a token file and the settings. A request
 * decides its outcome at once and returns a StoreCall whose ready frame lies latencyFrames ahead.
 * Init has to come first, since GetCachedToken and Login refuse without a valid identifier. Either
 * of those two can fill g_token, which GetProfile then needs. Login also writes the file that
 * GetCachedToken reads later, and Logout drops both copies.
 */
#include "engine/services/StoreAccount.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>

#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/services/ServiceConfig.h"

namespace engine::services {
namespace {
std::string g_gameIdentifier;
std::string g_token;  // the session's access token; never logged

// Accepts exactly 64 hex digits, in either case, so a truncated or edited file is rejected.
bool IsToken(const std::string& t) {
    return t.size() == 64 && std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

std::string NewToken() {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string t;
    for (int i = 0; i < 64; ++i) t += hex[rd() % 16];
    return t;
}

// The open id the stand-in's profile gives: a digest of the token, so it stays the same for
// one login and says nothing about the token.
std::string OpenIdOf(const std::string& token) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : token) h = (h ^ c) * 1099511628211ull;
    // "oid", 16 digits and the terminator take 20 bytes, so the id fits.
    char buf[32];
    std::snprintf(buf, sizeof buf, "oid%016llx", (unsigned long long)h);
    return buf;
}
}  // namespace

// With a latency of 1, a call made in frame 100 is done from frame 101. ok() and error() do not
// check this, so callers wait here first.
bool StoreCall::IsDone() const { return Time::frameCount >= m_readyFrame; }

std::string StoreAccount::TokenPath() { return App::persistentDataPath() + "/" + kTokenFile; }

void StoreAccount::Init(const std::string& gameIdentifier) { g_gameIdentifier = gameIdentifier; }

bool StoreAccount::IsInitialised() { return ServiceConfig::IsValidIdentifier(g_gameIdentifier); }

StoreCallPtr StoreAccount::GetCachedToken() {
    auto call = std::make_shared<StoreCall>();
    call->m_readyFrame = Time::frameCount + ServiceConfig::Get().latencyFrames;
    if (!IsInitialised()) {
        call->m_error = {kNotInitialised, "the account service is not initialised", true};
        return call;
    }
    std::string path = TokenPath();
    auto text = ReadDataFile(path, kMaxTokenFileBytes);
    if (!text) {
        call->m_error = {kNoToken, "no cached access token", true};
        return call;
    }
    // Login ends the file with a newline, which has to go before the length check.
    std::string token = *text;
    while (!token.empty() && (token.back() == '\n' || token.back() == '\r')) token.pop_back();
    if (!IsToken(token)) {
        call->m_error = {kNoToken, "the cached access token is not valid", true};
        return call;
    }
    struct stat st {};
    // The mask picks the group and other bits: mode 0644 leaves 044 and is refused, 0600 leaves 0.
    if (::stat(path.c_str(), &st) == 0 && (st.st_mode & 077) != 0) {
        // Others could read it: it is no longer secret, so it is not used.
        call->m_error = {kNoToken, "the cached access token file is readable by others and was not used", true};
        return call;
    }
    g_token = token;
    call->m_ok = true;
    return call;
}

StoreCallPtr StoreAccount::Login() {
    const ServiceConfig& cfg = ServiceConfig::Get();
    auto call = std::make_shared<StoreCall>();
    call->m_readyFrame = Time::frameCount + cfg.latencyFrames;
    if (!IsInitialised()) {
        call->m_error = {kNotInitialised, "the account service is not initialised", true};
        return call;
    }
    // Tested before a token is made, so a simulated failure leaves the file and the session as
    // they were.
    if (cfg.loginErrorCode != 0) {
        call->m_error = {cfg.loginErrorCode, cfg.loginErrorMessage, true};
        return call;
    }
    std::string token = NewToken();
    // Stored before g_token is set, so a failed write starts no new session. Mode 0600 is what
    // GetCachedToken's permission test expects.
    if (!WriteFileAtomic(TokenPath(), token + "\n", 0600)) {
        call->m_error = {0, "the access token could not be stored in the data folder", false};
        return call;
    }
    g_token = token;
    call->m_ok = true;
    return call;
}

StoreCallPtr StoreAccount::GetProfile() {
    const ServiceConfig& cfg = ServiceConfig::Get();
    auto call = std::make_shared<StoreCall>();
    call->m_readyFrame = Time::frameCount + cfg.latencyFrames;
    if (g_token.empty()) {
        call->m_error = {kNotLoggedIn, "not logged in", true};
        return call;
    }
    if (cfg.profileErrorCode != 0) {
        call->m_error = {cfg.profileErrorCode, cfg.profileErrorMessage, true};
        return call;
    }
    call->m_ok = true;
    // Computed now, so a later Logout does not change a call already handed out.
    call->m_value = OpenIdOf(g_token);
    return call;
}

void StoreAccount::Logout() {
    g_token.clear();
    std::remove(TokenPath().c_str());
}

// Leaves the token file in place, so after a new Init GetCachedToken can still find it, as after a
// restart.
void StoreAccount::Reset() {
    g_token.clear();
    g_gameIdentifier.clear();
}

namespace {
// Each test case starts from this as a fresh process has it (engine/core/Statics.h).
const bool kFreshStatics = (Statics::OnReset(&StoreAccount::Reset), true);
}  // namespace

}  // namespace engine::services
