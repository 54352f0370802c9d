// Template::CSVLoader reads a comma-separated text file (UTF-8, GBK or any encoding the C
// library knows; a byte-order mark decides instead) into a table of texts and answers row and
// column lookups on it. Scripts create and use it; nothing in the host calls it. Main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Template {

class CSVLoader {
 public:
  using Row = std::vector<std::string>;

  // Replaces the table with the file's rows. Engine::IOError when the file cannot be opened,
  // Engine::ArgumentError for an encoding the platform lacks; both leave the table as it was.
  // Undecodable bytes read as U+FFFD.
  void ReadFile(const std::string& fileName, const std::string& encoding);
  void ReadUTF8File(const std::string& fileName) { ReadFile(fileName, "UTF-8"); }
  void ReadGBKFile(const std::string& fileName) { ReadFile(fileName, "GBK"); }
  // The same over text already decoded to UTF-8 (the file reader's second half).
  void ReadText(std::string_view text);

  // Lookups raise Engine::InvalidOperationError with the table's messages for an unread or
  // empty table and an index past the end, Engine::ArgumentError for a negative index or a
  // row too short for the column asked.
  int GetRows() const;
  int GetCols() const;
  int GetFirstIndexAtCol(const std::string& str, int col) const;
  int GetFirstIndexAtRow(const std::string& str, int row) const;
  std::vector<int> GetIndexsAtCol(const std::string& str, int col) const;
  std::vector<int> GetIndexsAtRow(const std::string& str, int row) const;
  std::string GetValueAt(int col, int row) const;

  // The rows read; none before the first read.
  const std::optional<std::vector<Row>>& table() const { return table_; }

 private:
  const std::vector<Row>& Checked() const;
  void CheckRow(int row, const char* message) const;
  void CheckCol(int col) const;
  const std::string& Cell(int row, int col) const;

  std::optional<std::vector<Row>> table_;
};

}  // namespace Template
