#pragma once
// The hero's name as the game keeps it. A typed name (or one read from a save made
// elsewhere) is cleaned before it is stored, saved, published to a room or shown: no
// control characters, no rich-text tags, no broken UTF-8, no blanks at either end, and no
// longer than the limit.
#include <cstddef>
#include <string>

namespace HeroName {
// Code points a name may hold: at least 12, and never fewer than the longest configured
// unlock name, so every unlock name can be typed.
size_t GetLimit();
// The cleaned name. A name that is exactly one of the configured unlock names is the
// device's own setting and is kept as typed.
std::string Clean(const std::string& typed);
}  // namespace HeroName
