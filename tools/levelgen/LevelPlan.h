#pragma once
// A level drawn as a readable room plan, turned into the editor's level records. One character is one
// 4 × 4 floor cell; the builder raises the walls, corners, railings, roofs and lamps around the cells,
// so a designer draws rooms and corridors and says what stands in them:
//
//   ; comment                        storey 0            one block of rows per floor height
//   storey 0                         #######             '#' or ' ' nothing, '.' floor,
//   #######                          #S.e..|             '|' floor with a door frame across it,
//   #S.e..|                          #######             '~' (upper storeys) open to the floor below:
//   #######                                              railings round it, no roof under it;
//                                                        '^' the same where stairs arrive (unfenced)
//   legend
//   S Technical StartPosition        a cell letter: floor + that record at the cell's centre
//   e Enemy Biter rot=180 hp=40      extra words: rot= (degrees about y), y= (lift), frame (a door
//   place Environment Stairs_2x10 7 0 27 rot=90     frame too), other name=value pairs are the
//                                                   record's component attributes
//   lamps 3                          a ceiling lamp every third cell each way
#include "editor/LevelFile.h"

#include <string>

namespace ash::levelgen {

// Builds the records of `plan`; false with `error` naming the line.
bool Build(const std::string& plan, level::LevelDocument& out, std::string& error);

}  // namespace ash::levelgen
