#pragma once
// Hero names that unlock extras at a new game: more money, a stronger start on the easiest
// difficulty, and the developer start with its three variants. They are a setting, not
// part of the program: the data folder's "unlocks.json" may change or clear any of them
// (an empty name unlocks nothing), e.g.
//   {"richName": "", "testName": "tester", "testQuickName": "tester-fast"}
// A missing file gives the defaults; a bad file or value is logged and keeps the default.
#include <string>

struct UnlockNames {
    std::string richName = "晴川照影";            // exactly: 1000000 money
    std::string strongName = "石榴君";            // exactly, on VeryEasy: four times the attack
    std::string testName = "青竹问月夜";          // contained: the developer start
    std::string testNoSkillName = "青竹问月夜2";  // exactly: the developer start without skills
    std::string testGearName = "青竹问月夜披甲";  // exactly: the start with gear
    std::string testQuickName = "青竹问月夜疾行"; // exactly: the start with gear and quick test

    static constexpr const char* kFileName = "unlocks.json";

    // The names in use; read from the data folder the first time they are asked for.
    static const UnlockNames& Get();
    // Replaces the names in use (tests, or a start-up that reads the file itself).
    static void Set(const UnlockNames& names);
    // Reads `dataDir`/unlocks.json.
    static UnlockNames Load(const std::string& dataDir);
    // The same from a JSON text; `source` names it in log lines.
    static UnlockNames Parse(const std::string& text, const std::string& source);
};
