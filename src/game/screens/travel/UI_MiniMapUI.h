#pragma once
// The full-screen minimap: the whole place from the minimap camera, with a name tag over
// every outdoor NPC (green for a random-mission giver, yellow for a client of an accepted
// mission, grey otherwise), the show-names switch, and in cities the way to the teleport
// points. Tags are placed once per refresh from the camera's view of the NPC and the map
// view's own rectangle.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "game/core/UI_Base.h"

class NPC;
class NPCCtrl;

// One name tag: pressing it shows the NPC's card.
class UI_MiniMapNameUI : public engine::Behaviour {
public:
    ZARN_BEHAVIOUR(UI_MiniMapNameUI)
    engine::Text* m_textName = nullptr;
    engine::Image* m_image = nullptr;
    std::shared_ptr<NPC> m_npc;
    void ButtonPress();
};

class UI_MiniMapUI : public UI_Base {
public:
    ZARN_BEHAVIOUR(UI_MiniMapUI)
    // Heights at or below this are indoor rooms under the outdoor map.
    static constexpr float kIndoorHeight = -30;

    engine::Button* m_buttonTransfer = nullptr;
    engine::Text* m_textTransfer = nullptr;
    engine::RectTransform* m_transformContent = nullptr;  // the tags' parent
    engine::RectTransform* m_transformBase = nullptr;     // the map view
    engine::RawImage* m_imageMap = nullptr;
    engine::Object* m_partShowName = nullptr;
    engine::Toggle* m_toggleShowName = nullptr;
    engine::Text* m_textShowName = nullptr;
    engine::Text* m_textTips = nullptr;
    std::vector<UI_MiniMapNameUI*> m_listNameBoxUI;
    std::vector<NPCCtrl*> m_listShowNPCCtrl;
    std::vector<std::string> m_tmpListStr;
    static UI_MiniMapUI* m_UI;

    static void OpenUI();
    // The whole-place map camera draws only while this screen shows its picture.
    void OnEnable() override;
    void OnDisable() override;
    void ToggleShowNameChange(bool isOn);
    void ButtonTransferPress();
    void ButtonClosePress();

    void RefreshNameTags();
    // The HUD's minimap corner: shows the picture of the minimap rig that follows the hero
    // in `corner` (a raw image under it, made on the first call, kept behind its siblings).
    static void ShowFollowCamera(engine::RectTransform* corner);
    // A tag's colour by the NPC's missions: giver over client over neither.
    static engine::Color TagColor(const std::string& npcID, const std::vector<std::string>& clientIDs);
    // Where a world point falls in the map view (its local position from the view's lower
    // left), by the minimap camera; a view of `viewSize` canvas units.
    static engine::Vector2 PlaceOnMap(engine::Vector3 world, engine::Vector2 viewSize);

    void Update() override;
    void OnDestroy() override;
    static engine::Object* Create(engine::Transform* parent);

private:
    void InitUI();
    UI_MiniMapNameUI* MakeTag();
};
