// The script-visible members of the CSV tables, the localisation and the user segmentation.
#include <string>
#include <vector>

#include "host/csv_loader.h"
#include "host/register_content.h"
#include "platform/script/script_registry.h"

using Engine::ScriptNames;
using Text = std::string;

namespace {

void RegisterCsv(Engine::ScriptRegistry& registry) {
  using Template::CSVLoader;
  registry.Class<CSVLoader>("Template.CSVLoader")
      .Constructor<>()
      .Method(
          "ReadFile", [](CSVLoader* l, Text fileName, Text encoding) { l->ReadFile(fileName, encoding); },
          ScriptNames{"fileName", "encoding"})
      .Method(
          "ReadUTF8File", [](CSVLoader* l, Text fileName) { l->ReadUTF8File(fileName); },
          ScriptNames{"fileName"})
      .Method(
          "ReadGBKFile", [](CSVLoader* l, Text fileName) { l->ReadGBKFile(fileName); },
          ScriptNames{"fileName"})
      .Method("GetRows", [](CSVLoader* l) { return l->GetRows(); })
      .Method("GetCols", [](CSVLoader* l) { return l->GetCols(); })
      .Method(
          "GetFirstIndexAtCol",
          [](CSVLoader* l, Text str, int col) { return l->GetFirstIndexAtCol(str, col); },
          ScriptNames{"str", "col"})
      .Method(
          "GetFirstIndexAtRow",
          [](CSVLoader* l, Text str, int row) { return l->GetFirstIndexAtRow(str, row); },
          ScriptNames{"str", "row"})
      .Method(
          "GetIndexsAtCol", [](CSVLoader* l, Text str, int col) { return l->GetIndexsAtCol(str, col); },
          ScriptNames{"str", "col"})
      .Method(
          "GetIndexsAtRow", [](CSVLoader* l, Text str, int row) { return l->GetIndexsAtRow(str, row); },
          ScriptNames{"str", "row"})
      .Method(
          "GetValueAt", [](CSVLoader* l, int col, int row) { return l->GetValueAt(col, row); },
          ScriptNames{"col", "row"});
}

}  // namespace

void RegisterContentBindings(Engine::ScriptRegistry& registry) {
  RegisterCsv(registry);
}
