#pragma once
// The save records use the engine's binary reader and writer (engine/core/Binary.h):
// little-endian, one-byte bools, strings as a 7-bit varint byte length and UTF-8, every
// read checked against what remains.
#include "engine/core/Binary.h"

using BinaryWriter = engine::BinaryWriter;
using BinaryReader = engine::BinaryReader;
using SaveDataError = engine::BinaryError;
