/*
 * Converts between UTF-8 bytes and code points. The decoder does the validation, and both cleaning
 * functions build on it: one encodes its output again, the other uses the byte offsets to copy
 * good pieces and spell out bad bytes. Decoding does not fail; broken input turns into U+FFFD.
 */
#include "engine/core/Utf8.h"

namespace engine {

std::u32string DecodeUtf8(std::string_view s, std::vector<size_t>* offsets) {
    std::u32string out;
    DecodeUtf8(s, out, offsets);
    return out;
}

void DecodeUtf8(std::string_view s, std::u32string& out, std::vector<size_t>* offsets) {
    out.clear();
    // Each code point uses up at least one byte, so the byte count is enough room.
    out.reserve(s.size());
    if (offsets) {
        offsets->clear();
        offsets->reserve(s.size());
    }
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const size_t start = i;
        const unsigned char c = (unsigned char)s[i];
        // Stays the replacement character unless a whole sequence is accepted below.
        char32_t cp = 0xFFFD;
        int len = 0;
        // C0 and C1 could only begin overlong forms, and F5 upward would pass U+10FFFF, so these
        // leave len at 0.
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
        }
        if (len == 0) {
            ++i;  // a stray continuation byte or a byte that never starts a sequence
        } else if (len == 1) {
            ++i;
        } else {
            // The second byte's range rules out overlong forms, surrogates and > U+10FFFF.
            unsigned char lo = 0x80, hi = 0xBF;
            if (c == 0xE0) lo = 0xA0;
            else if (c == 0xED) hi = 0x9F;
            else if (c == 0xF0) lo = 0x90;
            else if (c == 0xF4) hi = 0x8F;
            // Keeps the lead byte's payload bits; each later byte adds six. E2 82 AC goes 0x2,
            // 0x82, 0x20AC.
            char32_t v = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
            int k = 1;
            for (; k < len; ++k) {
                if (i + k >= n) break;
                unsigned char b = (unsigned char)s[i + k];
                if (k == 1 ? (b < lo || b > hi) : (b < 0x80 || b > 0xBF)) break;
                v = (v << 6) | (b & 0x3F);
            }
            if (k == len) cp = v;
            // After a break, k counts only the accepted bytes: E2 82 41 gives one U+FFFD, and 41
            // is then read afresh as 'A'.
            i += k;  // a broken sequence is replaced as a whole, then decoding resumes
        }
        out.push_back(cp);
        if (offsets) offsets->push_back(start);
    }
}

void AppendUtf8(std::string& out, char32_t cp) {
    // Surrogates and values past U+10FFFF have no valid UTF-8 form, so they are replaced before
    // the length is chosen.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back((char)cp);
    } else if (cp < 0x800) {
        out.push_back((char)(0xC0 | (cp >> 6)));
        out.push_back((char)(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back((char)(0xE0 | (cp >> 12)));
        out.push_back((char)(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back((char)(0x80 | (cp & 0x3F)));
    } else {
        out.push_back((char)(0xF0 | (cp >> 18)));
        out.push_back((char)(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back((char)(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back((char)(0x80 | (cp & 0x3F)));
    }
}

std::string SanitizeUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : DecodeUtf8(text)) AppendUtf8(out, cp);
    return out;
}

std::string EscapeInvalidUtf8(std::string_view text) {
    std::vector<size_t> at;
    const std::u32string cps = DecodeUtf8(text, &at);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < cps.size(); ++i) {
        // A piece runs from its own offset to the next one, or to the end of the text for the
        // last.
        std::string_view piece = text.substr(at[i], (i + 1 < cps.size() ? at[i + 1] : text.size()) - at[i]);
        if (cps[i] != 0xFFFD || piece == "\xEF\xBF\xBD") {
            out += piece;  // a character, or a replacement character that was written as one
            continue;
        }
        static const char kHex[] = "0123456789abcdef";
        // Unsigned, so that the shift gives an index from 0 to 15: byte E2 is written as \xe2.
        for (unsigned char b : piece) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

}  // namespace engine
