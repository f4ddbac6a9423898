/*
 * Reveals a stored line by moving a byte index through it and copying whole UTF-8 sequences or
 * colour spans into the shown text. Start must come first for a new line; Frame and Finish both
 * advance through Step.
 */
#include "game/core/TypedLine.h"

namespace {
// The byte length of the UTF-8 sequence starting at `i`; a stray or cut byte counts as one.
size_t SequenceLength(const std::string& s, size_t i) {
    unsigned char c = (unsigned char)s[i];
    size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if (((unsigned char)s[i + k] >> 6) != 0x2) return 1;
    return n;
}
}  // namespace

void TypedLine::Start(std::string line, bool twoPerFrame) {
    m_line = std::move(line);
    m_shown.clear();
    m_next = 0;
    m_count = 0;
    m_twoPerFrame = twoPerFrame;
}

bool TypedLine::Step() {
    if (IsComplete()) return false;
    size_t end = m_next + SequenceLength(m_line, m_next);
    if (m_line[m_next] == '<' && m_next + 1 < m_line.size() && m_line[m_next + 1] == 'c') {
        size_t close = m_line.find("r>", m_next + 1);
        end = close == std::string::npos ? m_line.size() : close + 2;
    }
    for (size_t i = m_next; i < end; i += SequenceLength(m_line, i)) ++m_count;
    m_shown.append(m_line, m_next, end - m_next);
    m_next = end;
    return true;
}

bool TypedLine::Frame() {
    Step();
    // With two steps a frame, "a<cXr>b" shows "a" (count 1, odd) and then the five-character span
    // (count 6) in one frame; the next frame types "b" and ends.
    if (m_twoPerFrame && m_count % 2 == 1) Step();
    return !IsComplete();
}

void TypedLine::Finish() {
    while (Step()) {
    }
}
