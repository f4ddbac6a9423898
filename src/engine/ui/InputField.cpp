/*
 * Keeps one line of text and a caret counted in code points, and turns queued edits into changes
 * to both. While editing is on, Update feeds each edit to ApplyEdit, which decodes the text,
 * changes it at the caret and encodes it again. Own state is the source and textComponent a copy:
 * RefreshDisplay pushes the text, placeholder and blinking caret out after changes and on each
 * LateUpdate. Editing follows the event system's selection, and losing the selection ends it.
 */
#include "engine/ui/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/TextLayout.h"

namespace engine {
namespace {
std::string Encode(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) AppendUtf8(out, c);
    return out;
}
}  // namespace

void InputField::Awake() {
    Selectable::Awake();
    if (textComponent) textComponent->richText = false;
}

// A negative limit counts as 0. Going through SetText cuts the present text at once and notifies
// if that shortened it.
void InputField::SetCharacterLimit(int n) {
    m_limit = std::max(0, n);
    SetText(m_text);
}

std::string InputField::Filter(const std::string& typed) const {
    std::u32string in = DecodeUtf8(typed), out;
    for (char32_t c : in) {
        if (c < 0x20 || c == 0x7f || c == 0xFFFD) continue;  // controls, line breaks, broken bytes
        if (contentType == ContentType::IntegerNumber && !(c >= '0' && c <= '9') && c != '-') continue;
        out.push_back(c);
    }
    return Encode(out);
}

// Compares after filtering and cutting, so a text that differs only in dropped characters raises
// no event.
void InputField::SetText(const std::string& t) {
    std::string old = m_text;
    SetTextWithoutNotify(t);
    if (m_text != old) onValueChanged.Invoke(m_text);
}

void InputField::SetTextWithoutNotify(const std::string& t) {
    std::u32string cps = DecodeUtf8(Filter(t));
    // Cuts by code points, so a multi-byte character is not split. With limit 3, "abcde" becomes
    // "abc" and a caret at 5 is then clamped to 3.
    if (m_limit > 0 && (int)cps.size() > m_limit) cps.resize(m_limit);
    m_text = Encode(cps);
    m_caret = std::clamp(m_caret, 0, (int)cps.size());
    RefreshDisplay();
}

void InputField::SetCaretPosition(int n) {
    m_caret = std::clamp(n, 0, (int)DecodeUtf8(m_text).size());
    m_blink = 0;
}

void InputField::ActivateInputField() {
    if (m_editing || !IsInteractable()) return;
    // Set before the selection changes: if selecting this object calls OnSelect, the nested
    // activation returns at once. DeactivateInputField clears the flag first for the same reason,
    // so onEndEdit fires once.
    m_editing = true;
    m_caret = (int)DecodeUtf8(m_text).size();
    m_blink = 0;
    Input::StartTextInput();
    if (EventSystem::selected() != object()) EventSystem::SetSelected(object());
}

void InputField::DeactivateInputField() {
    if (!m_editing) return;
    m_editing = false;
    Input::StopTextInput();
    if (m_caretObject) m_caretObject->SetActive(false);
    if (EventSystem::selected() == object()) EventSystem::SetSelected(nullptr);
    onEndEdit.Invoke(m_text);
}

void InputField::ApplyEdit(const TextEdit& e) {
    std::u32string cps = DecodeUtf8(m_text);
    int n = (int)cps.size();
    m_caret = std::clamp(m_caret, 0, n);
    bool changed = false;
    switch (e.kind) {
        case TextEdit::Kind::Insert: {
            std::u32string add = DecodeUtf8(Filter(e.text));
            // Only the typed part is cut, not the text after the caret: with limit 5 and 3
            // present, an insert of 4 keeps its first 2.
            if (m_limit > 0) add.resize(std::min<size_t>(add.size(), (size_t)std::max(0, m_limit - n)));
            if (add.empty()) break;
            cps.insert(m_caret, add);
            m_caret += (int)add.size();
            changed = true;
            break;
        }
        case TextEdit::Kind::Backspace:
            if (m_caret > 0) {
                cps.erase(m_caret - 1, 1);
                --m_caret;
                changed = true;
            }
            break;
        case TextEdit::Kind::Delete:
            if (m_caret < n) {
                cps.erase(m_caret, 1);
                changed = true;
            }
            break;
        case TextEdit::Kind::Left: m_caret = std::max(0, m_caret - 1); break;
        case TextEdit::Kind::Right: m_caret = std::min(n, m_caret + 1); break;
        case TextEdit::Kind::Home: m_caret = 0; break;
        case TextEdit::Kind::End: m_caret = n; break;
        // Returns at once, because the handlers of onEndEdit may already have changed the text or
        // the caret.
        case TextEdit::Kind::Submit: DeactivateInputField(); return;
    }
    // Restarting the blink keeps the caret visible while the user types or moves it.
    m_blink = 0;
    if (changed) {
        m_text = Encode(cps);
        RefreshDisplay();
        // Raised last, when text, caret and display agree, so a handler may call SetText itself.
        onValueChanged.Invoke(m_text);
    }
}

void InputField::Update() {
    if (!m_editing) return;
    if (EventSystem::selected() != object()) {
        DeactivateInputField();
        return;
    }
    for (const TextEdit& e : Input::textEdits()) {
        // A Submit, or a handler that deactivates the field, ends editing midway; the remaining
        // edits are dropped.
        if (!m_editing) break;
        ApplyEdit(e);
    }
    m_blink += Time::unscaledDeltaTime;
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    RefreshDisplay();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::OnPointerDown(PointerEventData& e) {
    if (e.button != MouseButton::Left || !IsInteractable()) return;
    Selectable::OnPointerDown(e);
    ActivateInputField();
    // Must follow the activation, which puts the caret at the end of the text.
    PlaceCaret(e.position);
}

void InputField::PlaceCaret(Vector2 screen) {
    if (!textComponent || !textComponent->rectTransform() || m_text.empty()) return;
    RectTransform* rt = textComponent->rectTransform();
    Vector2 l;
    if (!rt->ScreenToLocal(screen, l)) return;
    Rect r = rt->rect();
    // With a rectangle from y -10 to 10 and x from -50, the local point (-30, 4) becomes (20, 6).
    Vector2 p{l.x - r.x, (r.y + r.height) - l.y};  // from the top-left, y down
    const TextLayoutResult& lay = textComponent->Layout();
    if (lay.caretPositions.empty()) return;
    size_t best = 0;
    float bestD = INFINITY;
    for (size_t i = 0; i < lay.caretPositions.size(); ++i) {
        Vector2 c = lay.caretPositions[i];
        float dy = p.y - (c.y + lay.lineHeight * 0.5f), dx = p.x - c.x;
        // The factor 4 makes a vertical distance weigh twice as much as an equal horizontal one.
        float d = dy * dy * 4 + dx * dx;  // the line counts first
        if (d < bestD) {
            bestD = d;
            best = i;
        }
    }
    SetCaretPosition((int)best);
}

void InputField::RefreshDisplay() {
    if (textComponent) {
        textComponent->richText = false;
        if (textComponent->text() != m_text) textComponent->SetText(m_text);
    }
    if (placeholder) placeholder->SetEnabled(m_text.empty());
    if (!textComponent || !textComponent->rectTransform()) return;
    // Shown for the first half of each second: at 1.3 the remainder 0.3 shows it, at 1.7 it is
    // hidden.
    bool show = m_editing && std::fmod(m_blink, 1.0f) < 0.5f;
    if (!show) {
        if (m_caretObject && m_caretObject->activeSelf()) m_caretObject->SetActive(false);
        return;
    }
    if (!m_caretObject) {
        m_caretObject = Object::Create("Caret", &textComponent->transform());
        auto* rt = m_caretObject->AddComponent<RectTransform>();
        // Anchor and pivot both sit at the top-left, so a layout position serves as the anchored
        // position once its y is negated.
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetPivot({0, 1});
        auto* img = m_caretObject->AddComponent<Image>();
        img->raycastTarget = false;
        img->color = textComponent->color;
    }
    m_caretObject->SetActive(true);
    const TextLayoutResult& lay = textComponent->Layout();
    Vector2 pos;
    float h = (float)textComponent->fontSize;
    if (!lay.caretPositions.empty()) {
        pos = lay.caretPositions[std::clamp<size_t>(m_caret, 0, lay.caretPositions.size() - 1)];
        if (lay.lineHeight > 0) h = lay.lineHeight;
    } else {
        // An empty text: where the alignment puts the first character.
        Rect r = textComponent->rectTransform()->rect();
        // Alignment 4 gives column 1 and row 1: in a 200 by 40 rectangle with h 20 the caret lands
        // at (100, 10).
        int col = (int)textComponent->alignment % 3, row = (int)textComponent->alignment / 3;
        pos = {r.width * 0.5f * col, (r.height - h) * 0.5f * row};
    }
    auto* rt = RectTransform::Of(m_caretObject);
    rt->SetSizeDelta({2, h});
    rt->SetAnchoredPosition({pos.x, -pos.y});
}

}  // namespace engine
