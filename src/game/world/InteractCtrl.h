#pragma once
// A fixed object the hero can use: a bed, a storage box, a fishing spot, a farm plot, or a
// house or farm for sale. The level author places it in the scene with an "interact"
// component; it registers as an interaction target the HUD picks like an NPC, and a farm
// plot shows its crop models and its marker (normal, ripe, pests).
#include <array>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/resources/Templates.h"
#include "game/world/CommonInteract.h"

class CropCtrl;
class FarmObject;

enum class InteractType { Sleep = 0, Box = 1, Fishing = 2, Farming = 3, Purchase = 4 };
enum class InteractPurchaseType { House = 0, Farm = 1 };

class InteractCtrl : public engine::Behaviour, public CommonInteract {
public:
    ZARN_BEHAVIOUR(InteractCtrl)

    InteractType m_type = InteractType::Sleep;
    // Storage box key (Box), pool id (Fishing), plot id (Farming) or purchase id (Purchase).
    std::string m_id;
    float m_judgeDis = 3;     // how near the hero must stand, world units
    float m_judgeAngle = 50;  // how squarely the hero must face it, degrees
    int m_price = 0;
    engine::Weak<engine::Object> m_purchaseTarget;  // what replaces the sign once bought
    InteractPurchaseType m_purchaseType = InteractPurchaseType::House;
    std::vector<engine::Transform*> m_transformCorp;  // crop spots of a plot, in order
    std::array<engine::Object*, 3> m_farmTag{};       // markers: 0 normal, 1 ripe, 2 pests
    engine::Outline* m_highlighter = nullptr;
    engine::Transform* m_transform = nullptr;
    std::vector<CropCtrl*> m_listCropCtrl;
    std::string m_purchaseTargetName;  // the target's name among the sign's siblings

    // Joins GlobalCtrl::m_listInteractCtrl (once, however often it is enabled), fetches
    // transform and highlighter, shows the plot's crops.
    void Init();
    float GetJudgeDis() const { return m_judgeDis; }
    float GetJudgeAngle() const { return m_judgeAngle; }
    // ×10 in a Plus run.
    int GetPrice() const;
    // The plot's record, or null (only Farming objects have one, once opened).
    FarmObject* GetFarmObject() const;

    void RefreshCropsModel();
    void RefreshFarmTag(int index);
    void ClearCropsModel();

    NPC* GetNPC() override { return nullptr; }
    int GetSpriteIndex() override { return (int)m_type + 1; }
    void ExecuteInteract() override;
    engine::Outline* GetHighlighter() override { return m_highlighter; }

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Buy();
    bool m_fetched = false;
};
