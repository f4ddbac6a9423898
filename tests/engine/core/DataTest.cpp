/*
 * Checks how the engine reads and stores data: JSON and cell text, resource paths, seeded random
 * numbers, preferences, binary records, atomic writes and UTF-8 repair. Many tests walk a table of
 * inputs and name the failing case in the message. The preference tests share a fixture that gives
 * them an empty folder, while the store itself is global, so those that open it close it at the
 * end. Tests that capture log lines lend a local vector to the sink and must reset the sink before
 * the vector goes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Binary.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Utf8.h"
#include "engine/prefs/Prefs.h"
#include "engine/resources/Json.h"
#include "engine/resources/Resources.h"

using namespace engine;

// Text() gives a number in its source spelling, so 1e2 does not become 100 and -0.50 keeps its
// last zero. A null member reads as empty text, while an absent one is not valid at all.
TEST(Json, ValuesReadBackAsWritten) {
    std::string err;
    auto doc = JsonDocument::Parse(R"([{"a": 10, "b": "10", "c": 1e2, "d": -0.50, "e": true, "f": "中文", "g": null}])", &err);
    ASSERT_TRUE(doc.IsValid()) << err;
    JsonValue row = doc.Root()[0];
    EXPECT_EQ(row.Get("a").Text(), "10");
    EXPECT_EQ(row.Get("b").Text(), "10");
    EXPECT_EQ(row.Get("c").Text(), "1e2");
    EXPECT_EQ(row.Get("d").Text(), "-0.50");
    EXPECT_EQ(row.Get("e").Text(), "true");
    EXPECT_EQ(row.Get("f").Text(), "中文");
    EXPECT_EQ(row.Get("g").Text(), "");
    EXPECT_FALSE(row.Get("missing").IsValid());
    // A trailing comma is refused, and the message has to say where parsing stopped.
    EXPECT_FALSE(JsonDocument::Parse("[{\"a\": 1,}]", &err).IsValid());
    EXPECT_NE(err.find("offset"), std::string::npos);
}

TEST(Json, NestingIsLimitedInTheSamePassAsTheParse) {
    // Wraps the inner text in the given number of arrays: two levels around 1 give [[1]].
    auto nested = [](int levels, std::string_view inner) {
        return std::string(levels, '[') + std::string(inner) + std::string(levels, ']');
    };
    std::string err;
    EXPECT_TRUE(JsonDocument::Parse(nested(256, "1"), &err).IsValid()) << err;
    // Brackets inside a string are text, not levels.
    EXPECT_TRUE(JsonDocument::Parse(nested(200, "\"[[[[{{{{\""), &err).IsValid()) << err;
    // The first 256 brackets fill offsets 0 to 255, so the one that goes too deep is at offset
    // 256, the place the message must name.
    EXPECT_FALSE(JsonDocument::Parse(nested(257, "1"), &err).IsValid());
    EXPECT_EQ(err, "offset 256: nested deeper than 256 levels");
    // This one fails on its mismatched bracket. As err still holds the depth message from before,
    // the check also shows that a new failure replaces the old text.
    EXPECT_FALSE(JsonDocument::Parse("{\"a\": [1, 2}", &err).IsValid());
    EXPECT_EQ(err.find("nested"), std::string::npos) << err;
}

// A single index is moved from row to row. Rows 0 and 1 share a layout, row 2 has another order
// and no "a", row 3 repeats a key and row 4 is a plain number, so a position found in one row must
// not be believed for the next.
TEST(Json, AKeyIndexFindsMembersOfRowsWithOneLayoutAndOfRowsThatDiffer) {
    auto doc = JsonDocument::Parse(R"([{"id": "1", "a": "x", "b": "y"}, {"id": "2", "a": "p", "b": "q"},
        {"b": "r", "id": "3"}, {"id": "4", "a": "first", "a": "second"}, 5])");
    ASSERT_TRUE(doc.IsValid());
    struct Case { size_t row; const char* key; bool found; const char* text; };
    // The case order matters, because each Use follows the layout of the case before. For the
    // repeated "a" in row 3 the first value wins.
    const Case cases[] = {{0, "a", true, "x"}, {1, "b", true, "q"}, {1, "c", false, ""},
                          {2, "id", true, "3"}, {2, "a", false, ""},  {3, "a", true, "first"},
                          {4, "id", false, ""}};
    JsonKeyIndex keys;
    for (const Case& c : cases) {
        keys.Use(doc.Root()[c.row]);
        JsonValue v = keys.Get(c.key);
        EXPECT_EQ(v.IsValid(), c.found) << c.row << " " << c.key;
        EXPECT_EQ(v.Text(), c.text) << c.row << " " << c.key;
        // The plain lookup is the reference: the index may be a shortcut but must not give another
        // answer.
        EXPECT_EQ(v.Text(), doc.Root()[c.row].Get(c.key).Text()) << c.row << " " << c.key;
    }
}

// The whole text has to be a number, so a leading space, a bare exponent and hex are refused.
// 99999999999 is past the int range of 2147483647 and fails as an int, yet still reads as a float.
TEST(Json, CellConversions) {
    struct Case {
        const char* text;
        bool isInt;
        bool isReal;
    } cases[] = {
        {"10", true, true}, {"-7", true, true}, {"+3", true, true}, {"10.0", false, true}, {"1e2", false, true},
        {".5", false, true}, {"2.", false, true}, {"1e", false, false}, {"", false, false}, {" 1", false, false},
        {"abc", false, false}, {"0x10", false, false}, {"99999999999", false, true}, {"-", false, false},
    };
    for (auto& c : cases) {
        int i = 0;
        float f = 0;
        EXPECT_EQ(cell::ParseInt(c.text, i), c.isInt) << c.text;
        EXPECT_EQ(cell::ParseFloat(c.text, f), c.isReal) << c.text;
    }
    // The table checks only acceptance, so the value, sign included, is checked here.
    int i = 0;
    cell::ParseInt("-42", i);
    EXPECT_EQ(i, -42);
    EXPECT_TRUE(cell::ParseBool("1"));
    // In a cell nothing but "1" counts as true, not even the word "true", which ReadBool on a JSON
    // value does accept.
    for (const char* t : {"true", "0", "01", "", "yes"}) EXPECT_FALSE(cell::ParseBool(t)) << t;
}

// A number reads as the nearest double to its decimal text, whatever way it is parsed:
// short cells take a quicker road than long ones and exponents.
TEST(Json, RealCellsReadAsTheNearestDouble) {
    // The list has values on both sides of fifteen digits: 999999999999999 has fifteen and
    // 1234567890123456 has sixteen. 4503599627370497 is 2 to the 52nd plus 1, which a double still
    // holds exactly.
    for (const char* t : {"0", "-0", "45", "0.1", "0.3", "-2.675", "1.005", "3.14159265358979", "999999999999999",
                          "0.000000000000001", "123456789.012345", "1234567890123456", "0.1234567890123456",
                          "7e-1", "+0.7", "2.", ".5", "00012.50", "4503599627370497", "-1e-3"}) {
        double d = -1;
        ASSERT_TRUE(cell::ParseDouble(t, d)) << t;
        // The C library's conversion is the reference, and the comparison is exact: being off by
        // the last bit is a failure.
        const double want = std::strtod(t, nullptr);
        EXPECT_EQ(d, want) << t;
        // -0 and 0 compare equal, so a lost minus sign shows only in the sign bit.
        EXPECT_EQ(std::signbit(d), std::signbit(want)) << t;
    }
}

// The shared readers of template, scene and script data: a good value is read, a bad or
// missing one leaves the target alone (so the *Or forms give their default).
TEST(Json, SmallReadersTakeGoodValuesAndLeaveBadOnesAlone) {
    std::string err;
    // Numbers may be quoted, as in "fs" and "zero". 1e39 is a valid double but lies above the
    // largest float, about 3.4e38, so reading it as a float must fail rather than give infinity.
    auto doc = JsonDocument::Parse(R"({
        "f": 2.5, "fs": "-1e-3", "fbig": 1e39, "ftext": "abc", "fbool": true,
        "v3": [1, 2, 3], "v3short": [1, 2], "v3bad": [1, "x", 3], "v2": [0.5, -4],
        "rgb": [1, 0.5, 0], "rgba": [0, 0, 0, 0.25], "over": [1.5, 0, 0], "under": [0, -0.1, 0],
        "hex": "#ff8000", "hexa": "#FF800080", "hexshort": "#ff80", "hexbad": "#gg0000", "c2": [1, 1],
        "t": true, "one": 1, "zero": "0", "no": false, "yes": "yes"
    })", &err);
    ASSERT_TRUE(doc.IsValid()) << err;
    JsonValue r = doc.Root();

    struct FloatCase { const char* key; bool ok; float value; } floats[] = {
        {"f", true, 2.5f}, {"fs", true, -0.001f}, {"fbig", false, 0}, {"ftext", false, 0},
        {"fbool", false, 0}, {"v3", false, 0}, {"missing", false, 0},
    };
    for (auto& c : floats) {
        // 7 is not the value of any good case, so it shows whether a failed read wrote to the
        // target.
        float out = 7;
        EXPECT_EQ(r.Get(c.key).ReadFloat(out), c.ok) << c.key;
        EXPECT_FLOAT_EQ(out, c.ok ? c.value : 7) << c.key;
        EXPECT_FLOAT_EQ(r.Get(c.key).FloatOr(7), c.ok ? c.value : 7) << c.key;
    }

    Vector3 v{9, 9, 9};
    EXPECT_TRUE(r.Get("v3").ReadVec3(v));
    EXPECT_EQ(v, Vector3(1, 2, 3));
    // The array length must match exactly: two elements and four are both refused. v still holds
    // the result of the good read, which each failure has to leave in place.
    for (const char* key : {"v3short", "v3bad", "rgba", "f", "missing"}) {
        EXPECT_FALSE(r.Get(key).ReadVec3(v)) << key;
        EXPECT_EQ(v, Vector3(1, 2, 3)) << key;
    }
    float three[3] = {9, 9, 9};
    EXPECT_FALSE(r.Get("v3bad").ReadFloats(three, 3));  // the good first element is not kept
    EXPECT_FLOAT_EQ(three[0], 9);
    EXPECT_EQ(r.Get("v3short").Vec3Or({4, 5, 6}), Vector3(4, 5, 6));
    Vector2 p;
    EXPECT_TRUE(r.Get("v2").ReadVec2(p));
    EXPECT_FLOAT_EQ(p.y, -4);
    EXPECT_FALSE(r.Get("v3").ReadVec2(p));

    // Without an alpha part the colour is opaque. In "#ff8000" the green byte 80 is 128, giving
    // 128/255. Array components outside 0 to 1 are refused, not clamped, and hex text needs six or
    // eight digits.
    struct ColorCase { const char* key; bool ok; Color value; } colors[] = {
        {"rgb", true, {1, 0.5f, 0, 1}},          {"rgba", true, {0, 0, 0, 0.25f}},
        {"hex", true, {1, 128 / 255.0f, 0, 1}},  {"hexa", true, {1, 128 / 255.0f, 0, 128 / 255.0f}},
        {"over", false, {}}, {"under", false, {}}, {"hexshort", false, {}}, {"hexbad", false, {}},
        {"c2", false, {}},   {"f", false, {}},     {"missing", false, {}},
    };
    // Four different values, so a partial or swapped write shows in whichever channel it touched.
    const Color kept{0.1f, 0.2f, 0.3f, 0.4f};
    for (auto& c : colors) {
        Color out = kept;
        EXPECT_EQ(r.Get(c.key).ReadColor(out), c.ok) << c.key;
        Color want = c.ok ? c.value : kept;
        EXPECT_FLOAT_EQ(out.r, want.r) << c.key;
        EXPECT_FLOAT_EQ(out.g, want.g) << c.key;
        EXPECT_FLOAT_EQ(out.b, want.b) << c.key;
        EXPECT_FLOAT_EQ(out.a, want.a) << c.key;
    }

    struct BoolCase { const char* key; bool ok; bool value; } bools[] = {
        {"t", true, true}, {"one", true, true}, {"zero", true, false}, {"no", true, false},
        {"yes", false, false}, {"f", false, false}, {"v3", false, false}, {"missing", false, false},
    };
    for (auto& c : bools) {
        // Both defaults are tried: a failed read that wrote false would go unnoticed if the target
        // began as false.
        for (bool def : {false, true}) {
            bool out = def;
            EXPECT_EQ(r.Get(c.key).ReadBool(out), c.ok) << c.key;
            EXPECT_EQ(out, c.ok ? c.value : def) << c.key;
            EXPECT_EQ(r.Get(c.key).BoolOr(def), c.ok ? c.value : def) << c.key;
        }
    }
}

TEST(Resources, PathsFromDataAreChecked) {
    // Parent steps, absolute paths, backslashes, and empty or "." segments are each refused.
    // "a/../b" fails even though it would stay inside the folder.
    for (const char* bad : {"../x", "a/../b", "/etc/passwd", "a\\b", "", "a//b", "./a", "a/"})
        EXPECT_FALSE(Resources::IsSafePath(bad)) << bad;
    for (const char* good : {"Json/Drug", "Effect/Fire_01", "中文/名字"}) EXPECT_TRUE(Resources::IsSafePath(good)) << good;
    // A name is stricter than a path: it must be a single segment, so a slash that IsSafePath
    // accepts is refused here.
    EXPECT_FALSE(Resources::IsSafeName("Effect/x"));
    // The loader has to apply the path check itself, without relying on its callers to do so.
    EXPECT_FALSE(Resources::LoadText("../CMakeLists.txt"));
    EXPECT_TRUE(Resources::LoadText("Scenes/StartMenu"));
    EXPECT_TRUE(Resources::Exists("Scenes/StartMenu"));
    EXPECT_FALSE(Resources::Exists("Scenes/NoSuchScene"));
}

TEST(Random, SeedRepeatsTheSequence) {
    Random::Seed(7);
    int a[5];
    for (int& v : a) v = Random::Range(0, 1000);
    Random::Seed(7);
    // The draws must follow the second Seed directly, since an extra draw in between would shift
    // the whole sequence.
    for (int v : a) EXPECT_EQ(Random::Range(0, 1000), v);
    // An empty integer range gives its lower bound.
    EXPECT_EQ(Random::Range(5, 5), 5);
    for (int k = 0; k < 1000; ++k) {
        // The float arguments pick the other overload, whose results may include both ends.
        float f = Random::Range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        EXPECT_LE(f, 1.0f);
    }
}

class PrefsTest : public ::testing::Test {
protected:
    // The process id keeps two test programs running at once from deleting each other's folder.
    std::string dir = ::testing::TempDir() + "zarn-prefs-" + std::to_string(::getpid());
    std::string file = dir + "/prefs.json";
    void SetUp() override {
        // An earlier run that died may have left a folder under the same process id, so it is
        // emptied before use.
        std::filesystem::remove_all(dir);
        MakeDirectories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(PrefsTest, ValuesPersistByType) {
    Prefs::Open(file);
    Prefs::SetInt("money", 250);
    Prefs::SetFloat("volume", 0.75f);
    // Quotes and non-ASCII text must survive the escaping on the way to the file and back.
    Prefs::SetString("VersionTag", "0.1 \"quoted\" 中文");
    EXPECT_TRUE(Prefs::IsDirty());
    Prefs::FlushIfDirty();
    EXPECT_FALSE(Prefs::IsDirty());
    // Opening again makes the values below come from the file, even if the writer was still busy
    // with the hand-over just made.
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetInt("money"), 250);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("volume"), 0.75f);
    EXPECT_EQ(Prefs::GetString("VersionTag"), "0.1 \"quoted\" 中文");
    EXPECT_EQ(Prefs::GetInt("volume", -1), -1);  // a float key is not an int
    EXPECT_TRUE(Prefs::HasKey("money"));
    Prefs::DeleteKey("money");
    EXPECT_FALSE(Prefs::HasKey("money"));
    EXPECT_EQ(Prefs::GetInt("money", 9), 9);
    Prefs::Close();
}

// The end-of-frame hand-over writes off the main thread; whoever needs the values on disk
// (quit, a career save, an explicit save) gets the newest ones, never an older write landing
// after a newer one.
TEST_F(PrefsTest, ValuesHandedToTheWriterReachTheDiskInOrder) {
    // Looks at the file itself instead of asking Prefs, which would answer from memory. It matches
    // the stored form exactly, such as "money": ["i", "2"], so a change of spacing in the writer
    // breaks it.
    auto onDisk = [&](int v) {
        auto text = ReadFile(file);
        return text && text->find("\"money\": [\"i\", \"" + std::to_string(v) + "\"]") != std::string::npos;
    };
    Prefs::Open(file);
    Prefs::SetString("padding", std::string(100000, 'x'));  // each write takes a while
    Prefs::SetInt("money", 1);
    Prefs::FlushIfDirty();  // handed over
    Prefs::SetInt("money", 2);
    Prefs::FlushIfDirty();  // too soon after the last hand-over: kept for later
    EXPECT_TRUE(Prefs::IsDirty());
    // Flush does not wait for the next permitted hand-over: it writes what was kept back and
    // returns once that is on disk.
    EXPECT_TRUE(Prefs::Flush());
    EXPECT_TRUE(onDisk(2));
    EXPECT_FALSE(Prefs::IsDirty());

    // A direct save while the writer may still be busy with an older text.
    Prefs::SetInt("money", 3);
    Prefs::Flush();
    Prefs::SetInt("money", 4);
    // The pause must outlast the gap required between hand-overs. Otherwise 4 would be kept back
    // and the direct save would have no older write to overtake.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    Prefs::FlushIfDirty();  // handed over, perhaps being written
    Prefs::SetInt("money", 5);
    ASSERT_TRUE(Prefs::Save());
    // Waits until the writer is idle before looking, so a late write of 4 over the saved 5 would
    // be caught.
    Prefs::Flush();
    EXPECT_TRUE(onDisk(5));

    // Quitting waits for what is queued.
    Prefs::SetInt("money", 6);
    Prefs::Close();
    EXPECT_TRUE(onDisk(6));
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetInt("money"), 6);
    Prefs::Close();
}

TEST_F(PrefsTest, ABadEntryIsDroppedAloneAndDamagedFilesAreKeptAsNumberedCopies) {
    // The sink receives this vector through its user pointer, because the lambda captures nothing.
    std::vector<std::string> logs;
    SetLogSink([](LogLevel, std::string_view m, void* u) { static_cast<std::vector<std::string>*>(u)->emplace_back(m); },
               &logs);
    const std::string good = R"("VeryHardUnlocked": ["i", "1"], "LoginName": ["s", "hero"], "Volume": ["f", "0.5"])";
    // Four ways to be wrong: a number with letters after it, an unknown type letter, a value that
    // is not a pair, and a pair whose value is not text.
    const std::vector<std::string> bad = {
        R"("money": ["i", "12x"])", R"("money": ["q", "1"])", R"("money": "plain")", R"("money": ["s", ["x"]])"};
    for (size_t i = 0; i < bad.size(); ++i) {
        Prefs::Close();  // else opening again would first write the open store over the file
        ASSERT_TRUE(WriteFileAtomic(file, "{" + good + ", " + bad[i] + "}"));
        logs.clear();
        Prefs::Open(file);
        EXPECT_FALSE(Prefs::HasKey("money")) << bad[i];
        EXPECT_EQ(Prefs::GetInt("VeryHardUnlocked"), 1) << bad[i];
        EXPECT_EQ(Prefs::GetString("LoginName"), "hero") << bad[i];
        EXPECT_FLOAT_EQ(Prefs::GetFloat("Volume"), 0.5f) << bad[i];
        // One bad entry gives one log line, which names the key; the good entries are not
        // mentioned.
        ASSERT_EQ(logs.size(), 1u) << bad[i];
        EXPECT_NE(logs[0].find("\"money\""), std::string::npos) << logs[0];
        EXPECT_TRUE(FileExists(file + ".bad" + std::to_string(i + 1))) << "kept, never overwritten";
    }
    Prefs::Close();  // the next save writes what was kept
    Prefs::Open(file);
    EXPECT_EQ(Prefs::GetInt("VeryHardUnlocked"), 1);
    // A file that does not parse at all is moved aside whole; five copies stay, the oldest goes.
    for (int i = 0; i < 3; ++i) {
        Prefs::Close();
        // The text stops inside the array, so nothing in it can be used and the store starts empty
        // instead of holding on to the previous values.
        ASSERT_TRUE(WriteFileAtomic(file, "{\"cut\": [\"i\", " + std::to_string(i)));
        Prefs::Open(file);
        EXPECT_FALSE(Prefs::HasKey("VeryHardUnlocked"));
    }
    // Four copies came from the first loop and three from this one, seven in all. With five kept,
    // the first two are gone and the rest move down: .bad1 now holds the third entry, "plain", and
    // .bad5 the last cut file.
    EXPECT_FALSE(FileExists(file + ".bad6"));
    auto newest = ReadFile(file + ".bad5");
    ASSERT_TRUE(newest);
    EXPECT_EQ(*newest, "{\"cut\": [\"i\", 2");
    auto oldest = ReadFile(file + ".bad1");
    ASSERT_TRUE(oldest);
    EXPECT_NE(oldest->find("\"money\": \"plain\""), std::string::npos) << "the two oldest copies went";
    Prefs::Close();
    SetLogSink(nullptr, nullptr);
}

// Files the game keeps or is given are read within a cap, so a wrong one cannot use up memory.
TEST_F(PrefsTest, ABigFileADeviceOrAFolderIsRefusedAtOnceAndSaidOnce) {
    std::vector<std::string> logs;
    SetLogSink([](LogLevel, std::string_view m, void* u) { static_cast<std::vector<std::string>*>(u)->emplace_back(m); },
               &logs);
    // Reported paths are remembered for the whole process, so the memory is cleared to make the
    // counts below independent of earlier tests.
    ForgetFileProblems();
    std::string sparse = dir + "/huge.json";
    {
        // The inner block closes the stream, leaving an empty file to be stretched.
        std::ofstream out(sparse);
    }
    std::filesystem::resize_file(sparse, 2ull << 30);  // 2 GiB of holes: no disk used
    std::filesystem::create_directories(dir + "/folder.json");
    // /dev/zero reports no size but never ends, so a check of the size alone would not stop the
    // read.
    for (const std::string& path : {sparse, std::string("/dev/zero"), dir + "/folder.json"}) {
        logs.clear();
        EXPECT_FALSE(ReadDataFile(path, kMaxPrefsFileBytes)) << path;
        // The second read must fail just as the first did, but without another log line.
        EXPECT_FALSE(ReadDataFile(path, kMaxPrefsFileBytes)) << path;
        ASSERT_EQ(logs.size(), 1u) << path;
        EXPECT_NE(logs[0].find(path), std::string::npos) << logs[0];
    }
    logs.clear();
    EXPECT_FALSE(ReadDataFile(dir + "/missing.json", kMaxPrefsFileBytes));
    EXPECT_TRUE(logs.empty()) << "a file that is not there is no problem";
    SetLogSink(nullptr, nullptr);
}

TEST_F(PrefsTest, AProcessKilledMidWriteLeavesTheOldOrTheNewValue) {
    Prefs::Open(file);
    Prefs::SetInt("counter", 0);
    Prefs::SetString("padding", std::string(200000, 'x'));  // make each write take a while
    // A complete file has to exist before the first kill, or a child stopped early would leave no
    // old value to find.
    ASSERT_TRUE(Prefs::Save());
    for (int round = 0; round < 5; ++round) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The loop has no exit: the child ends only by the kill and so never returns into the
            // test runner.
            for (int i = 1;; ++i) {
                Prefs::SetInt("counter", i);
                Prefs::Save();
            }
        }
        // The waits are 20, 27, 34, 41 and 48 ms, so the kills fall at different points of a
        // write.
        usleep(20000 + round * 7000);
        kill(pid, SIGKILL);
        int status;
        // Returns when the child is gone, so it cannot be writing while the parent opens the file.
        waitpid(pid, &status, 0);
        Prefs::Open(file);
        EXPECT_FALSE(FileExists(file + ".bad")) << "round " << round;
        EXPECT_TRUE(Prefs::HasKey("counter")) << "round " << round;
        EXPECT_EQ(Prefs::GetString("padding").size(), 200000u);
    }
    Prefs::Close();
}

// The stream holds no type marks, so values must be read in the order they were written. Reading
// past the end throws instead of giving zeros.
TEST(Binary, RoundTripAndGuardedReads) {
    BinaryWriter w;
    w.WriteInt32(-5);
    w.WriteBool(true);
    w.WriteFloat(0.5f);
    w.WriteDouble(1e300);
    w.WriteString("");
    w.WriteString(std::string(200, 'a'));  // two-byte length
    w.WriteString("勇者");
    BinaryReader r(w.bytes());
    EXPECT_EQ(r.ReadInt32(), -5);
    EXPECT_TRUE(r.ReadBool());
    EXPECT_EQ(r.ReadFloat(), 0.5f);
    EXPECT_EQ(r.ReadDouble(), 1e300);
    EXPECT_EQ(r.ReadString(), "");
    EXPECT_EQ(r.ReadString().size(), 200u);
    EXPECT_EQ(r.ReadString(), "勇者");
    EXPECT_TRUE(r.AtEnd());
    EXPECT_THROW(r.ReadByte(), BinaryError);

    // The int, bool, float and double take 4 + 1 + 4 + 8 = 17 bytes and the empty string one
    // length byte at index 17, so the long string's length begins at index 18.
    std::string s = w.bytes();
    EXPECT_EQ((unsigned char)s[18], 0xc8);  // 200 = 0x48 | 0x80, then 0x01
    EXPECT_EQ((unsigned char)s[19], 0x01);

    BinaryWriter huge;
    // Each length byte carries seven bits, lowest first, so these four claim 268435455 bytes with
    // none following. The claim has to be checked against what is left.
    huge.WriteByte(0xff);
    huge.WriteByte(0xff);
    huge.WriteByte(0xff);
    huge.WriteByte(0x7f);  // a string claiming 268 MB
    BinaryReader hr(huge.bytes());
    EXPECT_THROW(hr.ReadString(), BinaryError);

    BinaryWriter counts;
    counts.WriteInt32(1000000);
    counts.WriteInt32(1);
    BinaryReader cr(counts.bytes());
    // A million is within the first limit, but only four bytes remain, room for one element of
    // four bytes, so the second check must refuse it.
    EXPECT_THROW(cr.ReadCount(10000000, 4), BinaryError);  // more elements than bytes left
    BinaryWriter neg;
    neg.WriteInt32(-1);
    BinaryReader nr(neg.bytes());
    // A negative count is refused too, before it could turn into a huge unsigned size.
    EXPECT_THROW(nr.ReadCount(10), BinaryError);
}

TEST(Files, AFailedWriteKeepsItsReason) {
    // Cleared first, so the reason found afterwards comes from this write. Whatever the function
    // does after failing must leave errno intact for its caller.
    errno = 0;
    EXPECT_FALSE(WriteFileAtomic("/nonexistent-folder-zarn/x.dat", "data"));
    EXPECT_EQ(errno, ENOENT);
}

TEST(Utf8, SanitizeReplacesEveryBrokenSequence) {
    const std::string r = "\xEF\xBF\xBD";  // U+FFFD
    // A cut but so far valid sequence gives one mark, as E5 AD does. Where the second byte can
    // never follow the first, each byte gets its own: three for ED A0 80, four for F4 90 80 80.
    const struct {
        std::string in, out;
    } cases[] = {
        {"", ""},
        {"plain ascii", "plain ascii"},
        {"存档 ✓ \xF0\x9F\x90\x89", "存档 ✓ \xF0\x9F\x90\x89"},  // valid text is untouched
        {"a\xFF" "b", "a" + r + "b"},                        // a byte that never starts one
        {"\x80\x80", r + r},                                 // stray continuation bytes
        {"x\xE5\xAD", "x" + r},                              // cut at the end
        {"\xE5\xAD" "A", r + "A"},                           // cut before another character
        {"\xC0\xAF", r + r},                                 // overlong '/'
        {"\xED\xA0\x80", r + r + r},                         // a surrogate
        {"\xF4\x90\x80\x80", r + r + r + r},                 // past U+10FFFF
        {std::string("a\0b", 3), std::string("a\0b", 3)},    // NUL is a character
    };
    for (const auto& c : cases) EXPECT_EQ(engine::SanitizeUtf8(c.in), c.out) << c.in;
}

// The log writes the bytes of a broken sequence escaped, and keeps valid text, a written
// U+FFFD included, as it is.
TEST(Utf8, TheLogEscapesBrokenSequences) {
    // Escaping goes byte by byte, so E5 AD gives two escapes where SanitizeUtf8 puts one mark. The
    // octal form ends after three digits, which keeps the "01" behind it as text; a hex escape
    // would swallow it.
    const struct {
        std::string in, out;
    } cases[] = {
        {"存档 ✓ \xEF\xBF\xBD", "存档 ✓ \xEF\xBF\xBD"},
        {"EQ\377\37601", "EQ\\xff\\xfe01"},  // an id from a damaged save
        {"x\xE5\xAD", "x\\xe5\\xad"},
        {"\xC0\xAF", "\\xc0\\xaf"},
        {"\x80" "A", "\\x80A"},
    };
    for (const auto& c : cases) EXPECT_EQ(engine::EscapeInvalidUtf8(c.in), c.out) << c.in;

    // mkdtemp writes the final name into this array, so it cannot be a string literal.
    char tmpl[] = "/tmp/zarn-log-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string file = std::string(tmpl) + "/zarn.log";
    engine::SetLogFile(file);
    engine::LogWarning("save: equipment id <EQ\377\37601> is not in the tables");
    engine::SetLogFile("");
    std::optional<std::string> text = engine::ReadFile(file);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("<EQ\\xff\\xfe01>"), std::string::npos) << *text;
    // Text that is already valid passes through SanitizeUtf8 unchanged, which makes an equal
    // result proof of validity.
    EXPECT_EQ(engine::SanitizeUtf8(*text), *text) << "the log is valid UTF-8";
    std::filesystem::remove_all(tmpl);
}
