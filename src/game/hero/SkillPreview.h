#pragma once
// The range preview of a skill button: while the player holds one of the HUD's six skill
// buttons (or its game-pad button) the worn skill's range lies on the ground around the
// hero and follows him; releasing the button or the pointer leaving it ends it. One
// preview at a time. The HUD puts one on each skill button (Attach).
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/resources/Templates.h"
#include "engine/ui/EventSystem.h"

class SkillRangeCtrl;

class SkillPreview : public engine::Behaviour,
                     public engine::PointerDownHandler,
                     public engine::PointerUpHandler,
                     public engine::PointerExitHandler {
public:
    ZARN_BEHAVIOUR(SkillPreview)

    int m_index = 0;  // the worn skill slot 0-5 of this button

    static std::string m_skillID;
    static float m_valueA, m_valueB, m_valueC;  // table values at the skill's level
    // The held preview's decal; null while none is held (the HUD's other buttons wait for it).
    static SkillRangeCtrl* m_skillRangeCtrl;

    // The game-pad button of each slot (joystick key codes).
    static constexpr int kPadKey[6] = {331, 333, 332, 330, 334, 335};

    // Puts a preview for slot `index` on a skill button.
    static SkillPreview* Attach(engine::Object* button, int index);

    // Starts this slot's preview, ending any held one; nothing while the slot's cover shows.
    void Down();
    // Ends any preview.
    static void Up();
    // Moves the held decal with the hero: the local hero's update calls it each frame.
    static void UpdateSkillPreview();

    // Reads this slot's pad button while the pad is on (only while the button is shown, so
    // a press the HUD spends elsewhere, A in a city, starts no preview).
    void Update() override;
    void OnPointerDown(engine::PointerEventData&) override { Down(); }
    void OnPointerUp(engine::PointerEventData&) override { Up(); }
    void OnPointerExit(engine::PointerEventData&) override { Up(); }
};
