#pragma once
// One place marker of the world map: the place's picture (greyed while locked), its name,
// type icon, and the lock, current-place or not-yet-visited marker. It refreshes itself
// every time it becomes active, which is every opening of the map.
#include <string>

#include "engine/ui/Graphic.h"
#include "game/core/UI_Base.h"

class UI_BigMapTagUI : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(UI_BigMapTagUI)
    static constexpr float kAlphaHitThreshold = 0.1f;

    std::string m_placeID;
    engine::Text* m_textName = nullptr;
    engine::Image* m_imageTag = nullptr;   // place type icon
    engine::Image* m_imageLock = nullptr;  // lock or current-place marker
    engine::Image* m_imageNew = nullptr;   // not visited yet
    engine::Image* m_imagePlace = nullptr;
    engine::Image* m_imageSelected = nullptr;  // the ring round the map's selection

    // What the marker shows, for the screen and its tests.
    enum class State { Locked, Current, Visited, New, Unknown };
    State GetState() const;

    void OnEnable() override { Refresh(); }
    void Refresh();
};
