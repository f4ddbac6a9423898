#pragma once
// A one-shot effect shown for 1.2 s at a screen point after a crafting or trading action.
// The rig and its effects live far below every place; a raw image on the tips canvas shows
// them. The particles come from the effects' templates ("UIFX/<name>").
#include <array>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/ui/Graphic.h"

enum class UIFXType { Cook = 0, Enhance = 1, Forge = 2, Synthesis = 3, Repair = 4, Exchange = 5 };

class UIFXCtrl : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(UIFXCtrl)
    static const std::array<const char*, 6> m_prefabName;
    static std::array<UIFXCtrl*, 6> m_UIFXCtrl;  // by type, empty until made

    float m_leftTime = 0;

    // Makes (under the rig) or reactivates the effect of `type` and plays it. Null for a
    // type outside the six or without a rig.
    static UIFXCtrl* GenOne(UIFXType type);
    void Play();

    void Update() override;
    void OnDestroy() override;
};

class UIFXDisplayCtrl : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(UIFXDisplayCtrl)
    static UIFXDisplayCtrl* m_instance;
    static engine::Weak<engine::RawImage> m_imageUIFX;  // made and disabled with the tips canvas

    float m_showTime = 0;

    static void Show(UIFXType type, engine::Vector2 pos);

    void Update() override;
    void OnDestroy() override;
    void Hide();
};
