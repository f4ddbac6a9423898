#pragma once
// Everything that can fill a bag slot, a shop line or a list row: the five definition
// kinds (Drug, EnhanceMaterial, Equipment, SpecialItem, Skill) and owned equipment pieces.
#include <string>

class CommonItem {
public:
    virtual ~CommonItem() = default;

    virtual std::string GetID() const = 0;
    virtual std::string GetName() const = 0;                // in the current language
    virtual int GetPrice(float factor) const = 0;           // truncated toward zero
    // GetSprite() comes with the renderer; until then GetSpritePath() names the picture
    // it will load (icon, else the loaded mod's picture, else the kind's default).
    virtual std::string GetSpritePath() const = 0;
    virtual std::string GetRareStr() const = 0;
    virtual std::string GetDescription() const = 0;         // multi-line, current language
    virtual bool CanUse() const = 0;
    virtual bool CanAbandon() const = 0;
    virtual int GetTypeInt() const = 0;
    virtual int GetSortType() const = 0;
};
