#pragma once
// A small JSON text writer for the dumps that play scripts, tests and bug reports read:
// keys and values are appended in order, commas placed by the writer.
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/resources/Json.h"
#include "game/core/GlobalCtrl.h"

class JsonOut {
public:
    void Key(const std::string& k) {
        Sep();
        s += "\"" + engine::JsonEscape(k) + "\":";
        first = true;  // the value follows without a comma
    }
    void Str(const std::string& v) {
        Sep();
        s += "\"" + engine::JsonEscape(v) + "\"";
    }
    void Int(int64_t v) {
        Sep();
        s += std::to_string(v);
    }
    void Num(double v) {
        Sep();
        s += std::isfinite(v) ? GlobalCtrl::GetFloatStr((float)v) : "null";
    }
    void Bool(bool v) {
        Sep();
        s += v ? "true" : "false";
    }
    void Vec3(const engine::Vector3& v) {
        Open('[');
        Num(v.x);
        Num(v.y);
        Num(v.z);
        Close(']');
    }
    void Open(char c) {
        Sep();
        s += c;
        first = true;
    }
    void Close(char c) {
        s += c;
        first = false;
    }
    std::string s;

private:
    void Sep() {
        if (!first) s += ",";
        first = false;
    }
    bool first = true;
};
