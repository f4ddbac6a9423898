/*
 * Answers each accepted start request a set number of frames later, with an outcome taken from
 * ServiceConfig. Start decides the outcome at once and queues it. Pump, hooked to the beginning of
 * the frame by Install, hands due answers to the handlers that Init stored. Init has to come
 * before Start.
 */
#include "engine/services/MinorProtection.h"

#include <vector>

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/services/ServiceConfig.h"

namespace engine::services {
namespace {
std::string g_gameIdentifier;
MinorProtection::ResultHandler g_onResult;
MinorProtection::ErrorHandler g_onError;
bool g_entered = false;

struct Answer {
    long readyFrame = 0;
    bool error = false;
    ProtectionResult result;
    std::string errorText;
};
// Every accepted Start adds its own entry, so several answers can be waiting at once.
std::vector<Answer> g_due;
}  // namespace

void MinorProtection::Init(const std::string& gameIdentifier, bool, bool, bool, ResultHandler onResult,
                           ErrorHandler onError) {
    g_gameIdentifier = gameIdentifier;
    g_onResult = std::move(onResult);
    g_onError = std::move(onError);
}

// Derived from the identifier, not from a flag: Init with an empty or non-alphanumeric one stores
// the handlers, yet this stays false and Start refuses.
bool MinorProtection::IsInitialised() { return ServiceConfig::IsValidIdentifier(g_gameIdentifier); }

void MinorProtection::Start(bool, const std::string& openId) {
    if (!IsInitialised()) {
        LogError("minor protection started before it was initialised");
        return;
    }
    const ServiceConfig& cfg = ServiceConfig::Get();
    Answer a;
    // With latencyFrames 30, a start at frame 100 is due from frame 130; with 0 the next Pump
    // delivers it.
    a.readyFrame = Time::frameCount + cfg.latencyFrames;
    if (openId.empty()) {
        a.error = true;
        a.errorText = "no open id";
    } else if (!cfg.protectionError.empty()) {
        a.error = true;
        a.errorText = cfg.protectionError;
    } else {
        a.result.code = cfg.protectionCode;
        // A refusal is still a result, not an error: any code other than 500 reaches g_onResult.
        a.result.message = cfg.protectionCode == kMayPlay ? "ok" : "refused";
    }
    g_due.push_back(std::move(a));
}

void MinorProtection::EnterGame() { g_entered = true; }
bool MinorProtection::hasEnteredGame() { return g_entered; }

void MinorProtection::Pump() {
    // Due answers leave the queue before a handler runs, so a handler may call Start without
    // disturbing the scan; its answer waits for a later Pump.
    std::vector<Answer> now;
    for (size_t i = 0; i < g_due.size();) {
        if (g_due[i].readyFrame <= Time::frameCount) {
            now.push_back(std::move(g_due[i]));
            // The next entry slides into index i, so i stays put here.
            g_due.erase(g_due.begin() + (long)i);
        } else {
            ++i;
        }
    }
    for (const Answer& a : now) {
        // Caught per answer, so one throwing handler does not hold back the answers after it.
        try {
            if (a.error) {
                if (g_onError) g_onError(a.errorText);
            } else if (g_onResult) {
                g_onResult(a.result);
            }
        } catch (const std::exception& e) {
            LogError(std::string("minor protection handler failed: ") + e.what());
        }
    }
}

void MinorProtection::Reset() {
    g_gameIdentifier.clear();
    g_onResult = nullptr;
    g_onError = nullptr;
    g_entered = false;
    g_due.clear();
}

void Install() { App::AddHook(FramePhase::BeginFrame, &MinorProtection::Pump); }

namespace {
// Each test case starts from this as a fresh process has it (engine/core/Statics.h).
const bool kFreshStatics = (Statics::OnReset(&MinorProtection::Reset), true);
}  // namespace

}  // namespace engine::services
