#include "game/hero/MoveControl.h"

bool MoveControl::m_isDown = false;
bool MoveControl::m_isMoving = false;
MoveControl* MoveControl::m_instance = nullptr;

void MoveControl::MouseDown() {
    if (m_instance) m_instance->transform().SetSiblingIndex(4);
}

void MoveControl::MouseUp() {
    if (m_instance) m_instance->transform().SetSiblingIndex(1);
}
