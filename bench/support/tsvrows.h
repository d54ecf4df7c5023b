// The machine-readable output of the benchmark programs (their --tsv mode), which bench/run
// reads: one tab-separated line per measured operation, per failed one, and per quantity that
// the figures are related to (the size of a text, say).
//
//   row     KEY  SIZE  MEDIAN-SECONDS  PEAK-MIB
//   failed  KEY  SIZE
//   value   KEY  NUMBER  UNIT
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace osmir::bench {

// The middle of the values (the mean of the two middle ones for an even count); 0 for none.
double Median(std::vector<double> values);

// 10000 as "10,000".
std::string Grouped(long long number);

// An operation timed once per round: the median of the rounds, and the highest peak.
void PrintTsvRow(std::string_view key, std::string_view size, const std::vector<double>& seconds,
                 double peakMiB);
void PrintTsvFailure(std::string_view key, std::string_view size);
void PrintTsvValue(std::string_view key, double value, std::string_view unit);

} // namespace osmir::bench
