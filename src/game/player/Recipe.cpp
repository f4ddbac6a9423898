/*
 * Turns recipe entries into needs, compares them with the player's bags and takes the items out.
 * The usual path is ParseAll, then Count for a snapshot of what is held, then FirstShort, then
 * Consume. Consume does not check amounts itself, so it belongs after FirstShort has returned -1,
 * with no bag change in between. Nothing is stored here; the shared state is the set of static
 * bags in Player.
 */
#include "game/player/Recipe.h"

#include <algorithm>

#include "engine/resources/Json.h"
#include "game/content/Equipment.h"
#include "game/player/BagItem.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"

namespace recipe {

// "A/3" gives id A and count 3; a bare "A" gives count 1, or fails if a count is required. `out`
// is written only on success.
bool Parse(const std::string& entry, bool countRequired, RecipeNeed& out) {
    const size_t slash = entry.find('/');
    std::string id = entry.substr(0, slash);
    if (id.empty()) return false;
    int count = 1;
    if (slash == std::string::npos) {
        if (countRequired) return false;
    } else {
        const std::string text = entry.substr(slash + 1);
        // Lets digits only through, which rules out signs, spaces and a second slash: "A/2/3"
        // leaves "2/3" and fails.
        if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        if (!engine::cell::ParseInt(text, count) || count < 1) return false;
    }
    out.id = std::move(id);
    out.count = count;
    return true;
}

// Entries that do not parse are dropped, so positions in the result may not match those in
// `entries`.
std::vector<RecipeNeed> ParseAll(const std::vector<std::string>& entries, bool countRequired) {
    std::vector<RecipeNeed> needs;
    for (const std::string& e : entries) {
        RecipeNeed n;
        if (Parse(e, countRequired, n)) needs.push_back(std::move(n));
    }
    return needs;
}

// An id that appears in several needs is looked up once, sparing a second scan of the bags.
Held Count(const std::vector<RecipeNeed>& needs) {
    Held held;
    for (const RecipeNeed& n : needs)
        if (!held.count(n.id)) held[n.id] = Player::GetItemNum(n.id);
    return held;
}

// Returns the position in `needs` of the first one not covered, or -1 if each is. An id absent
// from `held` counts as short.
int FirstShort(const std::vector<RecipeNeed>& needs, const Held& held) {
    for (size_t k = 0; k < needs.size(); ++k) {
        auto it = held.find(needs[k].id);
        if (it == held.end() || it->second < needs[k].count) return (int)k;
    }
    return -1;
}

namespace {

// Stops quietly when the bags run out, without reporting what is still needed.
void TakeOne(const RecipeNeed& n) {
    int need = n.count;
    for (int i = 0; i < Player::kBagSlotNum && need > 0; ++i) {
        for (auto* bag : {&Player::m_bagWeapon, &Player::m_bagArmor, &Player::m_bagShoes, &Player::m_bagRings}) {
            EquipmentObject*& slot = (*bag)[(size_t)i];
            if (need <= 0 || !slot || !slot->m_equip || slot->m_equip->m_id != n.id) continue;
            slot->Recycle();
            slot = nullptr;
            --need;
        }
        for (auto* bag : {&Player::m_bagEnhanceMaterial, &Player::m_bagDrug}) {
            std::string& slot = (*bag)[(size_t)i];
            if (need <= 0 || slot != n.id) continue;
            slot.clear();
            --need;
        }
        BagItem*& stack = Player::m_bagSpecialItem[(size_t)i];
        if (need <= 0 || !stack || stack->m_id != n.id) continue;
        // A stack smaller than the need is used up and the rest comes from the next stacks.
        const int take = std::min(need, std::max(0, stack->GetNum()));
        // `take` is never below 0, so a stack with a negative number cannot raise the need; the
        // test below then frees it.
        stack->AddNum(-take);
        need -= take;
        if (stack->GetNum() <= 0) {
            stack->Recycle();
            stack = nullptr;
        }
    }
}

}  // namespace

// Needs are taken in list order, and nothing is put back if a later one comes up short.
void Consume(const std::vector<RecipeNeed>& needs) {
    for (const RecipeNeed& n : needs) TakeOne(n);
}

}  // namespace recipe
