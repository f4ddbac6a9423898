#pragma once
// The monster record: a grid of every monster the hero has killed, in first-kill order, on
// two pages (monsters, the demon army), each box with the monster's picture, level and
// kills; a box opens that monster's attribute card.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "game/core/UI_Base.h"
#include "game/screens/records/RecordLayout.h"

class UI_MonsterRecordUI;

class UI_MonsterRecordBoxUI : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(UI_MonsterRecordBoxUI)
    engine::Image* m_image = nullptr;
    engine::Image* m_imageFrame = nullptr;  // the boss frame
    engine::Text* m_textLevel = nullptr;
    engine::Text* m_textNum = nullptr;
    UI_MonsterRecordUI* m_baseUI = nullptr;
    int m_index = 0;
    void ButtonPress();
};

class UI_MonsterRecordUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_MonsterRecordUI)
    static constexpr int kBoxesPerRow = 11;
    static constexpr float kBoxRowHeight = 170, kMinHeight = 780;

    records::List m_list;
    engine::RectTransform* m_parentTransform = nullptr;
    std::vector<UI_MonsterRecordBoxUI*> m_listRow;
    engine::Text* m_textTitle = nullptr;
    engine::Text* m_textPage[2] = {};
    engine::Image* m_imagePage[2] = {};
    engine::Text* m_textTips = nullptr;
    engine::Text* m_textProgress = nullptr;
    int m_curPage = -1;
    std::vector<std::string> m_listMonsterID;  // the page shown, ids the content holds
    static UI_MonsterRecordUI* m_UI;

    static void OpenUI();
    // 0 monsters, 1 the demon army; the page shown already is ignored.
    void ButtonPagePress(int index);
    void ButtonBoxPress(int index);
    void ButtonClosePress();

    static float ContentHeight(int boxes);
    // The page's monster ids that the content and the kill counts still hold.
    static std::vector<std::string> ListPage(int page);
    // Recorded + "/" + the monsters of the page's kind in the content.
    static std::string ProgressStr(int page, int recorded);

    void Start() override { Refresh(); }
    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void Refresh();
    UI_MonsterRecordBoxUI* MakeBox(int index);
};
