// The names of the scratch files that samples, value tables and polylines
// keep their data lines in: the hour, minute, second and hundredth of the
// object's creation, each in decimal without leading zeros, run together,
// with the kind's extension (9:05:03.07 gives "9537.STA"), in the current
// directory. Such digits are ambiguous (1:23:45.6 and 12:34:5.6 give the same
// ones) and two objects made within one hundredth would share them, so a name
// still held by a live object or already on disk is passed over: the time
// steps forward by one hundredth (carrying into the seconds and on) until the
// name is free. Every kind, and the desktop reader, takes its names here.
#pragma once

#include <string>
#include <string_view>

#include "platform/files.h"

namespace stats {

// The bare name of a time with an extension (".STA", ".APR", ".LOM").
std::string ScratchFileName(const platform::TimeOfDay& t, std::string_view extension);
// The time one hundredth later (after 23:59:59.99 comes 0:00:00.00).
platform::TimeOfDay NextHundredth(platform::TimeOfDay t);

// A fresh full path for the time given (the clock's time by default), held
// until ReleaseScratchName: neither held already nor an existing file.
std::string NewScratchName(std::string_view extension);
std::string NewScratchName(std::string_view extension, platform::TimeOfDay t);
// Holds a given full path when it is neither held already nor an existing
// file (an object read back takes the name it had); false otherwise.
bool HoldScratchName(const std::string& path);
// Gives a name back (the object that held it is destroyed).
void ReleaseScratchName(const std::string& path);
bool ScratchNameHeld(const std::string& path);

// Forgets every held name (start-up and tests).
void InitScratchNames();

}  // namespace stats
