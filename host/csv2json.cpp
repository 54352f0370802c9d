/*
 * Turns the first table of a sheet into a JSON array with one object per data row and writes it to
 * a file. Row 0 holds the keys and row 1 the column types; rows whose first cell contains "//" are
 * left out. Convert collects the rows as records, resolves the types and then converts cell by
 * cell, throwing a FormatError at the first cell that does not fit. LoadData joins this to the
 * output path and the file.
 */
#include "host/csv2json.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "persistence/save_helper.h"
#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/engine/log.h"
#include "platform/text/number_text.h"

using Template::DataCell;

// Holds the data rows of the last Convert as pairs of key and cell. It is shared by all calls and
// is cleared at the start of each one.
std::vector<CSV2Json::Record> CSV2Json::textListData;

namespace {

using Json = nlohmann::ordered_json;

enum class ColumnType { Int, Double, Bool, String, IntArray, DoubleArray, StringArray };

// Names must match exactly, including case: "Int" is an unknown type.
const std::map<std::string, ColumnType, std::less<>> kTypes = {
    {"int", ColumnType::Int},
    {"double", ColumnType::Double},
    {"bool", ColumnType::Bool},
    {"string", ColumnType::String},
    {"int[]", ColumnType::IntArray},
    {"double[]", ColumnType::DoubleArray},
    {"string[]", ColumnType::StringArray},
};

// Searches on from the place of the cut, so it does not look back for a match that the cut itself
// creates: "///int" becomes "/int". The text to remove must not be empty, or the loop would never
// end.
std::string RemoveAll(std::string text, std::string_view what) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at))
    text.erase(at, what.size());
  return text;
}

[[noreturn]] void Fail(const std::string& key, const DataCell& cell, const std::string& expected) {
  throw Engine::FormatError("Column \"" + key + "\": \"" + cell.text + "\" is not " + expected);
}

int32_t ToInt32(const std::string& key, const DataCell& cell) {
  switch (cell.kind) {
    case DataCell::Kind::Double: {
      // Halves go to the even neighbour under the default rounding mode.
      const double rounded = std::nearbyint(cell.number);
      // The range is checked before the cast because casting a double outside it is undefined. NaN
      // fails both comparisons and ends in Fail.
      if (rounded >= -2147483648.0 && rounded <= 2147483647.0) return static_cast<int32_t>(rounded);
      Fail(key, cell, "a 32-bit integer");
    }
    case DataCell::Kind::Text:
      if (auto value = Engine::Text::TryParseInt32(cell.text)) return *value;
      Fail(key, cell, "a 32-bit integer");
    case DataCell::Kind::Boolean:
      return cell.boolean ? 1 : 0;
    case DataCell::Kind::Empty:
      break;
  }
  Fail(key, cell, "a 32-bit integer");
}

// Brackets are removed wherever they stand, so "[1,2]" and "1,2" give the same array and "[]" an
// empty one. Pieces are not trimmed: "a, b" gives "a" and " b". A cell holding a single number is
// not text and is refused.
Json ArrayOf(const std::string& key, const DataCell& cell, ColumnType type) {
  if (cell.kind != DataCell::Kind::Text) Fail(key, cell, "text holding an array");
  const std::string inner = RemoveAll(RemoveAll(cell.text, "["), "]");
  Json array = Json::array();
  if (inner.empty()) return array;
  size_t start = 0;
  while (true) {
    const size_t comma = inner.find(',', start);
    const std::string piece =
        inner.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    if (type == ColumnType::IntArray) {
      auto value = Engine::Text::TryParseInt32(piece);
      if (!value)
        throw Engine::FormatError("Column \"" + key + "\": \"" + piece + "\" is not a 32-bit integer");
      array.push_back(*value);
    } else if (type == ColumnType::DoubleArray) {
      auto value = Engine::Text::TryParseDouble(piece);
      // JSON has no form for infinity or NaN.
      if (!value || !std::isfinite(*value))
        throw Engine::FormatError("Column \"" + key + "\": \"" + piece + "\" is not a number");
      array.push_back(*value);
    } else {
      array.push_back(piece);
    }
    if (comma == std::string::npos) break;
    // After a trailing comma start equals the length, which substr allows: "a," gives "a" and an
    // empty text.
    start = comma + 1;
  }
  return array;
}

// Only Int converts between kinds. Double and Bool need a cell of just that kind, so an empty cell
// fails there, while String takes the cell's text whatever its kind.
Json ValueOf(const std::string& key, const DataCell& cell, ColumnType type) {
  switch (type) {
    case ColumnType::Int:
      return ToInt32(key, cell);
    case ColumnType::Double:
      if (cell.kind != DataCell::Kind::Double) Fail(key, cell, "a number");
      return cell.number;
    case ColumnType::Bool:
      if (cell.kind != DataCell::Kind::Boolean) Fail(key, cell, "a boolean");
      return cell.boolean;
    case ColumnType::String:
      return cell.text;
    default:
      return ArrayOf(key, cell, type);
  }
}

}  // namespace

std::string CSV2Json::Convert(const Template::DataSet& dataSet) {
  textListData.clear();
  if (dataSet.Tables.empty() || dataSet.Tables[0].rows.empty())
    throw Engine::FormatError("The sheet has no key row");
  const auto& rows = dataSet.Tables[0].rows;
  const auto& keys = rows[0];
  // Keys become member names, and a second column of the same name would overwrite the first in
  // each object.
  for (size_t c = 0; c < keys.size(); ++c) {
    for (size_t d = 0; d < c; ++d) {
      if (keys[d].text == keys[c].text)
        throw Engine::FormatError("The key \"" + keys[c].text + "\" occurs twice");
    }
  }
  for (size_t r = 1; r < rows.size(); ++r) {
    const auto& row = rows[r];
    // The mark may stand anywhere in the first cell. It also keeps the type row out of the data: a
    // type row without it there is read as a data row as well.
    if (!row.empty() && row[0].text.find("//") != std::string::npos) continue;
    Record record;
    for (size_t c = 0; c < keys.size(); ++c) {
      // Short rows are filled up with empty cells and cells beyond the last key are dropped, so
      // position c in a record always belongs to key c and type c.
      record.emplace_back(keys[c].text, c < row.size() ? row[c] : DataCell());
    }
    textListData.push_back(std::move(record));
  }
  std::vector<ColumnType> types(keys.size(), ColumnType::String);
  for (size_t c = 0; c < keys.size(); ++c) {
    // "//int" gives "int". A missing type row or cell gives an empty name, which is no known type
    // and throws.
    const std::string name = rows.size() > 1 && c < rows[1].size() ? RemoveAll(rows[1][c].text, "//") : "";
    auto it = kTypes.find(name);
    if (it == kTypes.end())
      throw Engine::FormatError("Column \"" + keys[c].text + "\" has the unknown type \"" + name + "\"");
    types[c] = it->second;
  }
  Json array = Json::array();
  for (const Record& record : textListData) {
    // The ordered JSON type keeps the members in the order of the columns.
    Json object = Json::object();
    for (size_t c = 0; c < record.size(); ++c)
      object[record[c].first] = ValueOf(record[c].first, record[c].second, types[c]);
    array.push_back(std::move(object));
  }
  // Writes one line without indentation and leaves non-ASCII text unescaped. Invalid UTF-8 is
  // replaced instead of making dump throw.
  return array.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string CSV2Json::OutputPath(const std::string& fileName) {
  std::string name = fileName;
  constexpr std::string_view kSheet = ".xlsx";
  // The length is compared first because the subtraction is unsigned and would wrap for a short
  // name. "Shop.xlsx" gives "Shop.json"; the ending is case-sensitive, so "Shop.XLSX" gives
  // "Shop.XLSX.json".
  if (name.size() >= kSheet.size() && name.compare(name.size() - kSheet.size(), kSheet.size(), kSheet) == 0)
    name.resize(name.size() - kSheet.size());
  return Engine::Application::dataPath() + OUTPUT_TXT_FILE_PATH + name + ".json";
}

// Converts before it touches the disk, so a sheet with an error throws and leaves the earlier
// output as it was.
void CSV2Json::LoadData(const Template::DataSet& dataSet, const std::string& fileName) {
  const std::string json = Convert(dataSet);
  const std::string path = OutputPath(fileName);
  Template::SaveHelper::CreateDirectory(Engine::Application::dataPath() + OUTPUT_TXT_FILE_PATH);
  // Written whole over the earlier output, so a failed write keeps it.
  Template::SaveHelper::CreateFile(path, json);
  Engine::Log::Error("转化完成");
}
