#pragma once
// The navigation list: every NPC of the place; choosing one makes the hero walk there by
// itself, or, for an NPC indoors, to the outer door of the building it is in (the door
// nearest the NPC, closer than 30 units, leads to it).
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/UI_Base.h"

class TransferCtrl;
class UI_NavigateUI;

class UI_NavigateRowUI : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(UI_NavigateRowUI)
    engine::Image* m_imageIcon = nullptr;
    engine::Text* m_textName = nullptr;
    engine::Text* m_textCareer = nullptr;
    engine::Text* m_textLevel = nullptr;
    engine::Text* m_textDescription = nullptr;
    engine::Text* m_textIndoor = nullptr;
    engine::Text* m_textGo = nullptr;
    UI_NavigateUI* m_baseUI = nullptr;
    int m_index = 0;
    void ButtonPress();
};

class UI_NavigateUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_NavigateUI)
    static constexpr float kRowHeight = 150, kMinContentHeight = 760;
    // A door leads to an indoor NPC when it lies strictly closer than this.
    static constexpr float kDoorReach = 30;

    engine::RectTransform* m_parentTransform = nullptr;
    engine::ScrollRect* m_scroll = nullptr;
    std::vector<UI_NavigateRowUI*> m_listRow;
    static UI_NavigateUI* m_UI;

    static void OpenUI();
    void RowPress(int index);
    void ButtonClosePress();

    static float ContentHeight(int rows);
    // The door whose pair an indoor NPC at `npcPos` is reached through; null when no door
    // of the scene lies within kDoorReach.
    static TransferCtrl* DoorFor(engine::Vector3 npcPos);
    // Starts the hero's walk to `destination`.
    static void AutoWalk(engine::Vector3 destination);

    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void InitUI();
    UI_NavigateRowUI* MakeRow();
};
