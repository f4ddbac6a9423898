#pragma once
// One farm plot the player has opened, saved with the career. Sowing, growth, pests and
// the harvest come with the farming part of the places subsystem.
#include <string>

class FarmObject {
public:
    std::string m_id;  // the plot's interactable id

    // One day of growth; nothing grows until farming lands.
    void UpdateOneDay() {}
};
