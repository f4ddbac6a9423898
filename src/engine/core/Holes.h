#pragma once
// Lists whose items know their own place (removed by leaving a null hole, so a walk in
// progress is not disturbed): closing the holes keeps the order and tells each item its new
// place.
#include <cstddef>
#include <vector>

namespace engine {

template <typename T, typename Place>
void CloseHoles(std::vector<T*>& list, Place T::*place) {
    size_t w = 0;
    for (T* item : list)
        if (item) {
            item->*place = (Place)w;
            list[w++] = item;
        }
    list.resize(w);
}

}  // namespace engine
