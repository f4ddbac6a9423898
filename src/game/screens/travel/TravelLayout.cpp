/*
 * Builds portraits and fills them with a picture or a lettered plate. SetPortrait finds the letter
 * by the child name that MakePortrait gives it, so both must use the same name.
 */
#include "game/screens/travel/TravelLayout.h"

#include "engine/core/Utf8.h"
#include "engine/resources/Resources.h"
#include "game/screens/menus/MenuLayout.h"

namespace travel {

using namespace engine;

Image* MakePortrait(Transform* parent, Vector2 pos, float size) {
    Image* img = ui::CreateImage("ImageIcon", parent, pos, {size, size});
    img->raycastTarget = false;
    menus::MakeText("TextInitial", &img->transform(), "", (int)(size * 0.5f), {0, 0}, {size, size},
                    TextAnchor::MiddleCenter, menus::kGold);
    return img;
}

void SetPortrait(Image* portrait, const std::string& spritePath, const std::string& name) {
    Transform* t = portrait->transform().Find("TextInitial");
    Text* initial = t ? t->object()->GetComponent<Text>() : nullptr;
    // An empty path and a path with no .png behind it both lead to the plate.
    const bool has = !spritePath.empty() && Resources::Resolve(spritePath, {".png"}).has_value();
    if (has) {
        portrait->SetSprite(spritePath);
        portrait->color = Color::White();
    } else {
        portrait->sprite = nullptr;
        portrait->color = Color(0.26f, 0.22f, 0.34f, 1);
    }
    if (!initial) return;
    initial->object()->SetActive(!has);
    // Decoded first, so a character of several bytes stays whole; an empty name gives an empty
    // letter.
    std::u32string cps = DecodeUtf8(name);
    std::string first;
    if (!cps.empty()) AppendUtf8(first, cps[0]);
    initial->SetText(first);
}

}  // namespace travel
