#pragma once
// The condition language of the story content. A condition list (a table cell split at
// '@') holds when every item holds; an item holds when any of its '|'-separated
// alternatives holds; an alternative is a kind number and its fields separated by '/'.
// Evaluation reads the player model, the content definitions, the live monsters and the
// story's scripting context, and changes nothing but the tips it shows for bad content.
// A kind or number that is not an integer, or an alternative too short for its kind,
// throws StoryError with the alternative's text.
#include <span>
#include <string>
#include <string_view>
#include <vector>

class GameCondition {
public:
    using Fields = std::span<const std::string_view>;

    static constexpr std::string_view kGreaterEqual = "\xE2\x89\xA5";  // ≥
    static constexpr std::string_view kLessEqual = "\xE2\x89\xA4";     // ≤
    static constexpr std::string_view kYes = "是";
    static constexpr std::string_view kNo = "否";

    // The list rule; an empty list holds.
    static bool MeetCondition(const std::vector<std::string>& listCondition);
    // One item: its alternatives left to right, stopping at the first that holds.
    static bool MeetItem(std::string_view item);
    // One alternative. The empty text shows "错误：空条件" and holds.
    static bool MeetCondition(std::string_view condition);

    // The evaluators by kind; `strs` are the alternative's fields, the kind included.
    static bool MeetPlayerValue(Fields strs);   // 0
    static bool MeetPlayerOption(Fields strs);  // 1
    static bool MeetNPCValue(Fields strs);      // 2
    static bool MeetNPCOption(Fields strs);     // 3
    static bool MeetPlayerSkill(Fields strs);   // 4
    static bool MeetPlayerItem(Fields strs);    // 5
    static bool MeetPlotState(Fields strs);     // 6
    static bool MeetMonsterValue(Fields strs);  // 8
    static bool MeetPlaceState(Fields strs);    // 9

    // Integers: "=", "!=", "<", ">", "≥", "≤"; any other operator is false.
    static bool JudgeTwoValue(int value1, std::string_view strSymbol, int value2);
    // Texts: "=" and "!=" only, exact comparison.
    static bool JudgeTwoValue(std::string_view str1, std::string_view strSymbol, std::string_view str2);

    // For callers outside the story event queue (trigger contact, interaction, menus,
    // place locks): a StoryError is logged with `where` and the condition's text, and the
    // list counts as false.
    static bool MeetConditionSafe(const std::vector<std::string>& listCondition, std::string_view where);

    // A fractional value truncated toward zero; NaN gives 0, values beyond the int range
    // its nearest end.
    static int TruncToInt(double value);
};
