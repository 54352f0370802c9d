// CSV2Json: the authoring tool that turns the first table of a sheet (keys, types, data rows)
// into a compact JSON array of typed records under the project's resources
// ("<data path>/_GameAssets/Resources/JsonData/<name>.json"). `roadnest csv2json` runs it;
// nothing in the game calls it and scripts cannot reach it. Main thread.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/data_set.h"

class CSV2Json {
 public:
  static constexpr const char* OUTPUT_TXT_FILE_PATH = "/_GameAssets/Resources/JsonData/";

  // One data row: each column key with its cell, in column order.
  using Record = std::vector<std::pair<std::string, Template::DataCell>>;
  // The data rows of the last conversion.
  static std::vector<Record> textListData;

  // Entry points that read spreadsheet files; this build reads none, so they do nothing.
  static void ReadData(const std::string& path) {}
  static void ReadDataForDefaultConfig(const std::string& path) {}
  static void LoadDataForCrosswise(const Template::DataSet& dataSet, const std::string& fileName) {}

  // Converts the first table and writes "<name without .xlsx>.json" whole, replacing an earlier
  // output. A cell that does not fit its column's type, an unknown type, a repeated key or an
  // empty data set raise Engine::FormatError naming it, and nothing is written; a failed write
  // raises Engine::IOError and keeps the earlier file.
  static void LoadData(const Template::DataSet& dataSet, const std::string& fileName);

  // The JSON text of the first table, as LoadData writes it.
  static std::string Convert(const Template::DataSet& dataSet);
  // The output file of a sheet name.
  static std::string OutputPath(const std::string& fileName);
};
