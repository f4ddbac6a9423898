// Row conventions, list splitting, number texts and the three-language text.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "game/content/TableRow.h"
#include "game/content/TextInfo.h"
#include "game/core/GlobalCtrl.h"

namespace {

// Checks how table cells become typed values, how a bad cell is reported, and how strings are
// split, numbers formatted and texts chosen by language. JSON text goes through Doc to ForEachRow,
// which hands each row to a callback as a TableRow. The row's typed readers throw a ContentError
// when a cell cannot be read. Doc records a failure for text that does not parse but still returns
// the document, so the calling test goes on. The number tests share static caches that
// InitListNumStr fills, and the last test sets the static language.
engine::JsonDocument Doc(const std::string& text) {
    std::string error;
    engine::JsonDocument d = engine::JsonDocument::Parse(text, &error);
    EXPECT_TRUE(d.IsValid()) << error;
    return d;
}

// One row holds every kind of cell: the JSON number 10 and the string "10" both read as 10, and
// the number 1.50 keeps its final zero as text.
TEST(RowConventions, ValuesReadAsTheirText) {
    auto doc = Doc(R"([{"id":"EQ1","n":10,"s":"10","f":1.50,"b1":"1","bn":1,"b0":"0","bt":"true","be":"",
                      "l":"a@@b","name":"简","nameTc":"繁","nameEn":"En"}])");
    std::vector<TableRow> rows;
    ForEachRow(doc, "T", [&](const TableRow& r) {
        EXPECT_EQ(r.Int("n"), 10);
        EXPECT_EQ(r.Int("s"), 10);              // a number and a string give the same text
        EXPECT_EQ(r.Text("f"), "1.50");         // numbers keep their source text
        EXPECT_FLOAT_EQ(r.Float("f"), 1.5f);
        EXPECT_TRUE(r.Bool("b1"));
        EXPECT_TRUE(r.Bool("bn"));
        for (const char* k : {"b0", "bt", "be"}) EXPECT_FALSE(r.Bool(k)) << k;  // only "1" is true
        // Two separators in a row leave an empty part between them, while an empty cell gives an
        // empty list and not a list with one empty part.
        EXPECT_EQ(r.List("l"), (std::vector<std::string>{"a", "", "b"}));
        EXPECT_TRUE(r.List("be").empty());
        // Info takes the base key and collects three cells: name, nameTc and nameEn.
        TextInfo t = r.Info("name");
        EXPECT_EQ(t.m_str, "简");
        EXPECT_EQ(t.m_strTc, "繁");
        EXPECT_EQ(t.m_strEn, "En");
    });
}

// The cells v and w are good in the first row and bad in the second, so the reader must pass one
// row before it fails: "1.5" is no integer and "x" no number. The key "missing" fails at once in
// the first row.
TEST(RowConventions, BadCellsNameTableRowIdAndKey) {
    auto doc = Doc(R"([{"id":"A1","v":"1","w":"2"},{"id":"A2","v":"1.5","w":"x"}])");
    struct Case {
        const char* key;
        const char* reasonPart;
        bool asInt;
    } cases[] = {{"v", "is not an integer", true}, {"w", "is not a number", false}, {"missing", "missing key", true}};
    for (const Case& c : cases) {
        try {
            ForEachRow(doc, "Tbl", [&](const TableRow& r) {
                if (c.asInt)
                    r.Int(c.key);
                else
                    r.Float(c.key);
            });
            // Reached only if no row threw, which would mean that the bad cell was accepted.
            FAIL() << c.key;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.m_table, "Tbl");
            EXPECT_EQ(e.m_key, c.key);
            EXPECT_NE(e.m_reason.find(c.reasonPart), std::string::npos) << e.m_reason;
            // The cases fail in different rows, so the check asks only that a row number was
            // recorded.
            EXPECT_GE(e.m_row, 0);
        }
    }
}

// A text with n separators gives n + 1 parts, so "a@" ends with an empty part and "@" gives two.
// The empty text is the exception and gives no parts.
TEST(TranStringToList, KeepsEmptyParts) {
    struct Case {
        std::string in;
        std::vector<std::string> out;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a@b", {"a", "b"}},
        {"a@@b", {"a", "", "b"}},
        {"a@", {"a", ""}},
        {"@", {"", ""}},
        {"@a", {"", "a"}},
    };
    for (const Case& c : cases) EXPECT_EQ(GlobalCtrl::TranStringToList(c.in, '@'), c.out) << c.in;
    EXPECT_EQ(GlobalCtrl::TranStringToList("EQ1/2", '/'), (std::vector<std::string>{"EQ1", "2"}));
}

TEST(NumberTexts, CacheBoundaries) {
    GlobalCtrl::InitListNumStr();
    // Entries 0 to 10000 make 10001. The negative cache is indexed by magnitude, so its entry
    // 10000 holds "-10000" and its entry 0 is "0" without a sign.
    EXPECT_EQ(GlobalCtrl::m_listNumStr.size(), 10001u);
    EXPECT_EQ(GlobalCtrl::m_listNumStrNegative.size(), 10001u);
    EXPECT_GE(GlobalCtrl::m_listNumStr.capacity(), 11000u);
    EXPECT_EQ(GlobalCtrl::m_listNumStrNegative[0], "0");
    struct Case {
        int n;
        const char* text;
    } cases[] = {{0, "0"}, {1, "1"}, {-1, "-1"}, {10000, "10000"}, {-10000, "-10000"},
                 {10001, "10001"}, {-10001, "-10001"}, {2147483647, "2147483647"}};
    for (const Case& c : cases) EXPECT_EQ(GlobalCtrl::GetNumStr(c.n), c.text) << c.n;
    // The edges come from the caches, the values just past them are formatted.
    EXPECT_EQ(GlobalCtrl::m_listNumStr[10000], "10000");
    EXPECT_EQ(GlobalCtrl::m_listNumStrNegative[10000], "-10000");
}

// This test does not build the caches itself, so whether they are filled depends on what ran
// before it. The text has to be the same either way.
TEST(NumberTexts, WorkBeforeTheCacheIsBuilt) {
    EXPECT_EQ(GlobalCtrl::GetNumStr(42), "42");
    EXPECT_EQ(GlobalCtrl::GetNumStr(-7), "-7");
}

// The first form uses the fewest digits that still identify the float and never an exponent here,
// the second rounds to one decimal, and the third cuts toward zero, so -2.7 becomes "-2". Negative
// zero loses its sign in all three.
TEST(NumberTexts, FloatForms) {
    struct Case {
        float v;
        const char* shortest;
        const char* fixed1;
        const char* trunc;
    } cases[] = {
        {1.5f, "1.5", "1.5", "1"},     {100.f, "100", "100.0", "100"},   {0.1f, "0.1", "0.1", "0"},
        {-5.f, "-5", "-5.0", "-5"},    {2.4f, "2.4", "2.4", "2"},      {0.f, "0", "0.0", "0"},
        {-0.f, "0", "0.0", "0"},       {1234567.f, "1234567", "1234567.0", "1234567"},
        {-2.7f, "-2.7", "-2.7", "-2"}, {0.3333333f, "0.3333333", "0.3", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GlobalCtrl::GetFloatStr(c.v), c.shortest) << c.v;
        EXPECT_EQ(GlobalCtrl::GetFixed1Str(c.v), c.fixed1) << c.v;
        EXPECT_EQ(GlobalCtrl::GetTruncStr(c.v), c.trunc) << c.v;
    }
}

// Numbers outside the three languages, such as 3 and -1, fall back to the simplified text instead
// of an empty one.
TEST(TextInfo, GetStrFollowsTheLanguage) {
    TextInfo t{"简体", "繁體", "English"};
    struct Case {
        int lang;
        const char* text;
    } cases[] = {{0, "简体"}, {1, "繁體"}, {2, "English"}, {3, "简体"}, {-1, "简体"}};
    for (const Case& c : cases) {
        GlobalCtrl::m_language = static_cast<Language>(c.lang);
        EXPECT_EQ(t.GetStr(), c.text) << c.lang;
    }
}

}  // namespace
