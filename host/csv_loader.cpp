#include "host/csv_loader.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/engine/errors.h"
#include "platform/text/text_encoding.h"

namespace Template {

namespace {

constexpr const char* kNotRead = "table尚未初始化,请检查是否成功读取";
constexpr const char* kEmpty = "table内容为空";
constexpr const char* kRowPastEndAtRow = "参数错误：cow大于最大列";
constexpr const char* kRowPastEndAtValue = "参数错误：row大于最大列";
constexpr const char* kColPastEnd = "参数错误：col大于最大行";

// Builds one record's fields line by line. The quote state is carried from one line to the
// next, so a long multi-line field is scanned once, not again with every line it gains.
class RecordBuilder {
 public:
  bool Empty() const { return empty_; }
  // Inside a quoted field that has not closed yet.
  bool Open() const { return state_ == State::Quoted; }

  void AddLine(std::string_view line) {
    if (!empty_) Feed("\r\n");
    if (!line.empty()) empty_ = false;
    Feed(line);
  }

  CSVLoader::Row Finish() {
    // A comma at the very end adds no field; an empty record has no cells.
    if (!empty_ && !(state_ == State::FieldStart && endedWithComma_)) {
      fields_.push_back(std::move(field_));
    }
    CSVLoader::Row row = std::move(fields_);
    *this = RecordBuilder();
    return row;
  }

 private:
  enum class State { FieldStart, Plain, Quoted, AfterQuote };

  void Feed(std::string_view text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
      switch (state_) {
        case State::FieldStart:
          if (text[i] == '"') {
            state_ = State::Quoted;
            ++i;
          } else if (text[i] == ',') {
            EndField();
            ++i;
            continue;
          } else {
            state_ = State::Plain;
          }
          break;
        case State::Plain:
        case State::AfterQuote: {
          // Text after a closing quote stays in the field, as plain text does.
          const char* start = text.data() + i;
          const void* comma = std::memchr(start, ',', n - i);
          const size_t len = comma ? static_cast<const char*>(comma) - start : n - i;
          field_.append(start, len);
          i += len;
          if (comma) {
            EndField();
            ++i;
            continue;
          }
          break;
        }
        case State::Quoted: {
          const char* start = text.data() + i;
          const void* quote = std::memchr(start, '"', n - i);
          const size_t len = quote ? static_cast<const char*>(quote) - start : n - i;
          field_.append(start, len);
          i += len;
          if (!quote) break;
          ++i;
          // Two quotes in a row stand for one; a quote at the end of the line closes, since what
          // follows it is the line break.
          if (i < n && text[i] == '"') {
            field_.push_back('"');
            ++i;
          } else {
            state_ = State::AfterQuote;
          }
          break;
        }
      }
      endedWithComma_ = false;
    }
  }

  void EndField() {
    fields_.push_back(std::move(field_));
    field_.clear();
    state_ = State::FieldStart;
    endedWithComma_ = true;
  }

  CSVLoader::Row fields_;
  std::string field_;
  State state_ = State::FieldStart;
  bool empty_ = true;
  bool endedWithComma_ = false;
};

}  // namespace

void CSVLoader::ReadFile(const std::string& fileName, const std::string& encoding) {
  if (!Engine::Text::IsEncodingSupported(encoding)) {
    throw Engine::ArgumentError("Unknown text encoding: " + encoding);
  }
  std::error_code error;
  if (std::filesystem::is_directory(fileName, error))
    throw Engine::IOError("Cannot open the file " + fileName);
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw Engine::IOError("Cannot open the file " + fileName);
  std::string bytes;
  char buffer[1 << 16];
  while (in.read(buffer, sizeof buffer) || in.gcount() > 0)
    bytes.append(buffer, static_cast<size_t>(in.gcount()));
  if (in.bad()) throw Engine::IOError("Cannot read the file " + fileName);
  ReadText(Engine::Text::DecodeWithByteOrderMark(bytes, encoding));
}

void CSVLoader::ReadText(std::string_view text) {
  table_.emplace();
  std::vector<Row>& rows = *table_;
  RecordBuilder record;
  size_t pos = 0;
  const size_t n = text.size();
  while (pos < n) {
    // The next line, ended by CR, LF or CR LF.
    size_t end = pos;
    while (end < n && text[end] != '\n' && text[end] != '\r') ++end;
    std::string_view line = text.substr(pos, end - pos);
    pos = end;
    if (pos < n) {
      pos += (text[pos] == '\r' && pos + 1 < n && text[pos + 1] == '\n') ? 2 : 1;
    }
    if (!line.empty() && line[0] == '#') continue;
    record.AddLine(line);
    if (!record.Open()) rows.push_back(record.Finish());
  }
  // A record still open at the end of the file is dropped.
}

const std::vector<CSVLoader::Row>& CSVLoader::Checked() const {
  if (!table_) throw Engine::InvalidOperationError(kNotRead);
  if (table_->empty()) throw Engine::InvalidOperationError(kEmpty);
  return *table_;
}

void CSVLoader::CheckRow(int row, const char* message) const {
  if (row >= static_cast<int>(table_->size())) throw Engine::InvalidOperationError(message);
  if (row < 0) throw Engine::ArgumentError("Row index must not be negative: " + std::to_string(row));
}

void CSVLoader::CheckCol(int col) const {
  if (col >= static_cast<int>((*table_)[0].size())) throw Engine::InvalidOperationError(kColPastEnd);
  if (col < 0) throw Engine::ArgumentError("Column index must not be negative: " + std::to_string(col));
}

const std::string& CSVLoader::Cell(int row, int col) const {
  const Row& cells = (*table_)[static_cast<size_t>(row)];
  if (static_cast<size_t>(col) >= cells.size()) {
    throw Engine::ArgumentError("Row " + std::to_string(row) + " has " + std::to_string(cells.size()) +
                                " cells, no column " + std::to_string(col));
  }
  return cells[static_cast<size_t>(col)];
}

int CSVLoader::GetRows() const {
  if (!table_) throw Engine::InvalidOperationError(kNotRead);
  return static_cast<int>(table_->size());
}

int CSVLoader::GetCols() const {
  return static_cast<int>(Checked()[0].size());
}

int CSVLoader::GetFirstIndexAtCol(const std::string& str, int col) const {
  const auto& rows = Checked();
  CheckCol(col);
  for (size_t i = 0; i < rows.size(); ++i) {
    if (Cell(static_cast<int>(i), col) == str) return static_cast<int>(i);
  }
  return -1;
}

int CSVLoader::GetFirstIndexAtRow(const std::string& str, int row) const {
  const auto& rows = Checked();
  CheckRow(row, kRowPastEndAtRow);
  const int cols = static_cast<int>(rows[0].size());
  for (int i = 0; i < cols; ++i) {
    if (Cell(row, i) == str) return i;
  }
  return -1;
}

std::vector<int> CSVLoader::GetIndexsAtCol(const std::string& str, int col) const {
  const auto& rows = Checked();
  CheckCol(col);
  std::vector<int> found;
  for (size_t i = 0; i < rows.size(); ++i) {
    if (Cell(static_cast<int>(i), col) == str) found.push_back(static_cast<int>(i));
  }
  return found;
}

std::vector<int> CSVLoader::GetIndexsAtRow(const std::string& str, int row) const {
  const auto& rows = Checked();
  CheckRow(row, kRowPastEndAtRow);
  const int cols = static_cast<int>(rows[0].size());
  std::vector<int> found;
  for (int i = 0; i < cols; ++i) {
    if (Cell(row, i) == str) found.push_back(i);
  }
  return found;
}

std::string CSVLoader::GetValueAt(int col, int row) const {
  Checked();
  CheckRow(row, kRowPastEndAtValue);
  CheckCol(col);
  return Cell(row, col);
}

}  // namespace Template
