#pragma once
// A full-screen black overlay that fades in and out on real time and can type a text over
// the black; the story's black-screen event plays it and waits for it.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/ui/Graphic.h"

class UI_ScreenBlackUI : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(UI_ScreenBlackUI)

    engine::Image* m_imageBlack = nullptr;
    engine::Text* m_text = nullptr;

    // The request being played.
    static int m_openMode;  // 0 fade in, 1 fade out, 2 fade in, hold, fade out
    static float m_changeDuration;
    static float m_blackDuration;
    static bool m_isShowText;
    static int m_showTextMode;  // 0 the whole text at once, otherwise typed
    static std::string m_showText;
    static bool m_unstop;  // the story event goes on at once instead of waiting
    static UI_ScreenBlackUI* m_screenBlackUI;
    static std::string m_curShowText;  // what the typing step has shown so far

    static void OpenUI(int openMode, float changeDuration, float blackDuration, bool isShowText, int showTextMode,
                       const std::string& showText, bool unstop);

    // The typing step's next piece of `text` from byte `at`: one code point, or a whole
    // colour span when "<c" starts there (to the end of the text when it is never closed).
    static size_t NextTypingPiece(const std::string& text, size_t at);

    void Play();
    void OnDestroy() override;

    static engine::Object* Create(engine::Transform* parent);

private:
    float AlphaStep() const;
    void SetAlpha(float alpha);
    void ShowText();
    engine::Routine FadeIn();
    engine::Routine FadeOut();
    engine::Routine FadeInOut();
    engine::Routine Typing(unsigned generation);
    unsigned m_typingGeneration = 0;  // a fade-out stops the typing that ran before it
};
