#pragma once
// The title list: every title of the hero's career (and of every career) in table order,
// with how it is earned, what it gives, and whether the hero holds it.
#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"
#include "game/core/UI_Base.h"
#include "game/screens/records/RecordLayout.h"

class GameTitle;

class UI_TitleRowUI : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(UI_TitleRowUI)
    engine::Text* m_textName = nullptr;
    engine::Text* m_textCondition = nullptr;
    engine::Text* m_textDescription = nullptr;
    engine::Text* m_textState = nullptr;
};

class UI_TitleUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_TitleUI)
    static constexpr float kRowHeight = 170, kMinHeight = 760;

    records::List m_list;
    engine::RectTransform* m_parentTransform = nullptr;
    engine::Text* m_textTitle = nullptr;
    std::vector<std::shared_ptr<GameTitle>> m_listTitle;
    std::vector<UI_TitleRowUI*> m_listRow;
    static UI_TitleUI* m_UI;

    static void OpenUI();
    void ButtonClosePress();

    // The titles of career None and of the hero's career, in table order.
    static std::vector<std::shared_ptr<GameTitle>> ListTitles();
    static float ContentHeight(int rows);

    void Start() override { Refresh(); }
    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void Refresh();
    void RefreshStatic();
    void RefreshList();
    UI_TitleRowUI* MakeRow(int index);
};
