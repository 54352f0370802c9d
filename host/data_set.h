// The typed sheet the CSV-to-JSON converter reads: tables of cells that are text, a number, a
// boolean or empty, each with the text it came from. Built from a table read by
// Template::CSVLoader (no spreadsheet file is read).
#pragma once

#include <string>
#include <vector>

namespace Template {

class CSVLoader;

struct DataCell {
  enum class Kind { Empty, Text, Double, Boolean };
  Kind kind = Kind::Empty;
  std::string text;  // the source text
  double number = 0.0;
  bool boolean = false;

  // A finite number in the invariant format is a double, "TRUE"/"FALSE" in any case a boolean,
  // an empty text empty, anything else text.
  static DataCell FromText(std::string text);
};

struct DataTable {
  // Every row has the same number of cells, the widest row's; shorter rows end in empty cells.
  std::vector<std::vector<DataCell>> rows;
};

struct DataSet {
  std::vector<DataTable> Tables;

  // One table of the loader's rows. Raises as the loader does when nothing was read.
  static DataSet FromCsv(const CSVLoader& loader);
};

}  // namespace Template
