#pragma once
// The error a piece of story content raises while it runs: a condition that cannot be read
// (a kind or number that is not an integer, too few fields), an event id no event has, an
// executor whose parameters name nothing. The story event queue reports it as the event's
// failure; the places that run story content from a platform callback catch it there.
#include <stdexcept>
#include <string>

class StoryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
