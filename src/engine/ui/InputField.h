#pragma once
// A one-line text entry. Pressing it starts editing (the system's text input is on while
// it edits): typed UTF-8 text goes in at the caret, Backspace and Delete remove one code
// point, arrows, Home and End move the caret, Enter ends editing. The character limit
// counts code points. The placeholder shows while the text is empty.
#include <string>

#include "engine/ui/Widgets.h"

namespace engine {

class InputField : public Selectable, public PointerClickHandler {
public:
    ZARN_BEHAVIOUR(InputField)
    enum class ContentType { Standard, IntegerNumber };

    Text* textComponent = nullptr;
    Graphic* placeholder = nullptr;
    ContentType contentType = ContentType::Standard;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;

    int characterLimit() const { return m_limit; }
    void SetCharacterLimit(int codePoints);  // 0: no limit; the text is cut to it

    const std::string& text() const { return m_text; }
    void SetText(const std::string& t);  // notifies onValueChanged when it changes
    void SetTextWithoutNotify(const std::string& t);

    bool isFocused() const { return m_editing; }
    int caretPosition() const { return m_caret; }  // in code points
    void SetCaretPosition(int codePoints);
    void ActivateInputField();
    void DeactivateInputField();

    // Applies one editing action as if typed.
    void ApplyEdit(const TextEdit& e);

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData&) override {}
    void OnSelect() override { ActivateInputField(); }
    void OnDeselect() override { DeactivateInputField(); }

private:
    std::string Filter(const std::string& typed) const;
    void Changed(bool notify);
    void RefreshDisplay();
    void PlaceCaret(Vector2 screen);
    std::string m_text;
    int m_limit = 0;
    int m_caret = 0;
    bool m_editing = false;
    float m_blink = 0;
    Object* m_caretObject = nullptr;
};

}  // namespace engine
