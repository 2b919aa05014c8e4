#pragma once
// The load's damage (LoadReport) in words, one line per kind, for vpry's
// lines on standard error and the browser's status line.
#include <string>
#include <vector>

#include "LoadReport.h"

// One line for each kind of damage `report` holds, naming where it came
// first ("the file ends inside a listing at offset 1232: the rest was not
// read"), in a fixed order; none for a file read whole or not opened.
std::vector<std::string> LoadDamageLines(const LoadReport& report);
