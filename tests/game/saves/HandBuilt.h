/*
 * Builds the bytes of a whole save in memory and returns them with the offset where the player
 * section ends. Write puts out the version, preview header, numbered player rows, NPC states,
 * mission offers and triggers through one BinaryWriter, so the order of its calls is the file
 * layout. Options picks the version, which opens or closes the gated fields, and swaps in a few
 * values that tests vary. Piece, Strings and Floats append to the same writer and must be called
 * exactly where their fields belong.
 */
#pragma once
// A career file written field by field from the format tables, independently of the
// game's writers, for any version: each version gate leaves out the rows it adds. The
// model it describes is small and fixed (a Mage, one worn weapon, one item per kind, one
// box, one NPC and one trigger record), so tests can check every value after loading.
#include <string>
#include <vector>

#include "engine/core/Binary.h"

namespace handbuilt {

// The default version passes all the gates below and is the lowest that does, since the last one
// asks for more than 202402199. Setting an older version is enough to get an older layout.
struct Options {
    int version = 202402200;
    int reserved = 0;          // rows 16 and 18
    bool duplicateDrop = false;  // row 61 names one id twice
    std::string drugID = "DR1001";
    std::string placeID = "GP1002";
    std::string npcID = "NPC1001";
    // Written only from version 202207200 on, together with modName; an older version leaves both
    // out whatever they hold.
    int modState = 0;
    std::string modName;
    bool withTrailingByte = false;
};

struct File {
    std::string bytes;
    // Counted from the start of bytes, so it includes the version and the preview header, not just
    // the player rows.
    size_t playerEnd = 0;  // where the player section ends
};

// The count goes first, so an empty list still takes up its place as a single zero.
inline void Strings(engine::BinaryWriter& w, const std::vector<std::string>& list) {
    w.WriteInt32((int32_t)list.size());
    for (const auto& s : list) w.WriteString(s);
}

// No count is written. The number of values passed must equal the number of fixed float fields at
// that point, or all that follows shifts.
inline void Floats(engine::BinaryWriter& w, std::initializer_list<float> list) {
    for (float f : list) w.WriteFloat(f);
}

// The piece record: 35 fields, two of them gated.
inline void Piece(engine::BinaryWriter& w, int version, const std::string& id) {
    // With both gates closed a piece has 33 fields. A version such as 202207200 opens only the
    // first gate and gives 34.
    w.WriteString(id);
    w.WriteInt32(2);        // element: Fire
    w.WriteFloat(120);      // wear
    w.WriteInt32(3);        // enhancements
    Floats(w, {55, 1, 0, 0, 30, 0, 0});                  // attack .. MP regeneration
    Floats(w, {1, 2, 3, 4, 5});                          // mastery
    Floats(w, {0, 0, 0, 0, 0});                          // immunity
    Floats(w, {0, 0, 0, 2, 0.5f, 0, 0, 6, 0});           // life steal .. dodge
    w.WriteInt32(2);        // charm: Enhance
    if (version > 202206189) w.WriteFloat(8);            // summon HP
    w.WriteBool(true);
    w.WriteBool(false);
    if (version > 202208049) w.WriteInt32(10);           // extra enhancement limit
}

// Gates mix > and >=, so the boundary matters when choosing a test version: 202210289 leaves out
// the Plus flag, while 202207200 itself already has the mod fields.
inline File Write(const Options& o) {
    const int v = o.version;
    engine::BinaryWriter w;
    w.WriteInt32(v);
    // Preview header.
    w.WriteString("旧档");
    w.WriteInt32(12);
    w.WriteInt32(3);  // Hard
    w.WriteInt32(2);  // career level C
    w.WriteInt32(0);
    if (v >= 202207200) {
        w.WriteInt32(o.modState);
        w.WriteString(o.modName);
    }
    if (v > 202210289) w.WriteBool(true);  // Plus

    // Player section.
    w.WriteString("旧档");                 // 1
    w.WriteInt32(1);                       // 2 female
    w.WriteInt32(3);                       // 3 Hard
    Floats(w, {1.5f, 1.25f, 1.75f, 2.5f});  // 4-7
    w.WriteInt32(30);                      // 8 Mage
    w.WriteInt32(1);                       // 9 Elf
    w.WriteInt32(0);                       // 10
    w.WriteInt32(12);                      // 11
    w.WriteDouble(3600.5);                 // 12
    w.WriteInt32(7);                       // 13 lives
    w.WriteInt32(1);                       // 14 one diary entry
    w.WriteInt32(3);
    w.WriteString("600年1月4日");
    w.WriteString("日记");
    w.WriteBool(false);                    // 15
    // Rows 16 and 18 share the one option, so a nonzero value shows up in both.
    w.WriteInt32(o.reserved);              // 16
    w.WriteInt32(4321);                    // 17 money
    w.WriteInt32(o.reserved);              // 18
    w.WriteInt32(12);                      // 19 magic stones
    w.WriteBool(true);                     // 20 weapon worn, the other four slots empty
    Piece(w, v, "EQ1018");
    // A slot starts with a presence flag and only a true one is followed by a piece, so four false
    // flags are four complete empty slots.
    for (int i = 0; i < 4; ++i) w.WriteBool(false);
    for (const char* s : {"SK1001", "", "", "", ""}) w.WriteString(s);  // 21
    // Row 21 always holds five skills; the sixth has a row of its own because older versions end
    // at five.
    if (v > 202206199) w.WriteString("SK1002");                          // 22
    // Four equipment bags of 25 slots, all empty, so the flags stand alone.
    for (int i = 0; i < 100; ++i) w.WriteBool(false);                     // 23-26
    // The single item sits at index 0 here, then at 1, 2 and 3 in the following bags, so a bag
    // read one slot off or in the wrong order is noticed.
    for (int i = 0; i < 25; ++i) w.WriteString(i == 0 ? "EM1001" : "");  // 27
    for (int i = 0; i < 25; ++i) w.WriteString(i == 1 ? o.drugID : "");  // 28
    for (int i = 0; i < 25; ++i) {                                        // 29
        w.WriteBool(i == 2);
        if (i == 2) {
            w.WriteString("SI1054");
            // A stack of 40 is stored as -960 from version 202206192 on, and as plain 40 before
            // it. Both must load as 40.
            w.WriteInt32(v >= 202206192 ? 40 - 1000 : 40);  // offset form from 202206192
        }
    }
    for (int i = 0; i < 25; ++i) w.WriteString(i == 3 ? "SK1003" : "");  // 30
    w.WriteInt32(1);                       // 31
    w.WriteString("SK1001");
    w.WriteInt32(150);
    w.WriteInt32(3);                       // 32: the boxes of a new game, one drug in "102"
    // A box is its key, 100 equipment flags, 25 materials, 25 drugs and 25 stack flags, with no
    // counts between them.
    for (const char* key : {"101", "102", "103"}) {
        w.WriteString(key);
        for (int i = 0; i < 100; ++i) w.WriteBool(false);
        for (int i = 0; i < 25; ++i) w.WriteString("");
        // The key is wrapped in a std::string because comparing two const char pointers would
        // compare addresses, not text.
        for (int i = 0; i < 25; ++i) w.WriteString(std::string(key) == "102" && i == 4 ? "DR1002" : "");
        for (int i = 0; i < 25; ++i) w.WriteBool(false);
    }
    w.WriteInt32(55);                      // 33 strength
    w.WriteInt32(120);                     // 34
    w.WriteInt32(7);                       // 35 level
    Floats(w, {420, 230, 2, 1.5f, 40, 12, 9, 8, 15});  // 36-44
    Floats(w, {1, 2, 3, 4, 5});            // 45
    Floats(w, {6, 7, 8, 9, 10});           // 46
    Floats(w, {0, 5, 1, 2, 2});            // 47-51
    w.WriteInt32(99);                      // 52
    // The file holds 144 here and 72 in the next row, standing for 400 and 200.
    w.WriteFloat(400 - 256);               // 53 offset form
    w.WriteFloat(200 - 128);               // 54
    Floats(w, {1, 5, 0, 0, 0.5f, 10, 0, 0});  // 55
    w.WriteInt32(2);                       // 56
    w.WriteInt32(30);                      // 57
    w.WriteString("NPC1003");              // 58
    w.WriteString("");                     // 59
    Strings(w, {"GT1001"});                // 60
    // The duplicate form has a count of 2 and the same id in both places, so the list is well
    // formed and only its content repeats.
    Strings(w, o.duplicateDrop ? std::vector<std::string>{"EQ1001", "EQ1001"} : std::vector<std::string>{"EQ1001"});
    w.WriteInt32(0);                       // 62
    w.WriteInt32(1);                       // 63
    w.WriteString("MI1001");
    w.WriteInt32(3);
    Strings(w, {"PL1001"});                // 64
    w.WriteInt32(0);                       // 65
    w.WriteInt32(0);                       // 66
    w.WriteInt32(1);                       // 67
    w.WriteString("MO1001");
    w.WriteInt32(4);
    Strings(w, {"MO1001"});                // 68
    Strings(w, {});                        // 69
    w.WriteInt32(0);                       // 70
    Strings(w, {});                        // 71
    Strings(w, {"SI1030"});                // 72
    Strings(w, {});                        // 73
    // Rows 74 to 79 carry 1 to 8 in rising order, so two swapped fields cannot both look right.
    for (int i = 1; i <= 5; ++i) w.WriteInt32(i);  // 74-78
    for (int i = 6; i <= 8; ++i) w.WriteInt32(i);  // 79
    // A map of lists: one place id, then its own count of points, then a name and three floats for
    // the point.
    w.WriteInt32(1);                       // 80
    w.WriteString("GP1001");
    w.WriteInt32(1);
    w.WriteString("家");
    Floats(w, {1, 2, 3});
    w.WriteInt32(5);                       // 81
    w.WriteInt32(50);                      // 82
    w.WriteString("");                     // 83
    Strings(w, {"TR1001"});                // 84
    Strings(w, {});                        // 85
    Strings(w, {});                        // 86
    w.WriteString(o.placeID);              // 87
    w.WriteBool(false);                    // 88
    w.WriteBool(false);                    // 89
    w.WriteBool(true);                     // 90
    w.WriteBool(false);                    // 91
    Strings(w, {});                        // 92
    Strings(w, {"GP1001", "GP1002"});      // 93
    Strings(w, {});                        // 94
    w.WriteInt32(5000);                    // 95
    w.WriteInt32(60);                      // 96
    w.WriteBool(false);                    // 97
    w.WriteInt32(1);                       // 98
    Floats(w, {20, 15, 1.5f});             // 99-101
    w.WriteInt32(2);                       // 102
    w.WriteInt32(0);                       // 103
    Floats(w, {10, 10, 1});                // 104-106
    if (v > 202210019) {                   // 107, 108
        w.WriteBool(true);
        w.WriteBool(true);
    }
    Floats(w, {10, 0, 20});                // 109
    Floats(w, {0, 0, 1});                  // 110
    Floats(w, {0, 0, 1});                  // 111
    w.WriteFloat(12);                      // 112
    if (v > 202210279) w.WriteBool(true);  // 113
    if (v > 202210299) w.WriteBool(true);  // 114
    if (v >= 202211230) {                  // 115-117
        w.WriteInt32(4);
        w.WriteInt32(20230101);
        w.WriteInt32(21);
    }
    if (v > 202211259) w.WriteInt32(22);   // 118
    // Two float lists with their own counts, of two values and one. Floats writes no count, so it
    // has to be written by hand before the values.
    if (v > 202301309) {                   // 119, 120
        w.WriteInt32(2);
        Floats(w, {0.25f, 1});
        w.WriteInt32(1);
        Floats(w, {0});
    }
    // Gates do not rise with the row numbers. Version 202211020 has this row but not 115 to 120,
    // so its file goes straight from row 114 to 121. The row is eight pairs, from 1 and 100 up to
    // 8 and 800.
    if (v >= 202211020)                    // 121
        for (int i = 0; i < 8; ++i) {
            w.WriteInt32(i + 1);
            w.WriteFloat(100.0f * (float)(i + 1));
        }
    if (v > 202303159) w.WriteBool(true);  // 122
    if (v > 202309109) w.WriteBool(true);  // 123
    if (v > 202402199) {                   // 124, 125
        w.WriteBool(true);
        w.WriteInt32(3);
        Floats(w, {60, 0, 5, 1.5f});
        w.WriteInt32(2);
        w.WriteInt32(1);
    }
    File f;
    // Must be taken after the last player row and before the NPC count, as the writer's size at
    // this moment is the offset.
    f.playerEnd = w.bytes().size();

    w.WriteInt32(1);  // NPC states
    w.WriteString(o.npcID);
    w.WriteInt32(80);
    w.WriteBool(false);
    w.WriteString("P2");
    // Eight integers in a row: 30 first, then 1 to 7, so they all differ.
    for (int i = 0; i < 8; ++i) w.WriteInt32(i == 0 ? 30 : i);
    w.WriteInt32(1);
    w.WriteString("DR1001");
    w.WriteInt32(2);
    w.WriteBool(false);
    w.WriteInt32(0);  // mission offers
    w.WriteInt32(0);
    w.WriteInt32(2);  // triggers: one unknown id is dropped
    w.WriteString("TR9999");
    w.WriteInt32(9);
    w.WriteString("TR1002");
    w.WriteInt32(3);
    // Comes after the last trigger, so the file is complete and correct up to this one extra byte.
    if (o.withTrailingByte) w.WriteByte(0);
    f.bytes = w.Take();
    return f;
}

}  // namespace handbuilt
