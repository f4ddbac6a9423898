/*
 * Turns a pointer held on a slot into a drag and then a drop. Step runs the gesture frame by
 * frame: it counts the pointers that are down, casts for a slot, times the hold, asks the screen
 * for the icon through BeginDrag, and at release gives Drop whatever Resolve finds. Init has to
 * come first, since it supplies the object to cast against and the panels.
 */
#include "game/screens/items/SlotDrag.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/screens/items/UI_BagBoxUI.h"

using engine::Input;
using engine::Vector2;

namespace {
const bool kRegistered = [] {
    engine::Templates::RegisterBehaviour("UI_BagBoxUI", [] { return std::make_unique<UI_BagBoxUI>(); });
    engine::Templates::RegisterBehaviour("UI_SlotButton", [] { return std::make_unique<UI_SlotButton>(); });
    return true;
}();
}  // namespace

void UI_SlotButton::OnPointerClick(engine::PointerEventData& e) {
    UI_MyButton::OnPointerClick(e);
    if (e.button == engine::MouseButton::Left && e.clickCount == 2 && IsInteractable()) onDoubleClick.Invoke();
}

void SlotDrag::Init(engine::Object* raycaster, engine::Image* dragImage, std::vector<DropPanel> panels) {
    m_raycaster.Reset(raycaster);
    m_imageDrag.Reset(dragImage);
    m_panels = std::move(panels);
    m_listCastResult.reserve(32);
}

void SlotDrag::Reset() {
    if (engine::Image* img = m_imageDrag.Get()) img->object()->SetActive(false);
    m_isDragging = m_isStartDrag = false;
    m_dragCount = 0;
}

void SlotDrag::Cast(Vector2 screen) {
    m_listCastResult.clear();
    engine::EventSystem::Raycast(m_raycaster.Get(), screen, m_listCastResult);
}

std::optional<SlotTarget> SlotDrag::Resolve(const std::vector<engine::RaycastResult>& hits, int fromTag,
                                            const std::vector<DropPanel>& panels) {
    for (const engine::RaycastResult& hit : hits) {
        engine::Object* o = hit.object;
        // A hit without an object is passed over, and the walk goes on to what lies beneath it.
        if (!o) continue;
        if (o->CompareTag(UI_BagBoxUI::kTag)) {
            if (auto* box = o->GetComponent<UI_BagBoxUI>()) return SlotTarget{box->m_tag, box->m_index};
            continue;
        }
        // A panel that returns nothing still ends the walk, so slots or panels beneath it are not
        // considered.
        for (const DropPanel& p : panels)
            if (o->name() == p.name) return p.target(fromTag);
    }
    return std::nullopt;
}

void SlotDrag::Step(Screen& screen, Pointer pointer) {
    // Touches lifted this frame are no longer down.
    const engine::Touch* first = nullptr;
    int count = 0;
    if (pointer == Pointer::Touch) {
        for (const engine::Touch& t : Input::touches()) {
            if (t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled) continue;
            if (!first) first = &t;
            ++count;
        }
    } else {
        count = Input::GetMouseButton(engine::MouseButton::Left) ? 1 : 0;
    }
    auto pointerAt = [first] { return first ? first->position : Input::mousePosition(); };
    engine::Image* img = m_imageDrag.Get();
    // Leaving here freezes the gesture: the timer, the flags and the icon keep their state until
    // input is allowed again.
    if (!screen.InputAllowed()) return;
    // A hold starts on a filled slot only; a press anywhere else starts nothing.
    if (!m_isStartDrag && !m_isDragging && count == 1) {
        Cast(pointerAt());
        for (const engine::RaycastResult& hit : m_listCastResult) {
            if (!hit.object || !hit.object->CompareTag(UI_BagBoxUI::kTag)) continue;
            auto* box = hit.object->GetComponent<UI_BagBoxUI>();
            if (!box) continue;
            // A refused slot ends this frame's step, so nothing beneath it is tried. If the
            // pointer stays down, the next frame asks again.
            if (!screen.StartHold(box->m_tag, box->m_index)) return;
            m_fromTag = box->m_tag;
            m_fromIndex = box->m_index;
            m_isStartDrag = true;
            m_dragCount = kHoldSeconds;
            break;
        }
    }
    if (m_isStartDrag) {
        // The count is tested before it is reduced. With frames of 0.1 s it goes from 0.2 to 0.1
        // and then to 0, and the third step begins the drag.
        if (m_dragCount <= 0) {
            m_isDragging = true;
            m_isStartDrag = false;
            std::string icon = screen.BeginDrag(m_fromTag, m_fromIndex);
            if (img) {
                img->object()->SetActive(true);
                img->SetSprite(icon);
                if (count >= 1) img->transform().SetPosition({pointerAt().x, pointerAt().y, 0});
            }
        } else {
            m_dragCount -= engine::Time::unscaledDeltaTime;
        }
    }
    // A second finger ends the gesture just as lifting the first does, and a running drag is
    // dropped there.
    if (count != 1) {
        m_isStartDrag = false;
        if (img) img->object()->SetActive(false);
        if (m_isDragging) {
            m_isDragging = false;
            // With no touch left, pointerAt would give the mouse position, so the cast uses the
            // place where the icon last stood.
            Cast(img ? Vector2{img->transform().position().x, img->transform().position().y} : pointerAt());
            screen.Drop(Resolve(m_listCastResult, m_fromTag, m_panels));
        }
    }
    if (m_isDragging && img) {
        Vector2 at = pointerAt();
        img->transform().SetPosition({at.x, at.y, 0});
    }
}
