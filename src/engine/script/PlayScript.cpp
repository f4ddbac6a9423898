/*
 * Plays a JSON list of steps against the running game: it pushes input events, checks what probes
 * answer and writes dumps. Load and Parse check the steps and flatten repeats and includes into
 * one list in the global runner, before anything is played. Start hooks Feed into Input, and Feed
 * runs steps until one of them asks to wait for the next call. The run ends by quitting the app:
 * code 0 at the end of the list, 1 when a step fails, 2 when it names something unknown, or the
 * code a "quit" step gives. Probes and dumpers are looked up by name at play time, so they may be
 * registered after the script is parsed.
 */
#include "engine/script/PlayScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Memory.h"
#include "engine/core/Object.h"
#include "engine/core/Statics.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/resources/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"

namespace engine {
namespace {

using K = InputEvent::Kind;

// The whole state of the one script that can play at a time. The steps hold nodes of the JSON
// documents, so the documents must stay as long as the steps do.
struct Runner {
    JsonDocument doc;
    std::vector<JsonDocument> included;  // the included files' steps point into these
    std::vector<PlayScript::Step> steps;
    size_t index = 0;
    // Counts the calls the current step has already yielded on; it goes back to 0 whenever the
    // index moves on, so a step sees 0 exactly once.
    int frameInStep = 0;
    bool running = false;
    // Scratch of the step running now.
    Vector2 from, to;
    // How many moves a drag makes; set on the drag's first frame, together with its two end
    // points, and read on the later ones.
    int frames = 0;
};
Runner g;

// The three tables are made on first use, because registrations may run as static initialisers
// before this file's own globals are ready.
std::map<std::string, PlayScript::Probe>& Probes() {
    static std::map<std::string, PlayScript::Probe> m;
    return m;
}
std::map<std::string, PlayScript::ArgProbe>& ArgProbes() {
    static std::map<std::string, PlayScript::ArgProbe> m;
    return m;
}
std::map<std::string, PlayScript::Dumper>& Dumpers() {
    static std::map<std::string, PlayScript::Dumper> m;
    return m;
}

// Resident memory as the "memory" dumps saw it: the first dump is the mark that growth is
// measured from (a script makes it once the places it plays in have been loaded); the peak is
// the largest size any dump or growth reading has seen since.
struct MemoryWatch {
    // Below 0 means that no mark has been set yet.
    long markKB = -1;
    long peakKB = 0;
    // Takes a reading, and the first one also sets the mark. Readings of 1000, 1500 and 1200 leave
    // the mark at 1000 and the peak at 1500, so the growth is 500 even though memory has fallen
    // back.
    long Sample() {
        const long kb = ResidentKB();
        if (markKB < 0) markKB = kb;
        peakKB = std::max(peakKB, kb);
        return kb;
    }
    long GrowthKB() const { return markKB < 0 ? 0 : peakKB - markKB; }
};
MemoryWatch g_memory;

void RegisterBuiltIns() {
    Probes()["scene"] = [] { return SceneManager::ActiveSceneName(); };
    Probes()["frame"] = [] { return std::to_string(Time::frameCount); };
    Probes()["selected"] = [] {
        Object* o = EventSystem::selected();
        return o ? o->Path() : std::string();
    };
    // "true" on frames whose count is a multiple of the argument: a script that waits for it
    // keeps its rounds on a fixed beat however long each round's play took.
    ArgProbes()["frameMultipleOf"] = [](const std::string& n) -> std::string {
        int every = 0;
        // A bad argument is answered with a text instead of an error, so the expectation fails and
        // shows the reason as what it saw. Refusing 0 also keeps the remainder below from dividing
        // by zero. With 300, the answer is "true" on frames 300, 600 and so on.
        if (!cell::ParseInt(n, every) || every <= 0) return "the argument is a count of frames, not \"" + n + "\"";
        return Time::frameCount % every == 0 ? "true" : "false";
    };
    // Error lines logged since start: "" while there are none, else "<count>: first | second ...".
    Probes()["logErrors"] = [] {
        LoggedErrors e = ErrorsLogged();
        if (e.count == 0) return std::string();
        std::string s = std::to_string(e.count) + ":";
        for (size_t i = 0; i < e.first.size(); ++i) s += (i ? " | " : " ") + e.first[i];
        return s;
    };
    Probes()["rssKB"] = [] { return std::to_string(ResidentKB()); };
    // "under 5120 KB" while the peak since the mark stays below the limit given (KB), else the
    // growth; "no mark" before the first memory dump.
    ArgProbes()["rssGrowth"] = [](const std::string& limit) -> std::string {
        int max = 0;
        if (!cell::ParseInt(limit, max) || max <= 0) return "the limit is a count of KB, not \"" + limit + "\"";
        // Asked before Sample, because Sample would set the mark itself and the probe could then
        // never report that it is absent.
        if (g_memory.markKB < 0) return "no mark";
        g_memory.Sample();
        const long growth = g_memory.GrowthKB();
        // The good answer repeats the limit and not the reading, so a script can compare it with a
        // fixed text: a limit of 5120 gives "under 5120 KB" for a growth of 300, but "5120 KB" for
        // a growth of exactly 5120.
        return growth < max ? "under " + limit + " KB" : std::to_string(growth) + " KB";
    };
    Dumpers()["memory"] = [] {
        // Sampling first means the first dump sets the mark and so reports a growth of 0.
        const long kb = g_memory.Sample();
        char minutes[32];
        std::snprintf(minutes, sizeof minutes, "%.1f", Time::unscaledTime / 60.0);
        return "{\"frame\":" + std::to_string(Time::frameCount) + ",\"gameMinutes\":" + minutes +
               ",\"rssKB\":" + std::to_string(kb) + ",\"growthKB\":" + std::to_string(g_memory.GrowthKB()) +
               ",\"heapKB\":" + std::to_string(HeapInUseKB()) + "}";
    };
    ArgProbes()["exists"] = [](const std::string& path) { return std::string(Object::Find(path) ? "true" : "false"); };
    ArgProbes()["active"] = [](const std::string& path) {
        Object* o = Object::Find(path);
        return std::string(o && o->activeInHierarchy() ? "true" : "false");
    };
    // An input field wins over a plain text on the same object. A missing object and one with
    // neither component both answer with an empty text; the "exists" probe tells the first case
    // apart.
    ArgProbes()["text"] = [](const std::string& path) -> std::string {
        Object* o = Object::Find(path);
        if (!o) return "";
        if (auto* f = o->GetComponent<InputField>()) return f->text();
        if (auto* t = o->GetComponent<Text>()) return t->text();
        return "";
    };
}

// The constant is there only so that the registration runs during static initialisation.
const bool g_builtIns = (RegisterBuiltIns(), true);

// --- parsing --------------------------------------------------------------------------

const char* const kActions[] = {"wait",   "key",     "keyDown", "keyUp",      "pad",  "padDown", "padUp", "tap",
                                "click",  "type",    "drag",    "mouseUp",    "stick", "axis",   "expect", "waitFor",
                                "dump",   "screenshot", "quit", "close",     "note", "focus",  "repeat", "include", "wheel"};

// A new action needs its name in the list above, a branch in Check and one in RunStep, unless
// Unroll replaces it by other steps as it does for "repeat" and "include". "until" is not listed:
// Unroll makes those steps itself, and a script cannot write one as an action.
bool IsAction(std::string_view k) {
    for (const char* a : kActions)
        if (k == a) return true;
    return false;
}

// Accepts one of the names below, matched with its case, or a button number below
// kJoystickButtonCount; -1 means neither.
int PadButton(JsonValue v) {
    static const std::pair<const char*, int> names[] = {{"A", 0},        {"B", 1},          {"X", 2},    {"Y", 3},
                                                        {"LB", 4},       {"RB", 5},         {"LeftStick", 8},
                                                        {"RightStick", 9}, {"Menu", 10},    {"View", 11}};
    std::string_view t = v.Text();
    for (auto& [n, b] : names)
        if (t == n) return b;
    int n = -1;
    if (cell::ParseInt(t, n) && n >= 0 && n < kJoystickButtonCount) return n;
    return -1;
}

bool IsPoint(JsonValue v) {
    Vector2 p;
    return v.ReadVec2(p);
}
bool IsPathOrPoint(JsonValue v) { return (v.IsText() && !v.Text().empty()) || IsPoint(v); }

// A file in the data folder: a name, never a path out of it.
bool IsPlainFileName(JsonValue v) {
    // The name is later joined to the data folder with a slash, so both kinds of separator and the
    // two dot names are refused.
    if (!v.IsText()) return false;
    std::string_view n = v.Text();
    return !n.empty() && n != "." && n != ".." && n.find('/') == std::string_view::npos &&
           n.find('\\') == std::string_view::npos;
}

bool IsCount(JsonValue v, int min) {
    int n;
    return v.IsText() && cell::ParseInt(v.Text(), n) && n >= min;
}
bool IsNumber(JsonValue v) {
    float f;
    return v.ReadFloat(f);
}

// Array items are written without quotes, so a list of "hp" and "gold" reads [hp, gold]. The text
// is for people and is not parsed again.
std::string StepText(JsonValue v) {
    // The step as written, compact, for messages.
    std::string out = "{";
    bool first = true;
    for (auto& [k, val] : v.Members()) {
        if (!first) out += ", ";
        first = false;
        out += "\"" + JsonEscape(k) + "\": ";
        if (val.IsArray()) {
            out += "[";
            for (size_t i = 0; i < val.Size(); ++i) out += (i ? ", " : "") + val[i].Str();
            out += "]";
        } else if (val.IsText()) {
            out += "\"" + JsonEscape(val.Text()) + "\"";
        } else {
            out += val.IsNull() ? "null" : val.Str();
        }
    }
    return out + "}";
}

// Checks one step; returns "" when it is sound, else the reason.
std::string Check(const std::string& action, JsonValue s) {
    // Everything that can be judged without the game running is refused here, at load time.
    // RunStep relies on that and reads the same fields with plain fallbacks. Whether an object,
    // probe or dumper exists is only known during play.
    JsonValue v = s.Get(action);
    // Refuses a key that is neither the action nor one of the extras, so a misspelt "frmaes" is
    // reported instead of quietly leaving the default in force.
    auto allowOnly = [&](std::initializer_list<const char*> extra) -> std::string {
        for (auto& [k, val] : s.Members()) {
            if (k == action) continue;
            bool ok = false;
            for (const char* e : extra) ok = ok || k == e;
            if (!ok) return "\"" + std::string(k) + "\" does not belong in a \"" + action + "\" step";
        }
        return "";
    };
    // Returns before allowOnly, so a note may carry further keys, as long as none of them is an
    // action.
    if (action == "note") return "";
    if (action == "wait") {
        if (!IsCount(v, 0)) return "\"wait\" needs a count of frames (0 or more)";
        return allowOnly({});
    }
    if (action == "key" || action == "keyDown" || action == "keyUp") {
        if (!v.IsText() || Input::KeyFromName(v.Text()) < 0) return "unknown key \"" + v.Str() + "\"";
        return allowOnly({});
    }
    if (action == "pad" || action == "padDown" || action == "padUp") {
        if (PadButton(v) < 0) return "unknown pad button \"" + v.Str() + "\"";
        return allowOnly({});
    }
    if (action == "tap" || action == "click") {
        if (!IsPathOrPoint(v)) return "\"" + action + "\" needs an object path or a point [x, y]";
        if (s.Has("button")) {
            std::string_view b = s.Get("button").Text();
            if (b != "left" && b != "right" && b != "middle") return "\"button\" is left, right or middle";
        }
        if (s.Has("optional") && !s.Get("optional").IsBool()) return "\"optional\" is true or false";
        return allowOnly({"button", "optional"});
    }
    if (action == "type") {
        if (!v.IsText()) return "\"type\" needs a text";
        return allowOnly({});
    }
    if (action == "drag") {
        if (!IsPathOrPoint(v)) return "\"drag\" needs an object path or a point [x, y] to start from";
        // The two are equal when both or neither are given, and both cases are refused.
        if (s.Has("to") == s.Has("by")) return "\"drag\" needs one of \"to\" or \"by\"";
        if (s.Has("to") && !IsPathOrPoint(s.Get("to"))) return "\"to\" needs an object path or a point [x, y]";
        if (s.Has("by") && !IsPoint(s.Get("by"))) return "\"by\" needs [dx, dy]";
        if (s.Has("frames") && !IsCount(s.Get("frames"), 1)) return "\"frames\" needs a count of 1 or more";
        if (s.Has("button")) {
            std::string_view b = s.Get("button").Text();
            if (b != "left" && b != "right" && b != "middle") return "\"button\" is left, right or middle";
        }
        if (s.Has("release") && !s.Get("release").IsBool()) return "\"release\" is true or false";
        return allowOnly({"to", "by", "frames", "button", "release"});
    }
    if (action == "wheel") {
        if (!IsPathOrPoint(v)) return "\"wheel\" needs an object path or a point [x, y]";
        int n = 0;
        if (!s.Get("by").IsText() || !cell::ParseInt(s.Get("by").Text(), n) || n == 0)
            return "\"wheel\" needs \"by\": the wheel's steps (above 0 away from the player)";
        return allowOnly({"by"});
    }
    if (action == "mouseUp") {
        if (!IsPathOrPoint(v)) return "\"mouseUp\" needs an object path or a point [x, y]";
        if (s.Has("button")) {
            std::string_view b = s.Get("button").Text();
            if (b != "left" && b != "right" && b != "middle") return "\"button\" is left, right or middle";
        }
        return allowOnly({"button"});
    }
    if (action == "stick") {
        std::string_view n = v.Text();
        if (n != "left" && n != "right" && n != "dpad") return "\"stick\" is left, right or dpad";
        // Either axis may be left out; RunStep then sends 0 for it.
        for (const char* k : {"x", "y"})
            if (s.Has(k) && !IsNumber(s.Get(k))) return std::string("\"") + k + "\" needs a number";
        if (s.Has("frames") && !IsCount(s.Get("frames"), 1)) return "\"frames\" needs a count of 1 or more";
        return allowOnly({"x", "y", "frames"});
    }
    if (action == "axis") {
        if (!v.IsText() || !Input::IsAxisName(v.Text())) return "unknown axis \"" + v.Str() + "\"";
        if (!IsNumber(s.Get("value"))) return "\"axis\" needs a number \"value\"";
        if (s.Has("frames") && !IsCount(s.Get("frames"), 1)) return "\"frames\" needs a count of 1 or more";
        return allowOnly({"value", "frames"});
    }
    if (action == "expect" || action == "waitFor") {
        if (!v.IsText() || v.Text().empty()) return "\"" + action + "\" needs a probe name";
        // Holds tests a single operator, so none or two would make the step's meaning unclear.
        int ops = (int)s.Has("equals") + (int)s.Has("contains") + (int)s.Has("not");
        if (ops != 1) return "\"" + action + "\" needs exactly one of \"equals\", \"contains\" or \"not\"";
        for (const char* k : {"equals", "contains", "not"})
            if (s.Has(k) && !(s.Get(k).IsText() || s.Get(k).IsBool())) return std::string("\"") + k + "\" needs a value";
        if (s.Has("arg") && !s.Get("arg").IsText()) return "\"arg\" needs a text";
        if (action == "waitFor") {
            if (s.Has("frames") && !IsCount(s.Get("frames"), 1)) return "\"frames\" needs a count of 1 or more";
            return allowOnly({"equals", "contains", "not", "arg", "frames"});
        }
        return allowOnly({"equals", "contains", "not", "arg"});
    }
    if (action == "dump") {
        if (!v.IsText() || v.Text().empty()) return "\"dump\" needs a dumper name";
        if (s.Has("save") && s.Has("match")) return "\"dump\" takes one of \"save\" or \"match\"";
        for (const char* k : {"save", "match"})
            if (s.Has(k) && !IsPlainFileName(s.Get(k))) return std::string("\"") + k + "\" needs a file name (no folders)";
        if (s.Has("except")) {
            JsonValue e = s.Get("except");
            if (!s.Has("match") || !e.IsArray()) return "\"except\" is a list of keys and needs \"match\"";
            for (size_t i = 0; i < e.Size(); ++i)
                if (!e[i].IsText()) return "\"except\" is a list of keys";
        }
        return allowOnly({"save", "match", "except"});
    }
    if (action == "focus") {
        if (!v.IsBool()) return "\"focus\" is true or false";
        return allowOnly({});
    }
    if (action == "screenshot") {
        if (!v.IsText() || v.Text().empty()) return "\"screenshot\" needs a file name";
        return allowOnly({});
    }
    if (action == "quit") {
        // A null code is allowed and becomes 0 when the step runs.
        if (!v.IsNull() && !IsCount(v, 0)) return "\"quit\" takes an exit code (0 or more)";
        return allowOnly({});
    }
    if (action == "close") {
        if (!v.IsBool() || !v.BoolOr(false)) return "\"close\" is true";
        return allowOnly({});
    }
    if (action == "repeat") {
        // The nested steps are checked one by one as they are unrolled.
        if (!IsCount(v, 1)) return "\"repeat\" needs a count of rounds (1 or more)";
        if (!s.Get("steps").IsArray() || s.Get("steps").Size() == 0) return "\"repeat\" needs a list of \"steps\"";
        if (s.Has("until")) {
            JsonValue u = s.Get("until");
            if (!u.IsObject() || !u.Has("expect")) return "\"until\" is an expectation: {\"expect\": probe, \"equals\": ...}";
            // The guard is checked as an "expect" step, so it may carry "arg" but not "frames": it
            // is asked once per round and never waits.
            std::string why = Check("expect", u);
            if (!why.empty()) return "\"until\": " + why;
        }
        return allowOnly({"steps", "until"});
    }
    if (action == "include") {
        if (!v.IsText() || v.Text().empty()) return "\"include\" needs a script file";
        if (s.Has("with")) {
            if (!s.Get("with").IsObject()) return "\"with\" names the include's words: {\"name\": \"text\"}";
            for (auto& [k, w] : s.Get("with").Members())
                if (k.empty() || !w.IsText()) return "\"with\" names the include's words: {\"name\": \"text\"}";
        }
        return allowOnly({"with"});
    }
    return "unknown action \"" + action + "\"";
}

// A repeat's rounds are unrolled here, so the runner only ever walks a flat list; the
// unrolled list is bounded so that a slip in the counts fails at once instead of eating memory.
constexpr size_t kMaxUnrolledSteps = 200000;
std::string TooMany(const std::string& where) {
    return where + ": the repeats unroll to more than " + std::to_string(kMaxUnrolledSteps) + " steps";
}

// An include names a file beside the script that holds it; it nests, but not deeper than
// this, so that a file including itself fails at once.
constexpr int kMaxIncludeDepth = 8;

// Words an include hands down ("with"): the included file (and the files it includes) may
// name one as ${word} anywhere in its text, so a shared stretch can pick a career's own part.
using Words = std::map<std::string, std::string, std::less<>>;

// Refers to Parse's local lists. The runner receives them only when the whole script has unrolled,
// so an error half way leaves no partial script behind.
struct Unrolling {
    std::vector<PlayScript::Step>& out;
    std::vector<JsonDocument>& docs;
    std::string& error;
};

// Replaces each ${word} by its text: with who set to "cook", "jobs/${who}.json" becomes
// "jobs/cook.json". Replaced text is not searched again in the same pass, and on failure the
// caller's text is left as it was.
bool FillWords(std::string& text, const Words& words, std::string& error) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text.compare(i, 2, "${") != 0) {
            out += text[i++];
            continue;
        }
        const size_t end = text.find('}', i);
        // The comma operator sets the message first and then yields false as the result; the
        // parser's other error returns use the same form.
        if (end == std::string::npos) return error = "an unclosed ${", false;
        const std::string word = text.substr(i + 2, end - i - 2);
        auto it = words.find(word);
        if (it == words.end()) return error = "no include hands down the word \"" + word + "\"", false;
        out += it->second;
        i = end + 1;
    }
    text = std::move(out);
    return true;
}

// The steps of a script's text: a list, or an object of "steps" (with "args" only at the top).
bool StepList(const JsonDocument& doc, bool top, JsonValue& list, std::string& error) {
    list = doc.Root();
    if (list.IsObject()) {
        // "args": the command-line options the test runner starts the game with.
        size_t keys = 1 + (top && list.Has("args") ? 1 : 0);
        // Counting the members catches unknown keys without listing them: {"steps"} has 1 and
        // {"args", "steps"} has 2 at the top, so one key more makes the sizes differ.
        if (list.Size() != keys || !list.Has("steps"))
            return error = top ? "an object script holds only \"steps\" (and \"args\")"
                               : "an included script holds only \"steps\"",
                   false;
        list = list.Get("steps");
    }
    if (!list.IsArray()) return error = "a script is a list of steps", false;
    return true;
}

bool Unroll(JsonValue list, const std::string& prefix, const std::string& folder, int depth, const Words& words,
            Unrolling& u);

// Finds, reads, fills, parses and unrolls one included file. The include leaves no step of its
// own; its steps land in the list where it stood.
bool Include(JsonValue s, const std::string& where, const std::string& folder, int depth, const Words& outer,
             Unrolling& u) {
    std::string name(s.Get("include").Text()), err;
    // The top script has no words, so a ${word} in an include's name there is an error.
    if (!FillWords(name, outer, err)) return u.error = where + " " + StepText(s) + ": " + err, false;
    // A copy, so words given here reach this file and the files it includes but not the steps
    // after the include. A word given again replaces the outer one.
    Words words = outer;
    for (auto& [k, w] : s.Get("with").Members()) words[std::string(k)] = std::string(w.Text());
    if (depth >= kMaxIncludeDepth)
        return u.error = where + " " + StepText(s) + ": includes nest deeper than " + std::to_string(kMaxIncludeDepth),
               false;
    // A relative name is sought beside the including file: "common/menu.json" in a script from
    // "scripts" gives "scripts/common/menu.json", and that file's own includes are then sought in
    // "scripts/common".
    const std::string file = name[0] == '/' || folder.empty() ? name : folder + "/" + name;
    std::string text;
    try {
        text = ReadFileBounded(file, kMaxScriptFileBytes);
    } catch (const std::exception& e) {
        return u.error = where + " " + StepText(s) + ": cannot read " + file + ": " + e.what(), false;
    }
    // Words are filled in before the text is parsed, so they may stand anywhere in the JSON, and
    // not just inside strings.
    if (!FillWords(text, words, err)) return u.error = where + " " + StepText(s) + ": " + file + ": " + err, false;
    JsonDocument doc = JsonDocument::Parse(text, &err);
    if (!doc.IsValid()) return u.error = where + " " + StepText(s) + ": " + file + " is not valid JSON (" + err + ")", false;
    JsonValue list;
    if (!StepList(doc, false, list, err)) return u.error = where + " " + StepText(s) + ": " + file + ": " + err, false;
    // Keeps the document past this call, because the steps unrolled from it hold its nodes.
    u.docs.push_back(doc);
    const size_t slash = file.rfind('/');
    return Unroll(list, where + " (" + name + ") ", slash == std::string::npos ? "" : file.substr(0, slash), depth + 1,
                  words, u);
}

// Checks each step and appends it to the flat list, calling itself for the body of a repeat and,
// through Include, for other files. The prefix grows on the way down, so a message can say "step
// 3, round 2 of 5, step 1".
bool Unroll(JsonValue list, const std::string& prefix, const std::string& folder, int depth, const Words& words,
            Unrolling& u) {
    std::vector<PlayScript::Step>& out = u.out;
    std::string& error = u.error;
    for (size_t i = 0; i < list.Size(); ++i) {
        JsonValue s = list[i];
        std::string where = prefix + "step " + std::to_string(i + 1);
        if (!s.IsObject()) return error = where + ": a step is an object", false;
        std::string action;
        // Keys that are not actions are passed over here and judged by Check, which needs to know
        // the action first.
        for (auto& [k, val] : s.Members())
            if (IsAction(k)) {
                if (!action.empty()) return error = where + " " + StepText(s) + ": one action per step", false;
                action = k;
            }
        if (action.empty()) return error = where + " " + StepText(s) + ": no action", false;
        std::string why = Check(action, s);
        if (!why.empty()) return error = where + " " + StepText(s) + ": " + why, false;
        if (action == "include") {
            if (!Include(s, where, folder, depth, words, u)) return false;
            continue;
        }
        if (action != "repeat") {
            // Tested before every append, so nested repeats such as 1000 rounds of 1000 rounds
            // stop at the limit and not after the whole product is built.
            if (out.size() >= kMaxUnrolledSteps) return error = TooMany(where), false;
            out.push_back({action, StepText(s), s, where});
            continue;
        }
        int rounds = 1;
        cell::ParseInt(s.Get("repeat").Text(), rounds);
        std::vector<size_t> guards;
        for (int r = 1; r <= rounds; ++r) {
            const std::string round = where + ", round " + std::to_string(r) + " of " + std::to_string(rounds) + ", ";
            if (s.Has("until")) {
                // Each round first asks whether the repeat is done; when it is, the rest is skipped.
                if (out.size() >= kMaxUnrolledSteps) return error = TooMany(where), false;
                guards.push_back(out.size());
                out.push_back({"until", StepText(s.Get("until")), s.Get("until"), round + "until"});
            }
            // The body is unrolled afresh for each round, so every copy carries its own round
            // number in its messages.
            if (!Unroll(s.Get("steps"), round, folder, depth, words, u)) return false;
        }
        // The end is known only after the last round. For 3 rounds of 2 plain steps starting at
        // index 10, the guards stand at 10, 13 and 16 and all skip to 19. Nothing is asked after
        // the last round, so running out of rounds is not a failure by itself; a script that cares
        // needs an "expect" after the repeat.
        for (size_t gi : guards) out[gi].skipTo = out.size();
    }
    return true;
}

// --- running --------------------------------------------------------------------------

enum class Result { Continue, Yield, DoneYield, Stop };

// Reads the current step, so it may be called only while the index is inside the list.
std::string StepName() {
    const PlayScript::Step& s = g.steps[g.index];
    return "play script " + s.where + " " + s.text;
}

// Code 1 stands for a step that did not hold and 2 for a name the game does not know. Returns
// Stop, so that a step can end with "return Fail(...)".
Result Fail(int code, const std::string& why) {
    std::string msg = StepName() + ": " + why;
    LogError(msg);
    std::fflush(stderr);
    // Cleared before the quit is asked for, so that a further call of Feed does nothing.
    g.running = false;
    App::Quit(code);
    return Result::Stop;
}

// The fields mean different things by kind: a pad axis has its name in the text and its position
// in the value, while the wheel carries its steps as the y of the position.
void Push(K kind, int code = 0, Vector2 pos = {}, float value = 0, std::string text = {}) {
    InputEvent e;
    e.kind = kind;
    e.code = code;
    e.position = pos;
    e.value = value;
    e.pad = -1;
    e.text = std::move(text);
    Input::Push(std::move(e));
}

// The fallback covers a key that is absent as well as one that is no whole number.
int Count(JsonValue v, int fallback) {
    int n = fallback;
    return cell::ParseInt(v.Text(), n) ? n : fallback;
}

int MouseButtonOf(JsonValue step) {
    std::string_view b = step.Get("button").Text();
    return b == "right" ? (int)MouseButton::Right : b == "middle" ? (int)MouseButton::Middle : (int)MouseButton::Left;
}

// Whether the canvas a widget is drawn with takes pointers: a screen that is closing turns
// its raycaster off at once and fades out for a moment longer.
bool TakesPointers(const Object* o) {
    // Walks up from the widget itself to the nearest raycaster and asks only that one; a null
    // object, or none found on the way, gives false.
    GraphicRaycaster* ray = nullptr;
    for (const Transform* t = o ? &o->transform() : nullptr; t && !ray; t = t->parent())
        ray = t->object()->GetComponent<GraphicRaycaster>();
    return ray && ray->isActiveAndEnabled();
}

// The centre of a widget (checked: it exists, is active and takes pointers there), or a
// point as given.
bool Where(JsonValue v, bool mustTakePointer, Vector2& out, std::string& why) {
    // A point is taken as it is, with no check of what lies under it.
    if (v.IsArray()) {
        out = {v[0].FloatOr(0), v[1].FloatOr(0)};
        return true;
    }
    std::string path = v.Str();
    Object* o = Object::Find(path);
    if (!o) return why = "no object at \"" + path + "\"", false;
    if (!o->activeInHierarchy()) return why = "\"" + path + "\" is not active", false;
    // Layout is brought up to date first, since the centre below is read from the laid-out
    // rectangle.
    Canvas::LayoutAll();
    RectTransform* rt = RectTransform::Of(o);
    if (!rt) return why = "\"" + path + "\" is not a UI rectangle", false;
    out = rt->ScreenCenter();
    // The end of a drag and a "mouseUp" stop here: they need a place, not a widget that can be
    // pressed.
    if (!mustTakePointer) return true;
    if (!TakesPointers(o)) return why = "\"" + path + "\" takes no pointers: its screen is closing (raycaster off)", false;
    Object* hit = EventSystem::Pick(out);
    if (!hit) return why = "nothing under \"" + path + "\" takes pointers (is its raycaster off?)", false;
    // The hit may be a child of the widget, such as the label on a button; anything else on top
    // would receive the press in its place, so that is an error.
    if (hit != o && !hit->transform().IsChildOf(&o->transform()))
        return why = "\"" + path + "\" is covered by \"" + hit->Path() + "\"", false;
    return true;
}

bool ActiveAt(const std::string& path) {
    Object* o = Object::Find(path);
    return o && o->activeInHierarchy();
}

// Whether what a probe answered meets an expectation's "equals", "contains" or "not".
bool Holds(JsonValue s, const std::string& seen, std::string& op, std::string& want) {
    // Check has made sure that exactly one of the three is present. The operator and wanted text
    // are handed back so that Expect can name them in its message.
    for (const char* k : {"equals", "contains", "not"})
        if (s.Has(k)) {
            op = k;
            want = s.Get(k).Str();
        }
    return op == "equals" ? seen == want : op == "contains" ? seen.find(want) != std::string::npos : seen != want;
}

// Shared by "expect", whose first try is final, and "waitFor", which yields until its last one. An
// unknown probe fails at once in both, since waiting would only delay the message.
Result Expect(JsonValue s, const std::string& action, bool finalTry) {
    std::string name = s.Get(action).Str(), arg = s.Get("arg").Str(), seen;
    if (!PlayScript::ReadProbe(name, arg, seen)) return Fail(2, "unknown probe \"" + name + "\"");
    std::string op, want;
    if (Holds(s, seen, op, want)) return Result::Continue;
    if (!finalTry) return Result::Yield;
    std::string what = op == "equals" ? "\"" + want + "\"" : op == "contains" ? "a text containing \"" + want + "\""
                                                                              : "anything but \"" + want + "\"";
    return Fail(1, "expected " + name + (arg.empty() ? "" : "(" + arg + ")") + " to be " + what + ", saw \"" + seen + "\"");
}

bool Listed(JsonValue list, std::string_view key) {
    // The test for an array lets a step without "except" pass as an empty list.
    for (size_t i = 0; list.IsArray() && i < list.Size(); ++i)
        if (list[i].Text() == key) return true;
    return false;
}

// The first difference between two JSON values ("" when the same), by key path; members
// named in `except` are left out.
std::string FirstDifference(JsonValue a, JsonValue b, const std::string& path, JsonValue except = {}) {
    // Works down both values together and stops at the first difference, giving its place: a list
    // entry that changed from 3 to 2 reads "items[0].count was 3, now 2".
    if (a.IsObject() != b.IsObject() || a.IsArray() != b.IsArray() || a.IsText() != b.IsText())
        return path + " changed kind";
    if (a.IsObject()) {
        const std::string prefix = path.empty() ? "" : path + ".";
        for (auto& [k, v] : a.Members()) {
            if (Listed(except, k)) continue;
            if (!b.Has(k)) return prefix + std::string(k) + " is gone";
            // The exceptions are not handed down, so they apply to members of the outermost object
            // only; a member of the same name deeper in is still compared.
            std::string d = FirstDifference(v, b.Get(k), prefix + std::string(k));
            if (!d.empty()) return d;
        }
        // The first loop has covered the members present before, so only those that were added
        // remain to be found.
        for (auto& [k, v] : b.Members())
            if (!a.Has(k) && !Listed(except, k)) return prefix + std::string(k) + " is new";
        return "";
    }
    if (a.IsArray()) {
        if (a.Size() != b.Size())
            return path + " had " + std::to_string(a.Size()) + " entries, now " + std::to_string(b.Size());
        for (size_t i = 0; i < a.Size(); ++i) {
            std::string d = FirstDifference(a[i], b[i], path + "[" + std::to_string(i) + "]");
            if (!d.empty()) return d;
        }
        return "";
    }
    if (a.Str() != b.Str()) return path + " was " + a.Str() + ", now " + b.Str();
    return "";
}

// Compares a dump with an earlier one's text.
bool SameDump(const std::string& before, const std::string& now, JsonValue except, std::string& why) {
    std::string error;
    JsonDocument a = JsonDocument::Parse(before, &error), b = JsonDocument::Parse(now, &error);
    if (!a.IsValid() || !b.IsValid()) return why = "not JSON: " + error, false;
    why = FirstDifference(a.Root(), b.Root(), "", except);
    return why.empty();
}

// Runs one call's worth of the current step. Continue means done, go on in the same call; Yield
// means call this step again next time; DoneYield means done, but the next step waits for the next
// call; Stop ends the script.
Result RunStep() {
    const PlayScript::Step& st = g.steps[g.index];
    JsonValue s = st.node, v = s.Get(st.action);
    const std::string& a = st.action;
    int f = g.frameInStep;
    if (a == "note") return Result::Continue;
    // "wait" 2 yields at 0 and 1 and finishes at 2, in the same call that begins the next step;
    // "wait" 0 takes no frame at all.
    if (a == "wait") return f < Count(v, 0) ? Result::Yield : Result::Continue;
    if (a == "key" || a == "keyDown" || a == "keyUp") {
        int code = Input::KeyFromName(v.Text());
        if (a == "keyUp") {
            Push(K::KeyUp, code);
            return Result::DoneYield;
        }
        // A "key" goes down on one call and up on the next, so the game has a frame in which it is
        // held. "keyDown" leaves it held until a "keyUp" step.
        if (f == 0) {
            Push(K::KeyDown, code);
            return a == "key" ? Result::Yield : Result::DoneYield;
        }
        Push(K::KeyUp, code);
        return Result::DoneYield;
    }
    if (a == "pad" || a == "padDown" || a == "padUp") {
        int b = PadButton(v);
        if (a == "padUp") {
            Push(K::PadButtonUp, b);
            return Result::DoneYield;
        }
        if (f == 0) {
            Push(K::PadButtonDown, b);
            return a == "pad" ? Result::Yield : Result::DoneYield;
        }
        Push(K::PadButtonUp, b);
        return Result::DoneYield;
    }
    if (a == "tap" || a == "click") {
        int button = MouseButtonOf(s);
        if (f == 0) {
            std::string why;
            // "optional" forgives a widget that is missing, inactive or on a canvas that takes no
            // pointers. One that is covered by something else still fails, since a player would be
            // blocked too.
            if (!Where(v, true, g.from, why)) {
                // A widget that shows only some of the time (a notice on some nights), or
                // one whose screen is fading out after it closed: no finger can press it.
                if (s.Get("optional").BoolOr(false) && v.IsText() &&
                    (!ActiveAt(v.Str()) || !TakesPointers(Object::Find(v.Str()))))
                    return Result::Continue;
                return Fail(1, why);
            }
            // The move goes first, so that the pointer is already over the widget when the button
            // goes down.
            Push(K::MouseMove, 0, g.from);
            Push(K::MouseDown, button, g.from);
            return Result::Yield;
        }
        // Lets go at the remembered point, even if the press made the widget move or vanish.
        Push(K::MouseUp, button, g.from);
        return Result::DoneYield;
    }
    if (a == "type") {
        Push(K::Text, 0, {}, 0, v.Str());
        return Result::DoneYield;
    }
    if (a == "drag") {
        int button = MouseButtonOf(s);
        if (f == 0) {
            std::string why;
            if (!Where(v, true, g.from, why)) return Fail(1, why);
            if (s.Has("to")) {
                if (!Where(s.Get("to"), false, g.to, why)) return Fail(1, why);
            } else {
                JsonValue by = s.Get("by");
                // "by" is an offset from the start point, whereas "to" names a place of its own.
                g.to = g.from + Vector2{by[0].FloatOr(0), by[1].FloatOr(0)};
            }
            g.frames = Count(s.Get("frames"), 10);
            Push(K::MouseMove, 0, g.from);
            Push(K::MouseDown, button, g.from);
            return Result::Yield;
        }
        // With 10 frames, the press comes at 0, moves at 1 to 10 cover a tenth of the way each,
        // and 11 is the release. The last move lands exactly on the end point.
        if (f <= g.frames) {
            Push(K::MouseMove, 0, Vector2::Lerp(g.from, g.to, (float)f / (float)g.frames));
            return Result::Yield;
        }
        // Held on: the pointer rests at the end until a "mouseUp" step lets go.
        if (s.Get("release").BoolOr(true)) Push(K::MouseUp, button, g.to);
        return Result::DoneYield;
    }
    if (a == "wheel") {
        std::string why;
        Vector2 at;
        if (!Where(v, true, at, why)) return Fail(1, why);
        int steps = 0;
        cell::ParseInt(s.Get("by").Text(), steps);
        // The pointer is moved first, so that the wheel turns over the widget.
        Push(K::MouseMove, 0, at);
        Push(K::Wheel, 0, {0, (float)steps});
        return Result::DoneYield;
    }
    if (a == "mouseUp") {
        std::string why;
        Vector2 at;
        if (!Where(v, false, at, why)) return Fail(1, why);
        Push(K::MouseMove, 0, at);
        Push(K::MouseUp, MouseButtonOf(s), at);
        return Result::DoneYield;
    }
    if (a == "stick" || a == "axis") {
        // A stick is played as two axes and an "axis" step as one; the rest of the branch treats
        // both alike.
        std::vector<std::pair<std::string, float>> axes;
        if (a == "axis") {
            axes.push_back({v.Str(), s.Get("value").FloatOr(0)});
        } else {
            std::string_view n = v.Text();
            const char* h = n == "left" ? "LeftStickHorizontal" : n == "right" ? "RightStickHorizontal_Android" : "DPadHorizontal_Android";
            const char* vv = n == "left" ? "LeftStickVertical" : n == "right" ? "RightStickVertical_Android" : "DPadVertical_Android";
            axes.push_back({h, s.Get("x").FloatOr(0)});
            axes.push_back({vv, s.Get("y").FloatOr(0)});
        }
        int frames = Count(s.Get("frames"), 1);
        if (f == 0)
            for (auto& [name, val] : axes) Push(K::PadAxis, 0, {}, val, name);
        // The value is sent once and returned to 0 after the wait: with 3 frames it is set at 0,
        // the step yields at 0, 1 and 2, and the zero goes out at 3. Check's minimum of 1 frame
        // makes sure that the value and the zero are not sent in one call.
        if (f < frames) return Result::Yield;
        for (auto& [name, val] : axes) Push(K::PadAxis, 0, {}, 0, name);
        return Result::DoneYield;
    }
    // Skipping and entering the round both take no frame, so a guard does not change the timing of
    // the steps around it.
    if (a == "until") {
        // A repeat's guard: `s` is its "until" expectation.
        std::string seen, op, want, name = s.Get("expect").Str();
        if (!PlayScript::ReadProbe(name, s.Get("arg").Str(), seen)) return Fail(2, "unknown probe \"" + name + "\"");
        if (Holds(s, seen, op, want)) g.index = st.skipTo - 1;  // the runner steps on to skipTo
        return Result::Continue;
    }
    if (a == "expect") return Expect(s, a, true);
    // The default of 600 asks at 0 to 600, and the answer at 600 is the one that can fail. A probe
    // that already holds lets the script go on in the same call.
    if (a == "waitFor") return Expect(s, a, f >= Count(s.Get("frames"), 600));
    if (a == "dump") {
        auto it = Dumpers().find(v.Str());
        if (it == Dumpers().end()) return Fail(2, "unknown dumper \"" + v.Str() + "\"");
        std::string out;
        try {
            // The dump is taken once, and the same text goes to the output, the saved file and the
            // comparison.
            out = it->second();
        } catch (const std::exception& e) {
            return Fail(1, std::string("the dumper failed: ") + e.what());
        }
        // Printed and flushed before the checks below, so the dump can be read even when saving or
        // matching it fails the script.
        std::fwrite(out.data(), 1, out.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
        if (s.Has("save")) {
            std::string file = App::persistentDataPath() + "/" + s.Get("save").Str();
            if (!WriteFileAtomic(file, out)) return Fail(1, "could not write " + file);
        }
        if (s.Has("match")) {
            std::string file = App::persistentDataPath() + "/" + s.Get("match").Str();
            // The earlier dump comes from a file in the data folder, normally written by a "save"
            // step. Finding none is a failure, not a match.
            std::optional<std::string> before = ReadDataFile(file, kMaxScriptFileBytes);
            if (!before) return Fail(1, "no earlier dump in " + file);
            std::string why;
            if (!SameDump(*before, out, s.Get("except"), why)) return Fail(1, "the dump differs from " + file + ": " + why);
        }
        return Result::Continue;
    }
    if (a == "focus") {
        App::SetFocus(v.BoolOr(true));
        return Result::Continue;
    }
    if (a == "screenshot") {
        // A headless run passes over the picture with a log line, so the same script can be played
        // with or without a window.
        if (App::isHeadless()) LogInfo("play script: no screenshot in a headless run (" + v.Str() + ")");
        else Renderer::SaveScreenshot(v.Str());
        return Result::Continue;
    }
    if (a == "quit") {
        g.running = false;
        App::Quit(Count(v, 0));
        return Result::Stop;
    }
    if (a == "close") {  // the window's close button: the game ends as the player ends it
        g.running = false;
        App::RequestQuit();
        return Result::Stop;
    }
    return Fail(2, "unknown action \"" + a + "\"");
}

void Feed() {
    // The feeder stays hooked in after the script has ended, so later calls must fall through
    // here.
    if (!g.running) return;
    // Steps that take no time, such as "expect" and "dump", run one after another in a single
    // call. The list only moves forward, so the loop cannot go on for ever.
    while (g.index < g.steps.size()) {
        Result r;
        try {
            r = RunStep();
        } catch (const std::exception& e) {
            // An exception from a probe, or from anything else a step calls, becomes an ordinary
            // failure that names the step.
            r = Fail(1, std::string("failed: ") + e.what());
        }
        switch (r) {
            case Result::Stop: return;
            case Result::Yield: ++g.frameInStep; return;
            case Result::DoneYield:
                ++g.index;
                g.frameInStep = 0;
                return;
            case Result::Continue:
                ++g.index;
                g.frameInStep = 0;
                break;
        }
    }
    // Reaching the end of the list is success, and the app is closed with 0 without a "quit" step.
    g.running = false;
    App::Quit(0);
}
}  // namespace

// Registering a name again replaces the earlier entry, including the built-in ones.
void PlayScript::RegisterProbe(const std::string& name, Probe probe) { Probes()[name] = std::move(probe); }
void PlayScript::RegisterArgProbe(const std::string& name, ArgProbe probe) { ArgProbes()[name] = std::move(probe); }
void PlayScript::RegisterDumper(const std::string& name, Dumper dumper) { Dumpers()[name] = std::move(dumper); }

bool PlayScript::ReadProbe(const std::string& name, const std::string& arg, std::string& value) {
    // Plain probes are asked first; if a name is in both tables, the one that takes an argument is
    // not reached and the argument is ignored.
    if (auto it = Probes().find(name); it != Probes().end()) {
        value = it->second();
        return true;
    }
    if (auto it = ArgProbes().find(name); it != ArgProbes().end()) {
        value = it->second(arg);
        return true;
    }
    return false;
}

bool PlayScript::Parse(std::string_view json, std::string& error, const std::string& folder) {
    // The old steps go first, so a script that fails to parse leaves an empty list and not the
    // previous script. They also hold nodes of the documents replaced further down.
    g.steps.clear();
    g.index = 0;
    g.frameInStep = 0;
    std::string err;
    JsonDocument doc = JsonDocument::Parse(json, &err);
    if (!doc.IsValid()) return error = "not valid JSON (" + err + ")", false;
    JsonValue list;
    if (!StepList(doc, true, list, error)) return false;
    std::vector<Step> steps;
    std::vector<JsonDocument> included;
    Unrolling u{steps, included, error};
    if (!Unroll(list, "", folder, 0, Words{}, u)) return false;
    // Nothing from here on can be refused, so the documents and their steps change hands together.
    g.doc = doc;
    g.included = std::move(included);
    g.steps = std::move(steps);
    return true;
}

bool PlayScript::Load(const std::string& file, std::string& error) {
    std::string text;
    try {
        text = ReadFileBounded(file, kMaxScriptFileBytes);
    } catch (const std::exception& e) {
        return error = std::string("cannot read the play script: ") + e.what(), false;
    }
    // Includes are sought in the script's own folder: "scripts/a.json" gives "scripts", and a bare
    // file name gives an empty folder, which leaves include names as written.
    const size_t slash = file.rfind('/');
    return Parse(text, error, slash == std::string::npos ? "" : file.substr(0, slash));
}

const std::vector<PlayScript::Step>& PlayScript::steps() { return g.steps; }

// Call it after a successful Load or Parse: with no steps, the first feed would end the app with
// code 0. Playing starts at the next feed, not in this call.
void PlayScript::Start() {
    g.index = 0;
    g.frameInStep = 0;
    g.running = true;
    Input::AddFeeder([] { Feed(); });
}

bool PlayScript::running() { return g.running; }
// Counts from 1, and gives 0 before the script starts. After a failure it stays on the step that
// failed; after a full run it is one more than the number of steps.
int PlayScript::currentStep() { return g.running || g.index > 0 ? (int)g.index + 1 : 0; }

// Empties the tables as well, so probes and dumpers registered by other code are gone and must be
// registered again. The built-in ones are put back last, after the clearing.
void PlayScript::Reset() {
    g = Runner{};
    g_memory = MemoryWatch{};
    Probes().clear();
    ArgProbes().clear();
    Dumpers().clear();
    RegisterBuiltIns();
}

namespace {
// Each test case starts from this as a fresh process has it (engine/core/Statics.h).
const bool kFreshStatics = (Statics::OnReset(&PlayScript::Reset), true);
}  // namespace

}  // namespace engine
