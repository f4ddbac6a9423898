#pragma once
// What the talking screens share: the dialogue box with one speaker's side (portrait, name
// plate, typed line, the click hint and its pad hint), the clear layer that lets a click
// anywhere go on as a click on the box does, the keys that do the same, and the typing of
// a line one frame at a time from a screen's step routine.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"
#include "engine/ui/UI.h"
#include "game/core/TypedLine.h"
#include "game/core/UI_Base.h"

namespace talk {

// One speaker's side of the box. The NPC speaks from the left, the hero from the right.
struct Side {
    engine::Object* part = nullptr;
    engine::Image* portrait = nullptr;
    engine::Text* name = nullptr;
    engine::Text* dialog = nullptr;
    engine::Text* tips = nullptr;      // "Click the frame to continue..."
    engine::Object* xbox = nullptr;    // the pad's button hint beside it
};
// The side's box is a button running `press`; `hero` puts the portrait at the right.
Side MakeSide(const std::string& name, engine::Transform* parent, bool hero, const std::function<void()>& press);
// A full-screen clear button under the box running `press`.
void MakeClickLayer(engine::Transform* parent, const std::function<void()>& press);
// Shows `side` with the portrait at `spritePath` (the name's first letter while there is
// no picture) and `name`.
void SetSpeaker(Side& side, const std::string& spritePath, const std::string& name);

// The click hint in the current language.
std::string ClickHint();
// Space or Enter pressed for `screen` (it is current), taken for this frame.
bool TakeAdvanceKey(const UI_Base* screen);

// A line typed into a label: the first frame's typing shows at once, the rest one frame's
// typing per frame from a routine of the owning screen, which keeps running while the
// world is paused. `done` runs once the whole line shows.
class Typing {
public:
    void Play(engine::Behaviour& owner, engine::Text* label, std::string line, std::function<void()> done);
    // Shows the whole line now; the routine ends at its next step, which runs `done`.
    void ShowAll();
    void Stop(engine::Behaviour& owner);
    bool IsPlaying() const { return m_playing; }
    bool IsComplete() const { return m_line.IsComplete(); }
    const TypedLine& Line() const { return m_line; }

private:
    engine::Routine Run();
    void Finish();
    TypedLine m_line;
    engine::Text* m_label = nullptr;
    std::function<void()> m_done;
    engine::RoutineHandle m_routine;
    bool m_playing = false;
};

}  // namespace talk
