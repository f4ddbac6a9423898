#pragma once
// What a recipe (a dish, a forged piece, a synthesised stone) asks of the hero's bags: its
// entries read once, the counts he carries, and taking the ingredients out. Carried means
// the four equipment bags, materials, potions and special stacks; worn pieces and storage
// boxes never count.
#include <string>
#include <unordered_map>
#include <vector>

struct RecipeNeed {
    std::string id;
    int count = 1;
};

namespace recipe {

// "id" or "id/count" (a decimal count of at least 1). Without a count the need is one unless
// `countRequired`. False for anything else; `out` is then untouched.
bool Parse(const std::string& entry, bool countRequired, RecipeNeed& out);
// Every entry that parses, in order (the tables report the others when they load).
std::vector<RecipeNeed> ParseAll(const std::vector<std::string>& entries, bool countRequired);

using Held = std::unordered_map<std::string, int>;
// The carried count of every id the needs name.
Held Count(const std::vector<RecipeNeed>& needs);
// The index of the first need `held` does not cover, or -1 when all are.
int FirstShort(const std::vector<RecipeNeed>& needs, const Held& held);
// Takes every need out of the bags, slot by slot (within a slot: weapon, armour, shoes,
// rings, material, potion, special stack). A need larger than one stack goes on into the
// next stacks of the id. The caller has checked the needs are covered.
void Consume(const std::vector<RecipeNeed>& needs);

}  // namespace recipe
