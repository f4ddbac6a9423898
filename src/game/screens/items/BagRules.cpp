// The bag's move rules: what a drop (or the Use button) does with the selected item, by
// where it came from, where it lands and the page shown.
#include <utility>

#include "game/core/SoundManager.h"
#include "game/player/EquipmentObject.h"
#include "game/player/Player.h"
#include "game/screens/items/UI_BagUI.h"

namespace {
// Both checks a piece passes to be put on: its career, and skill-carrying pieces only in a city.
bool CanPutOn(const EquipmentObject* eo) { return eo && eo->CanUse() && eo->CanExchange(); }
// An empty worn slot passes, so putting a piece on needs no special case when there is nothing to
// take off.
bool CanTakeOff(const EquipmentObject* eo) { return !eo || eo->CanExchange(); }
}  // namespace

// The selection follows the item to where it landed, so a later move starts from there. Callers
// return this result directly, after the slots have changed.
bool UI_BagUI::Done(int tag, int index) {
    m_curSelTag = tag;
    m_curSelIndex = index;
    SoundManager::Play(SoundType::FinishDrag);
    return true;
}

// False means a piece failed a put-on or take-off check and nothing moved. A drop that simply has
// no effect, such as one on its own slot, still returns true but skips Done, so there is no sound
// and the selection stays.
bool UI_BagUI::FinishDrag(int toTag, int toIndex) {
    if (m_curSelTag == 0) return FinishFromBag(m_curSelIndex, toTag, toIndex);
    if (m_curSelTag == 1) return FinishFromWorn(m_curSelIndex, toTag, toIndex);
    return true;
}

bool UI_BagUI::FinishFromBag(int s, int toTag, int toIndex) {
    const int page = m_curPage;
    items::Shelf shelf = CurShelf();
    if (!shelf.Filled(s)) return true;
    if (toTag == 0) {
        if (toIndex == s || toIndex < 0 || toIndex >= items::kSlotNum) return true;
        shelf.Exchange(s, shelf, toIndex);
        return Done(0, toIndex);
    }
    if (toTag != 1) return true;
    auto& worn = Player::m_wearingEquip;
    if (page >= 0 && page <= 2) {
        // A reference to the bag's own pointer, so the swap below changes the bag itself. On these
        // pages the page number is also the worn slot, and toIndex is ignored: a piece from page 2
        // goes to worn slot 2 wherever it is dropped.
        EquipmentObject*& piece = (*items::Bags::OfPlayer().equip[(size_t)page])[(size_t)s];
        if (!CanPutOn(piece) || !CanTakeOff(worn[(size_t)page])) return false;
        std::swap(piece, worn[(size_t)page]);
        return Done(1, page);
    }
    if (page == items::kRingPage) {
        EquipmentObject*& ring = Player::m_bagRings[(size_t)s];
        if (!CanPutOn(ring)) return false;
        if (toIndex == 3 || toIndex == 4) {
            if (!CanTakeOff(worn[(size_t)toIndex])) return false;
            std::swap(ring, worn[(size_t)toIndex]);
            return Done(1, toIndex);
        }
        // Without a ring slot as target, an empty slot 3 is filled first, and nothing has to come
        // off.
        if (!worn[3]) {
            worn[3] = ring;
            ring = nullptr;
            return Done(1, 3);
        }
        // Both rings move along: slot 4's ring comes off into the bag, 3 moves to 4.
        if (!CanTakeOff(worn[4])) return false;
        EquipmentObject* off = worn[4];
        worn[4] = worn[3];
        worn[3] = ring;
        ring = off;
        return Done(1, 3);
    }
    if (page == items::kSkillPage) {
        auto& skills = Player::m_wearingSkill;
        std::string& skill = Player::m_bagSkill[(size_t)s];
        const int n = SixthSkillSlot() ? 6 : 5;
        // A free slot wins over the drop target: with only slot 4 empty, a skill dropped on slot 1
        // still goes to 4 and replaces nothing.
        for (int i = 0; i < n; ++i) {
            if (!skills[(size_t)i].empty()) continue;
            skills[(size_t)i] = skill;
            skill = "";
            return Done(1, i);
        }
        if (toIndex < 0 || toIndex >= n) {
            // All worn: the new skill comes in at the front and the last one leaves.
            std::string out = skills[(size_t)n - 1];
            // Runs from the back so each skill is copied before it is overwritten. With n = 5, A B
            // C D E and a new X become X A B C D, and E goes to the bag slot X left.
            for (int i = n - 1; i > 0; --i) skills[(size_t)i] = skills[(size_t)i - 1];
            skills[0] = skill;
            skill = out;
            return Done(1, 0);
        }
        std::swap(skill, skills[(size_t)toIndex]);
        return Done(1, toIndex);
    }
    return true;  // materials, potions and goods are not worn
}

bool UI_BagUI::FinishFromWorn(int w, int toTag, int toIndex) {
    const int page = m_curPage;
    if (page == items::kSkillPage) {
        if (w < 0 || w >= kWornNum) return true;
        std::string& skill = Player::m_wearingSkill[(size_t)w];
        if (toTag == 1) {
            if (toIndex < 0 || toIndex >= kWornNum) return true;
            std::swap(skill, Player::m_wearingSkill[(size_t)toIndex]);
            return Done(1, toIndex);
        }
        if (toTag != 0) return true;
        // A negative index names no bag slot, so the first empty one is taken; with a full bag the
        // skill stays worn.
        if (toIndex < 0) {
            items::Shelf shelf = CurShelf();
            const int e = shelf.FirstEmpty();
            if (e < 0) return true;
            std::swap(skill, Player::m_bagSkill[(size_t)e]);
            return Done(0, e);
        }
        if (toIndex >= items::kSlotNum) return true;
        std::swap(skill, Player::m_bagSkill[(size_t)toIndex]);
        return Done(0, toIndex);
    }
    if (page < 0 || page > 6 || w < 0 || w >= 5 || toTag != 0) return true;
    EquipmentObject*& piece = Player::m_wearingEquip[(size_t)w];
    if (!piece) return true;
    if (!piece->CanExchange()) return false;
    const int kindPage = items::KindPage(w);
    items::Shelf kind(items::Bags::OfPlayer(), kindPage);
    auto& bag = *items::Bags::OfPlayer().equip[(size_t)kindPage];
    // toIndex counts slots of the shown page, so it means nothing when the piece belongs on
    // another one; the piece then goes to the first empty slot of its own page.
    if (toIndex < 0 || page != kindPage) {
        const int e = kind.FirstEmpty();
        if (e < 0) return true;
        bag[(size_t)e] = piece;
        piece = nullptr;
        if (page != kindPage) m_curSelItem = nullptr;
        return Done(0, e);
    }
    if (toIndex >= items::kSlotNum) return true;
    EquipmentObject*& into = bag[(size_t)toIndex];
    // The swap would put the piece lying here on, so it must pass the same checks as one dragged
    // from the bag. An empty slot needs none.
    if (into && !CanPutOn(into)) return false;
    std::swap(piece, into);
    return Done(0, toIndex);
}
