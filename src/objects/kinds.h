// The seven object kinds: their codes, the labels of the kind selector, the
// size of each kind's stored record and the marker word written into it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace objects {

// Kind codes, as KindCode returns them and the desktop header stores them.
enum Kind : int {
  kKindExplicit = 0,
  kKindPolar = 1,
  kKindParametric = 2,
  kKindSample = 3,
  kKindTable = 4,
  kKindRelation = 5,
  kKindPolyline = 6,
};
inline constexpr int kKindCount = 7;

inline constexpr bool ValidKind(int kind) {
  return kind >= 0 && kind < kKindCount;
}

// Size of the stored record of each kind (without the arrays that samples,
// tables and polylines write behind it).
inline constexpr size_t kStoredRecordSize[kKindCount] = {2474, 2474, 3277, 3168, 3074, 4107, 3074};
// Size of the common part every record starts with (the kind marker included).
inline constexpr size_t kBaseRecordSize = 2474;

// The word at offset 2472 of every record: written on save, never trusted on load.
inline constexpr uint16_t kKindMarker[kKindCount] = {0x2BB4, 0x2C74, 0x2C34, 0x1DF4,
                                                     0x1E4C, 0x2BF4, 0x1E98};

// The argument letter of each kind.
inline constexpr char kArgLetter[kKindCount] = {'X', 'F', 'T', 'S', 'P', 'G', 'B'};

}  // namespace objects
