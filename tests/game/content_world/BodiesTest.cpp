// The measured bodies (Looks/Bodies): every kind of the shipped tables and every look has
// a sound entry, and a damaged entry is refused by name while the rest still load.
#include <gtest/gtest.h>

#include <set>

#include "WorldFixture.h"
#include "engine/render/ModelLook.h"
#include "engine/resources/Resources.h"
#include "game/content/BodyTable.h"

namespace {
using namespace world;

// Checks the body sizes that BodyTable returns by name, first for the shipped data and then for
// damaged texts set by the test. The first test gathers every icon from three JSON tables and
// every look name, and requires a body of sensible size for each. The second replaces the table's
// text before each case, then reads both the pointer from Find and the captured log. A null
// pointer together with a logged reason is how a refused entry shows itself.
TEST(Bodies, EveryKindOfTheTablesAndEveryLookHasASaneBody) {
    // A set, because a table icon and a look may carry the same name and need checking only once.
    std::set<std::string> names;
    for (const char* table : {"Monster", "Summon", "NPC"}) {
        std::optional<std::string> text = engine::Resources::LoadText(std::string("Json/") + table);
        ASSERT_TRUE(text) << table;
        engine::JsonDocument d = Doc(*text);
        for (size_t i = 0; i < d.Root().Size(); ++i) names.insert(d.Root()[i].Get("icon").Str());
    }
    for (const std::string& look : engine::ModelLook::Names()) names.insert(look);
    // Guards against a pass without content: with few or no names the loop below would check next
    // to nothing.
    ASSERT_GT(names.size(), 100u);
    testutil::LogCapture log;
    for (const std::string& name : names) {
        const BodySize* b = BodyTable::Find(name);
        ASSERT_NE(b, nullptr) << name << " has no sound body";
        // A body stands on the ground with its points on it; no kind is a speck or a tower.
        EXPECT_GE(b->radius, 0.15f) << name;
        EXPECT_LE(b->radius, b->height) << name;
        EXPECT_GE(b->height, 0.3f) << name;
        EXPECT_LE(b->height, 4.0f) << name;
        // Both points must lie strictly between the ground and the top of the body. Only their
        // height is checked here, not x and z.
        for (engine::Vector3 p : {b->circle, b->core}) {
            EXPECT_GT(p.y, 0) << name;
            EXPECT_LT(p.y, b->height) << name;
        }
    }
    // The message after << is evaluated only on failure, when the list has at least one line, so
    // front() is not called on an empty list.
    EXPECT_TRUE(log.m_lines.empty()) << log.m_lines.front();
}

TEST(Bodies, ABadEntryIsRefusedByNameAndTheRestLoad) {
    // Holds only the inside of an entry, without braces, because the cases are joined into a full
    // document further down.
    const std::string good = R"("radius": 0.4, "height": 1.8, "circle": [0, 0.8, 0.3], "core": [0, 1.1, 0.4])";
    struct Case {
        const char* entry;
        const char* says;
    };
    // Each entry breaks one rule and keeps the rest sound, so the logged reason can be matched to
    // it. For example, a radius of 1.5 is within range by itself but exceeds the height of 1, and
    // a circle at height 2.5 lies above a body 1.8 tall.
    const Case cases[] = {
        {R"("height": 1.8, "circle": [0, 0.8, 0.3], "core": [0, 1.1, 0.4])", "no \"radius\""},
        {R"("radius": 0, "height": 1.8, "circle": [0, 0.8, 0.3], "core": [0, 1.1, 0.4])", "\"radius\" 0 is not within"},
        {R"("radius": "wide", "height": 1.8, "circle": [0, 0.8, 0.3], "core": [0, 1.1, 0.4])", "not a number"},
        {R"("radius": 0.4, "height": 40, "circle": [0, 0.8, 0.3], "core": [0, 1.1, 0.4])", "\"height\" 40 is not within"},
        {R"("radius": 1.5, "height": 1, "circle": [0, 0.8, 0.3], "core": [0, 0.9, 0.4])", "wider than"},
        {R"("radius": 0.4, "height": 1.8, "circle": [0, 2.5, 0.3], "core": [0, 1.1, 0.4])", "\"circle\" lies off"},
        {R"("radius": 0.4, "height": 1.8, "circle": [0, 0.8, 0.3], "core": [0, 1.1, 3])", "\"core\" lies off"},
        {R"("radius": 0.4, "height": 1.8, "circle": [0, 0.8], "core": [0, 1.1, 0.4])", "\"circle\" is not [x, y, z]"},
    };
    for (const Case& k : cases) {
        BodyTable::SetTextForTests(std::string(R"({"bodies": {"Good": {)") + good + R"(}, "Bad": {)" + k.entry + "}}}");
        // The capture starts after the text is set and still sees the message, so entries are
        // checked when Find is called and not when the text is handed over.
        testutil::LogCapture log;
        EXPECT_EQ(BodyTable::Find("Bad"), nullptr) << k.says;
        // Exactly one line: the bad entry is reported once and the good entry beside it adds
        // nothing.
        ASSERT_EQ(log.m_lines.size(), 1u) << k.says;
        EXPECT_NE(log.m_lines[0].find("Looks/Bodies Bad: "), std::string::npos) << log.m_lines[0];
        EXPECT_NE(log.m_lines[0].find(k.says), std::string::npos) << log.m_lines[0];
        ASSERT_NE(BodyTable::Find("Good"), nullptr);
        // Reading a value back shows that the good entry was really loaded.
        EXPECT_FLOAT_EQ(BodyTable::Find("Good")->core.z, 0.4f);
    }
    // Damage to the document as a whole: a list at the top, a list in place of the bodies object,
    // and text that does not parse. Find still returns null and does not hand out a default body
    // itself.
    for (const char* whole : {"[1, 2]", "{\"bodies\": [1]}", "{not json"}) {
        BodyTable::SetTextForTests(whole);
        testutil::LogCapture log;
        EXPECT_EQ(BodyTable::Find("Good"), nullptr);
        EXPECT_TRUE(log.Contains("every kind takes the default body")) << whole;
    }
}

}  // namespace
