#pragma once
// UTF-8 text: decoding to code points, encoding them, and cleaning text that comes from
// damaged files before it is shown or stored.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Decodes UTF-8: one code point per well-formed sequence, one U+FFFD for each invalid
// byte or broken sequence (the longest valid start of one: overlong forms, surrogates,
// values past U+10FFFF, truncated sequences). `offsets`, when given, receives each code
// point's byte offset.
std::u32string DecodeUtf8(std::string_view text, std::vector<size_t>* offsets = nullptr);
// The same into kept buffers (a per-frame caller allocates nothing once they have grown).
void DecodeUtf8(std::string_view text, std::u32string& out, std::vector<size_t>* offsets);
void AppendUtf8(std::string& out, char32_t cp);
// The text with every invalid byte or broken sequence replaced by U+FFFD, as DecodeUtf8
// reads it; valid text comes back unchanged.
std::string SanitizeUtf8(std::string_view text);
// The text with every byte of an invalid or broken sequence written as "\xff" (for logs:
// the line stays valid UTF-8 and still shows which bytes were there); valid text comes
// back unchanged.
std::string EscapeInvalidUtf8(std::string_view text);

}  // namespace engine
