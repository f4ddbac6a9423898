#pragma once
// One centre tip row: a text that rises, grows in and fades a little over two seconds of
// real time. Rows are pooled and never destroyed by the game.
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

class UI_TipsCenterRowUI : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(UI_TipsCenterRowUI)

    engine::Transform* m_transformMove = nullptr;  // text and background
    engine::Text* m_textTips = nullptr;
    engine::CanvasGroup* m_canvasGroup = nullptr;
    float m_leftTime = 0;

    static engine::Weak<engine::Object> m_canvasTransform;  // the tips canvas
    static std::deque<UI_TipsCenterRowUI*> m_listRowPool;
    static std::vector<UI_TipsCenterRowUI*> m_listShowRow;  // oldest first
    static std::deque<std::string>& m_queueWaiting;         // GlobalCtrl::m_listCenterTipsWaiting
    static float m_interval;

    static constexpr float kShowSeconds = 2;

    // A pooled row, or a new one under the tips canvas, showing `str`. Null when there is
    // no tips canvas.
    static UI_TipsCenterRowUI* GetOne(const std::string& str, float duration);
    // `duration` is not used: every tip stays kShowSeconds.
    void Show(const std::string& str, float duration);
    void Recycle();

    void Update() override;
    void OnDestroy() override;

    static engine::Object* Create(engine::Transform* parent);
};
