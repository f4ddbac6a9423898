#pragma once
// The developer start: `zarn --play CAREER[:DIFFICULTY] [--place ID] [--name N] [--room NAME]`
// makes a new game of the career without the screens and loads a place, so play
// scripts, tests and benchmarks reach a place in one step. A play script given with it
// starts once the place has loaded.
#include <string>
#include <vector>

class DeveloperStart {
public:
    // Takes the developer options out of `args` (the rest is left for the engine).
    // False with a message for a bad or incomplete option.
    static bool TakeArgs(std::vector<std::string>& args, std::string& error);
    static const char* Usage();
    static bool Requested();
    // Hands the end of the start-up to the developer start; `script` says whether a play
    // script waits for the place. Unknown place: usage and exit code 2.
    static void Install(bool script);
};
