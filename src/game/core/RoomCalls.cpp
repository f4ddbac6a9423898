/*
 * Guards room calls by counting refusals, thinning their log lines and limiting call rates.
 * FromMember checks sender and values and passes failures to Refuse, while WithinRate only answers
 * yes or no and leaves any refusal to its caller. Counts and allowances live in maps shared by the
 * whole process and are timed by the real clock.
 */
#include "game/core/RoomCalls.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/net/RoomClient.h"

namespace roomcalls {

namespace {
constexpr double kLineSeconds = 60;
constexpr size_t kMaxBuckets = 4096;  // objects a busy room holds, several senders each

struct Refusals {
    uint64_t count = 0;
    uint64_t sinceLine = 0;  // refused since the last line
    // Far enough in the past that the first refusal of a kind is logged at once.
    double lineAt = -1e300;  // real time of the last line [s]
};
struct Bucket {
    double tokens = 0;
    double at = 0;
};

std::map<std::pair<int, std::string>, Refusals> g_refusals;
std::map<std::tuple<int, uint32_t, int>, Bucket> g_buckets;
uint64_t g_total = 0;
// Back to these first values before every test case (engine/core/Statics.h).
const bool kFreshStatics = engine::Statics::Keep(g_refusals, g_buckets, g_total);

double Now() { return engine::Time::realtimeSinceStartup; }
}  // namespace

void Refuse(int sender, std::string_view kind, const std::string& why) {
    ++g_total;
    Refusals& r = g_refusals[{sender, std::string(kind)}];
    ++r.count;
    ++r.sinceLine;
    double now = Now();
    // Silent refusals still count. If one is logged, four follow within the minute and another
    // comes after it, that line reports 5 since the last line and 6 in all.
    if (now - r.lineAt < kLineSeconds) return;
    engine::LogWarning(std::string(kind) + " from actor " + std::to_string(sender) + " refused: " + why +
                       (r.sinceLine > 1 ? " (" + std::to_string(r.sinceLine) + " refused since the last line, " +
                                              std::to_string(r.count) + " in all)"
                                        : ""));
    r.lineAt = now;
    r.sinceLine = 0;
}

uint64_t RefusedCount(int sender) {
    if (sender == 0) return g_total;
    uint64_t n = 0;
    for (const auto& [key, r] : g_refusals)
        if (key.first == sender) n += r.count;
    return n;
}

bool WithinRate(int sender, uint32_t objectId, int lane, double perSecond, double burst) {
    double now = Now();
    // A bucket idle for burst / perSecond seconds would be full again, so dropping it changes
    // nothing: a burst of 10 at 5 a second refills in 2 s. If too few have gone idle, the whole
    // map is emptied to keep it bounded.
    if (g_buckets.size() >= kMaxBuckets) {
        // Forget the allowances that have refilled anyway.
        for (auto it = g_buckets.begin(); it != g_buckets.end();)
            it = now - it->second.at > burst / perSecond ? g_buckets.erase(it) : std::next(it);
        if (g_buckets.size() >= kMaxBuckets) g_buckets.clear();
    }
    auto [it, fresh] = g_buckets.try_emplace({sender, objectId, lane}, Bucket{burst, now});
    Bucket& b = it->second;
    // At 5 a second, an empty bucket holds 2.5 tokens after half a second: two calls pass, and the
    // third finds 0.5 and is refused.
    if (!fresh) b.tokens = std::min(burst, b.tokens + (now - b.at) * perSecond);
    // Moves on even when the call is refused, since the time up to now is already in the tokens
    // and must not be counted twice.
    b.at = now;
    if (b.tokens < 1) return false;
    b.tokens -= 1;
    return true;
}

bool FromMember(const engine::net::CallInfo& info, bool valuesOk, const char* receiver) {
    // This client's own calls pass without a member lookup, though their values must still be in
    // range.
    bool member = info.local || engine::net::RoomClient::Main().FindMember(info.sender) != nullptr;
    if (member && valuesOk) return true;
    Refuse(info.sender, std::string(receiver) + " call",
           "\"" + std::string(info.method) + "\" " + (member ? "with a value out of range" : "from no room member"));
    return false;
}

}  // namespace roomcalls
