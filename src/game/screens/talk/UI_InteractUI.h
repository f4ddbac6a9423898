#pragma once
// The NPC interaction menu: the NPC's portrait and name over a scrolling list of rows,
// first the options every NPC offers, then this NPC's own, then the missions this NPC
// offers today. An option row runs the option's events; a mission row opens the offer.
// The list is filled again every time the menu shows, also when a screen opened from it
// closes.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollRect.h"
#include "game/core/UI_Base.h"

class NPC;
class NPCOption;
class MissionObject;
class UI_InteractUI;

class UI_InteractRowUI : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(UI_InteractRowUI)
    engine::Text* m_textName = nullptr;
    engine::Text* m_textDescription = nullptr;
    engine::Image* m_imageMark = nullptr;  // the row's accent: an option or a mission
    UI_InteractUI* m_baseUI = nullptr;
    int m_row = 0;
    void ButtonPress();
};

class UI_InteractUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_InteractUI)
    static constexpr int kRowHeight = 130, kMinContentHeight = 760;

    static UI_InteractUI* m_UI;
    static std::shared_ptr<NPC> m_npc;

    engine::RectTransform* m_parentTransform = nullptr;  // the scrolling content
    engine::ScrollRect* m_scroll = nullptr;
    std::vector<UI_InteractRowUI*> m_listRow;
    engine::Text* m_textTitle = nullptr;
    engine::Image* m_imageCG = nullptr;
    engine::Text* m_textName = nullptr;
    std::vector<std::shared_ptr<NPCOption>> m_listOption;
    std::vector<std::shared_ptr<MissionObject>> m_listMission;

    static void OpenUI(const std::shared_ptr<NPC>& npc);
    void RowPress(int index);
    void ButtonClosePress();
    void AddOneRow(int index);
    // The content is 130 a row and 2 more, at least 760.
    static int ContentHeight(int rows);
    void SetContentSize(int height, engine::RectTransform* parentTransform);

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void RefreshStatic();
    void RefreshListOption();
    // A failure while the menu fills is shown as a tip, and the menu hides.
    void Refresh();
    bool m_started = false;
};
