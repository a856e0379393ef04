// The four charts of a sample and its read-only views. ChartLines is pure: it
// lays a chart out as world segments (solid or guide) and the three marks;
// DrawSampleChart maps and draws them. The menu commands "Тип графика",
// "Частотная табл." and "Стат. инфо." act on the sample of the current slot
// and do nothing for any other object.
#pragma once

#include <string>
#include <vector>

#include "objects/scale.h"
#include "stats/sample.h"

namespace stats {

struct ChartLine {
  Real x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool guide = false;  // dotted, in the guide colour, down to the axis
};
struct ChartLayout {
  std::vector<ChartLine> lines;
  Real mean = 0, low = 0, high = 0;  // x of the marks "|" and of mean -/+ s
};

// The chart of sample.chartType over the window (its left and right edges
// close the distribution functions); interval ends on the one grid.
ChartLayout ChartLines(const SampleObject& sample, const objects::Window& window);
// Draws the chart in the object's colour in the graph area.
void DrawSampleChart(const SampleObject& sample);

// The frequency table's lines: each boundary on its own line, and between
// two boundaries the interval's count at column 15 and the cumulative count
// at column 20 (columns from 1), every line 26 characters.
std::vector<std::string> FrequencyTableLines(const SampleObject& sample);

void ChooseChartTypeCommand();
void ShowFrequencyTableCommand();
void ShowCharacteristicsCommand();

}  // namespace stats
