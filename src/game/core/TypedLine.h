#pragma once
// A line of dialogue typed out a little at a time, as the goddess, the mission offer and
// the other talking screens show it. Each step adds one code point of the UTF-8 line, or
// a whole colour-tagged span at once; in English a frame shows two steps. The owner
// drives it once per frame from a step routine, so it runs on while the world is paused.
#include <cstddef>
#include <string>

class TypedLine {
public:
    // Starts over with `line`; nothing is shown yet. `twoPerFrame` for English.
    void Start(std::string line, bool twoPerFrame);
    // One frame's typing: one step, and in English a second one when the first left the
    // count of typed code points odd. False once the whole line is shown.
    bool Frame();
    // Adds one code point, or from "<c" everything up to the first "r>" and that '>' (to
    // the end of the line when no "r>" follows). False when nothing was left to add.
    bool Step();
    // Shows the rest of the line at once.
    void Finish();

    bool IsComplete() const { return m_next >= m_line.size(); }
    const std::string& Shown() const { return m_shown; }
    const std::string& Line() const { return m_line; }
    // Code points typed so far (a colour span counts each of its code points).
    size_t TypedCount() const { return m_count; }

    // The language's rule: English (2) types two steps a frame.
    static bool TwoPerFrame(int language) { return language == 2; }

private:
    std::string m_line;
    std::string m_shown;
    size_t m_next = 0;   // byte index of the next code point
    size_t m_count = 0;  // code points typed
    bool m_twoPerFrame = false;
};
