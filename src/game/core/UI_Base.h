#pragma once
// The interface every screen implements, so the screen stack in GlobalCtrl can push,
// sort and close it. A screen is an object from a "UIPrefab/..." template whose root holds
// the screen's behaviour (derived from UI_Base), its canvas and usually a canvas group.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/resources/Templates.h"

class UI_Base : public engine::Behaviour {
public:
    // Slot order of the interface.
    virtual bool IsRootUI() const { return false; }
    virtual void SetParent(engine::Object* parentUI) { m_parentUI.Reset(parentUI); }
    virtual engine::Object* GetParent() const { return m_parentUI.Get(); }
    virtual bool IsDontDestroy() const { return true; }
    virtual int GetSortOrder() const { return m_sortOrder; }
    // Sets the sorting order of the screen's own canvas (when it has one) and stores it.
    virtual void SetSortOrder(int order);
    // Called as the stack closes the screen, whoever closes it (its own button or HideAllUI).
    virtual void OnClose() {}

    // The stack closes this screen, by its own close control or any other way (a close
    // of everything when the hero falls or a room member leaves): a screen that holds
    // items out of the bags gives them back here.
    virtual void OnCloseUI() {}

    // Whether this screen is the top of the stack: screens run their per-frame handling
    // (and answer Escape) only then.
    bool IsCurrentUI() const;

    // The screen behaviour on an object (null for none).
    static UI_Base* Of(const engine::Object* obj);

    // The opener convention: shows the one instance through the stack when it exists, else
    // makes it from "UIPrefab/" + name, pushes it, keeps it across scene loads and stores
    // it. Null (with a log line) when the template is missing or has no T on its root.
    template <class T>
    static T* Open(T*& instance, const std::string& name, bool hideParent);

    const char* ClassName() const override { return "UI_Base"; }

protected:
    engine::Weak<engine::Object> m_parentUI;
    int m_sortOrder = 0;
};

// Root screens (the HUD and the start screen): the bottom of the stack. They become current
// directly, are never pushed nor closed, and have no parent.
class UI_RootBase : public UI_Base {
public:
    bool IsRootUI() const override { return true; }
    void SetParent(engine::Object*) override {}
    engine::Object* GetParent() const override { return nullptr; }
    bool IsDontDestroy() const override { return false; }
    void SetSortOrder(int) override {}
};

#include "game/core/GlobalCtrl.h"

template <class T>
T* UI_Base::Open(T*& instance, const std::string& name, bool hideParent) {
    if (instance) {
        GlobalCtrl::ShowUI(instance->object(), hideParent);
        return instance;
    }
    engine::Object* obj = GlobalCtrl::InstantiateUI("UIPrefab/" + name, hideParent);
    if (!obj) return nullptr;
    engine::Object::DontDestroyOnLoad(obj);
    instance = obj->GetComponent<T>();
    return instance;
}
