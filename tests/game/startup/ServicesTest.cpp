// The local stand-ins of the store account and minor-protection services and their settings.
#include <sys/stat.h>

#include "GameFixture.h"
#include "engine/core/Files.h"

using namespace engine::services;

namespace {
// Only the permission bits are kept, so a regular file whose st_mode is 0100600 gives 0600. A file
// that stat cannot reach gives 0, which no check here expects, so a missing file fails the
// comparison instead of passing.
unsigned ModeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (unsigned)(st.st_mode & 0777) : 0;
}

// Await allows a call ten frames. Its ASSERT_TRUE returns only from Await itself, so after a
// timeout the failure is recorded but the calling test still goes on to its next line.
class ServicesTest : public GameTest {
protected:
    // Steps until a call completes.
    static void Await(const StoreCallPtr& call) { ASSERT_TRUE(RunUntil([&] { return call->IsDone(); }, 10)); }
};
}  // namespace

TEST_F(ServicesTest, TheSettingsFileIsMadeWithTheDefaultsForItsOwnerOnly) {
    ServiceConfig::Reload();
    std::string path = dataDir + "/" + ServiceConfig::kFileName;
    ASSERT_TRUE(engine::FileExists(path));
    EXPECT_EQ(ModeOf(path), 0600u);
    EXPECT_EQ(ServiceConfig::Get().gameIdentifier, "Qw7pLr2NtV9xKc4ZsB");
    EXPECT_EQ(ServiceConfig::Get().versionType, 1);
    // Both sides are compared as JSON text, so the check covers exactly the fields that ToJson
    // writes.
    ServiceConfig again = ServiceConfig::Parse(*engine::ReadFile(path));
    EXPECT_EQ(again.ToJson(), ServiceConfig{}.ToJson()) << "what is written reads back the same";
}

TEST_F(ServicesTest, BadSettingsKeepTheirDefaultsAndSayWhy) {
    // Fields are judged one by one. Five are bad in different ways: a path for an identifier, a
    // file link for a web address, a version type out of range, text for a number and an array for
    // text. The sixth, 404, is good and must survive its neighbours.
    ServiceConfig c = ServiceConfig::Parse(R"({
        "gameIdentifier": "../../etc", "privacyPolicyUrl": "file:///etc/passwd", "versionType": 9,
        "latencyFrames": "soon", "protectionCode": 404, "loginErrorMessage": [5]
    })");
    EXPECT_EQ(c.gameIdentifier, "Qw7pLr2NtV9xKc4ZsB");
    EXPECT_EQ(c.privacyPolicyUrl, ServiceConfig{}.privacyPolicyUrl);
    EXPECT_EQ(c.versionType, 1);
    EXPECT_EQ(c.latencyFrames, 1);
    EXPECT_EQ(c.protectionCode, 404) << "a good value next to bad ones is taken";
    EXPECT_EQ(c.loginErrorMessage, "");
    for (const char* key : {"gameIdentifier", "privacyPolicyUrl", "versionType", "latencyFrames", "loginErrorMessage"})
        EXPECT_TRUE(Logged(key)) << key;
    // The lines of the first parse are dropped, so the next Logged check can only be met by the
    // second parse.
    logs.clear();
    EXPECT_EQ(ServiceConfig::Parse("not json").gameIdentifier, "Qw7pLr2NtV9xKc4ZsB");
    EXPECT_TRUE(Logged("not a JSON object"));
    // Both values are valid and differ from the defaults. Without this case a parser that ignored
    // its input would pass the checks above.
    ServiceConfig mine = ServiceConfig::Parse(R"({"gameIdentifier": "Ab12Cd34Ef56Gh78Ij", "versionType": 0})");
    EXPECT_EQ(mine.gameIdentifier, "Ab12Cd34Ef56Gh78Ij");
    EXPECT_EQ(mine.versionType, 0);
}

TEST_F(ServicesTest, ALoginCachesItsTokenForTheNextStart) {
    // Explicit defaults, so that no setting from elsewhere decides how the calls below answer.
    ServiceConfig::Set(ServiceConfig{});
    StoreAccount::Init("Qw7pLr2NtV9xKc4ZsB");
    StoreCallPtr none = StoreAccount::GetCachedToken();
    EXPECT_FALSE(none->IsDone()) << "completes in a later frame";
    Await(none);
    EXPECT_FALSE(none->ok());
    EXPECT_EQ(none->error().code, StoreAccount::kNoToken);

    // A successful login writes the token file and opens the session that GetProfile depends on.
    StoreCallPtr login = StoreAccount::Login();
    Await(login);
    ASSERT_TRUE(login->ok());
    EXPECT_EQ(ModeOf(StoreAccount::TokenPath()), 0600u);
    StoreCallPtr profile = StoreAccount::GetProfile();
    Await(profile);
    ASSERT_TRUE(profile->ok());
    std::string openId = profile->value();
    EXPECT_FALSE(openId.empty());
    std::string token = *engine::ReadFile(StoreAccount::TokenPath());
    EXPECT_EQ(token.find(openId), std::string::npos) << "the open id gives nothing of the token away";

    // The next start: the cached token gives the same player.
    StoreAccount::Reset();
    // Reset has dropped the session in memory, so Init has to run again before any other call. The
    // token file outlives Reset, and it alone carries the player over.
    StoreAccount::Init("Qw7pLr2NtV9xKc4ZsB");
    StoreCallPtr cached = StoreAccount::GetCachedToken();
    Await(cached);
    ASSERT_TRUE(cached->ok());
    StoreCallPtr again = StoreAccount::GetProfile();
    Await(again);
    EXPECT_EQ(again->value(), openId);

    // A damaged token file is not used.
    ASSERT_TRUE(engine::WriteFileAtomic(StoreAccount::TokenPath(), "not a token\n", 0600));
    // The session is dropped again, so the answer has to come from the damaged file and not from
    // the login still held in memory.
    StoreAccount::Reset();
    StoreAccount::Init("Qw7pLr2NtV9xKc4ZsB");
    StoreCallPtr damaged = StoreAccount::GetCachedToken();
    Await(damaged);
    EXPECT_FALSE(damaged->ok());
}

TEST_F(ServicesTest, CallsBeforeInitialisingFail) {
    StoreAccount::Reset();
    StoreCallPtr login = StoreAccount::Login();
    Await(login);
    EXPECT_EQ(login->error().code, StoreAccount::kNotInitialised);
    StoreCallPtr profile = StoreAccount::GetProfile();
    Await(profile);
    EXPECT_EQ(profile->error().code, StoreAccount::kNotLoggedIn);
    MinorProtection::Reset();
    // Start returns no call object to ask for an error, so a refusal can only be seen in the log.
    MinorProtection::Start(true, "oid1");
    EXPECT_TRUE(Logged("before it was initialised"));
}

TEST_F(ServicesTest, ProtectionAnswersThroughItsHandlersInALaterFrame) {
    std::vector<std::string> answers;
    MinorProtection::Init(
        "Qw7pLr2NtV9xKc4ZsB", true, false, false,
        [&](const ProtectionResult& r) { answers.push_back("result " + std::to_string(r.code)); },
        [&](const std::string& e) { answers.push_back("error " + e); });
    ServiceConfig c;
    ServiceConfig::Set(c);
    MinorProtection::Start(true, "oid1");
    EXPECT_TRUE(answers.empty());
    Frames(2);
    // The error is set only after the first request has been answered, so that one still reports
    // the code 500.
    c.protectionError = "down";
    ServiceConfig::Set(c);
    MinorProtection::Start(true, "oid1");
    // An empty open id gets its own error even while the settings say "down", so the id is checked
    // before the configured answer is used.
    MinorProtection::Start(true, "");
    Frames(2);
    EXPECT_EQ(answers, (std::vector<std::string>{"result 500", "error down", "error no open id"}));
}
