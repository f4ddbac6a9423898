#pragma once
// Play scripts: a JSON list of steps that plays the game the way a player does, through
// the same input path as the window's events. Steps start at the beginning of a frame
// and run in order; steps that only look (expect, dump) run in the same frame as the
// step before them, steps that act take the frames they need and the next step starts
// in the frame after.
//
//   {"wait": 30}                                   let 30 frames pass
//   {"key": "Escape"}  {"keyDown": "w"}  {"keyUp": "w"}     a press is down one frame, up the next
//   {"pad": "A"}  {"padDown": 4}  {"padUp": "LB"}  joystick buttons by name or number
//   {"tap": "Canvas/Panel/Button"}                 a left click at a widget's centre
//   {"click": "Canvas/Item", "button": "right"}    the same with any mouse button
//   {"tap": "Notice/ButtonClose", "optional": true}   skipped when no active widget is
//                                                  there (a notice shown only some days)
//                                                  or its screen is fading out, closed
//   {"type": "名字"}                               typed text (to the selected field)
//   {"drag": "Canvas/List", "by": [0, 300], "frames": 10}   or "to": a path or [x, y];
//                                                  a drag may also start at [x, y]; with
//                                                  "release": false the button stays down
//   {"mouseUp": "Canvas/Item"}                     lets a held button go there (or at [x, y])
//   {"wheel": "Canvas/List", "by": -3}             the mouse wheel turned there, three steps
//                                                  toward the player (a list shows what is below)
//   {"stick": "left", "x": 0, "y": 1, "frames": 30}   left, right or dpad; then released
//   {"axis": "RT_Android", "value": 1, "frames": 5}
//   {"expect": "screen", "equals": "UI_MenuUI"}    also "contains", "not"; "arg" for probes
//                                                  that take one (active, text, exists)
//   {"waitFor": "scene", "equals": "Field", "frames": 600}   fails when it never holds
//   {"dump": "player"}                             prints a registered dumper's JSON;
//       "save": "a.json" also writes it to the data folder, "match": "a.json" fails at the
//       first difference from that file (a run before a restart saved it), leaving out the
//       top-level keys in "except": [...]
//   {"focus": false}                               the window loses (or gets) the focus
//   {"screenshot": "shot.png"}                     windowed runs only
//   {"quit": 0}
//   {"close": true}                                the window's close button: a quit request,
//                                                  the game saves and exits with 0
//   {"note": "..."}                                a comment
//   {"repeat": 30, "steps": [...]}                 the nested steps 30 times over; repeats
//                                                  nest, and are unrolled when the script is
//                                                  read (at most 200,000 steps in all);
//       "until": {"expect": "killsSinceMark", "not": "0"} ends a repeat early: each round
//       first looks, and once it holds the steps go on after the repeat
//   {"include": "stretches/town.json"}             the steps of another script file (a list,
//                                                  or an object of "steps"), named from the
//                                                  folder of the file that includes it; read
//                                                  with the script, nesting at most 8 deep;
//       "with": {"fight": "far"} hands words down to it and the includes inside it, whose
//       text may name them anywhere: {"include": "kill_${fight}.json"}; the file names
//       of an include's own step take the words handed down to its file
// The script may also be an object {"steps": [...]}, with "args": [...] naming the
// command-line options the scenario runner starts the game with. Points are screen pixels from the
// lower left corner. When the steps run out the game quits with 0. A failed expectation
// exits with 1 naming the step, what was expected and what was seen; a malformed script
// (or a step naming an unknown probe or dumper) exits with 2 and the reason.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/Json.h"

namespace engine {

class PlayScript {
public:
    using Probe = std::function<std::string()>;
    using ArgProbe = std::function<std::string(const std::string& arg)>;
    using Dumper = std::function<std::string()>;  // returns JSON text

    // Probes answer what an expectation compares. Built in: "scene" (the active scene's
    // name), "frame" (the frame count), "selected" (the selected UI object's path), and
    // with an argument: "active" and "exists" (an object path: "true"/"false"), "text"
    // (the text of a Text or InputField at an object path), "frameMultipleOf" (a count of
    // frames: "true" on frames whose count is a multiple of it).
    // "logErrors": "" while no error line has been logged since start, else the count and the
    // first lines ("2: ... | ...").
    // Memory: "rssKB" (the resident size now); the dumper "memory" prints
    // {"frame", "gameMinutes" (unscaled play time), "rssKB", "growthKB", "heapKB" (the
    // allocator's bytes in use)}, its first dump
    // setting the mark growth is measured from; "rssGrowth" with a limit in KB reads
    // "under <limit> KB" while the largest size sampled since the mark (by the dumps and by
    // this probe) stays below it, else the growth ("1234 KB"), and "no mark" before a dump.
    static void RegisterProbe(const std::string& name, Probe probe);
    static void RegisterArgProbe(const std::string& name, ArgProbe probe);
    static void RegisterDumper(const std::string& name, Dumper dumper);
    // Reads a probe; false when no probe has that name.
    static bool ReadProbe(const std::string& name, const std::string& arg, std::string& value);

    struct Step {
        std::string action;  // the action key ("wait", "tap", ...)
        std::string text;    // the step as written, for messages
        JsonValue node;
        std::string where;   // "step 4", or "step 4, round 2 of 30, step 1" inside a repeat
        size_t skipTo = 0;   // a repeat's "until" guard: where the steps go on once it holds
    };
    // Parses and checks a script. False with the reason (naming the step).
    // An include in the text is named from `folder` (the working folder when empty).
    static bool Parse(std::string_view json, std::string& error, const std::string& folder = "");
    static bool Load(const std::string& file, std::string& error);
    static const std::vector<Step>& steps();

    // Runs the parsed script from the next frame (feeds the input each frame).
    static void Start();
    static bool running();
    // 1-based number of the step now running (0 before the first).
    static int currentStep();
    // Forgets the script and the probes (tests).
    static void Reset();
};

}  // namespace engine
