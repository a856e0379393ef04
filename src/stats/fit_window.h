// The value table's fit in a result window ("Стат. инфо." of a table): its
// points, its degree, the sum of the squared residuals at its points and the
// largest residual; its method window is the sweep over every degree the
// table allows, the table's own degree marked.
#pragma once

#include <string>
#include <vector>

#include "stats/polyfit.h"

namespace stats {

// The sweep's lines: the points and the table's degree, a row per degree
// (d, the sum of squares, the largest |residual|; "*" before the table's
// degree), and what the mark means.
std::vector<std::string> SweepLines(const std::vector<FitQuality>& rows, int points, int degree);

// The command on the value table of the current slot; nothing for another object.
void ShowFitCommand();

}  // namespace stats
