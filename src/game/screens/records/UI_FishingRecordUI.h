#pragma once
// The fishing record (every fish species caught) and the food record (every food eaten):
// a grid of the items' pictures in first-catch or first-meal order, the count against all
// species of that kind, and the selected item's name and rarity.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "game/core/UI_Base.h"
#include "game/screens/records/RecordLayout.h"

class UI_FishingRecordUI;

class UI_FishingRecordBoxUI : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(UI_FishingRecordBoxUI)
    engine::Image* m_image = nullptr;
    UI_FishingRecordUI* m_baseUI = nullptr;
    int m_index = 0;
    void ButtonPress();
};

class UI_FishingRecordUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_FishingRecordUI)
    static constexpr int kBoxesPerRow = 8;
    static constexpr float kBoxSize = 160, kMinHeight = 640;

    static int m_openType;  // 0 the fishing record, 1 the food record
    static UI_FishingRecordUI* m_UI;

    // The record shown: its ids that the content still holds, in record order.
    std::vector<std::string> m_listRecordID;
    records::List m_list;
    engine::RectTransform* m_parentTransform = nullptr;
    std::vector<UI_FishingRecordBoxUI*> m_listBox;
    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textTips = nullptr;
    engine::Text* m_textProgress = nullptr;
    engine::Text* m_textName = nullptr;
    engine::Text* m_textRare = nullptr;
    engine::Image* m_imageSelTag = nullptr;
    int m_curSelIndex = -1;

    static void OpenUI(int openType);
    void ButtonBoxPress(int index);
    void ButtonClosePress();

    // The ids of the record of that kind that the content still holds.
    static std::vector<std::string> ListRecord(int openType);
    static std::string ProgressStr(int openType, int recorded);

    void Start() override { Refresh(); }
    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void Refresh();
    void RefreshSelection();
    UI_FishingRecordBoxUI* MakeBox(int index);
    engine::Vector2 BoxCentre(int index) const;
};
