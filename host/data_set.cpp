/*
 * Turns a loaded CSV table into a DataSet of one table, typing each cell by its text alone and
 * padding short rows to a rectangle.
 */
#include "host/data_set.h"

#include <algorithm>
#include <cmath>

#include "host/csv_loader.h"
#include "platform/engine/errors.h"
#include "platform/text/ascii.h"
#include "platform/text/number_text.h"

namespace Template {

DataCell DataCell::FromText(std::string text) {
  DataCell cell;
  if (text.empty()) return cell;
  // Text that parses to an infinite or NaN value falls through and stays Text.
  if (auto number = Engine::Text::TryParseDouble(text, Engine::NumberStyles::Float);
      number && std::isfinite(*number)) {
    cell.kind = Kind::Double;
    cell.number = *number;
  } else if (Engine::Text::EqualsIgnoreCase(text, "true") || Engine::Text::EqualsIgnoreCase(text, "false")) {
    cell.kind = Kind::Boolean;
    cell.boolean = Engine::Text::EqualsIgnoreCase(text, "true");
  } else {
    cell.kind = Kind::Text;
  }
  // Kept for numbers and booleans too, so a string column can still give "7" or "TRUE" as written;
  // moved only after the tests above have read it.
  cell.text = std::move(text);
  return cell;
}

DataSet DataSet::FromCsv(const CSVLoader& loader) {
  if (!loader.table()) throw Engine::InvalidOperationError("table尚未初始化,请检查是否成功读取");
  const auto& rows = *loader.table();
  size_t width = 0;
  for (const auto& row : rows) width = std::max(width, row.size());
  DataTable table;
  table.rows.reserve(rows.size());
  for (const auto& row : rows) {
    std::vector<DataCell> cells;
    cells.reserve(width);
    for (const auto& text : row) cells.push_back(DataCell::FromText(text));
    // Rows of 3 and 1 cells both end up 3 wide, the added cells being Empty.
    cells.resize(width);
    table.rows.push_back(std::move(cells));
  }
  DataSet set;
  set.Tables.push_back(std::move(table));
  return set;
}

}  // namespace Template
