#pragma once
// Insertion-ordered dictionaries: walking one visits its entries in the order they were
// first added, which saves, weighted picks and records rely on. Erase keeps that order
// (and costs linear time); lookups are hashed.
#include <functional>

#include <tsl/ordered_map.h>

namespace engine {

template <class Key, class T, class Hash = std::hash<Key>, class KeyEqual = std::equal_to<Key>>
using OrderedMap = tsl::ordered_map<Key, T, Hash, KeyEqual>;

}  // namespace engine
