#pragma once
// The live-effect interface: area effects and skill objects of a place end through it.
class CommonEffect {
public:
    virtual ~CommonEffect() = default;
    virtual void Recycle() = 0;
};
