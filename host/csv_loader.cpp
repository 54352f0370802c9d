#include "host/csv_loader.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/engine/errors.h"
#include "platform/text/text_encoding.h"
#include "platform/text/utf.h"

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
    if (!empty_ && !(state_ == State::FieldStart && endedWithComma_)) fields_.push_back(std::move(field_));
    CSVLoader::Row row = std::move(fields_);
    // The next record most likely has as many fields.
    fields_ = CSVLoader::Row();
    fields_.reserve(row.size());
    field_.clear();
    state_ = State::FieldStart;
    empty_ = true;
    endedWithComma_ = false;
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
          i += len;
          if (comma && field_.empty()) {
            // The common case: a whole plain field inside one line, built in place.
            fields_.emplace_back(start, len);
            state_ = State::FieldStart;
            endedWithComma_ = true;
            ++i;
            continue;
          }
          field_.append(start, len);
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

namespace {

bool IsUtf8Name(std::string_view encoding) {
  std::string lower(encoding);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower == "utf-8" || lower == "utf8";
}

// Plain ASCII, checked eight bytes at a time: the common case of data tables.
bool IsAscii(std::string_view text) {
  size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, 8);
    if (word & 0x8080808080808080ull) return false;
  }
  for (; i < text.size(); ++i)
    if (static_cast<unsigned char>(text[i]) >= 0x80) return false;
  return true;
}

bool StartsWithOtherMark(std::string_view bytes) {
  return bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 2) == "\xFE\xFF" ||
         bytes.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4);
}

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
  const auto size = std::filesystem::file_size(fileName, error);
  if (!error) {
    // One read into place; a file that grew meanwhile reads on below.
    bytes.resize(static_cast<size_t>(size));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
  }
  char buffer[1 << 16];
  while (in && (in.read(buffer, sizeof buffer) || in.gcount() > 0)) {
    bytes.append(buffer, static_cast<size_t>(in.gcount()));
  }
  if (in.bad()) throw Engine::IOError("Cannot read the file " + fileName);
  // Valid UTF-8 without another mark needs no decoding pass.
  std::string_view view(bytes);
  const bool utf8Mark = view.substr(0, 3) == "\xEF\xBB\xBF";
  if ((utf8Mark || (IsUtf8Name(encoding) && !StartsWithOtherMark(view)))) {
    if (utf8Mark) view.remove_prefix(3);
    if (IsAscii(view) || Engine::Text::IsValidUtf8(view)) {
      ReadText(view);
      return;
    }
  }
  ReadText(Engine::Text::DecodeWithByteOrderMark(bytes, encoding));
}

void CSVLoader::ReadText(std::string_view text) {
  table_.emplace();
  std::vector<Row>& rows = *table_;
  RecordBuilder record;
  size_t pos = 0;
  const size_t n = text.size();
  const char* data = text.data();
  // The next LF at or after pos, kept while lines end at CR only, so a file without LF is not
  // searched to its end for every line.
  size_t lf = 0;
  bool lfKnown = false;
  while (pos < n) {
    // The next line, ended by CR, LF or CR LF.
    if (!lfKnown || lf < pos) {
      const void* found = std::memchr(data + pos, '\n', n - pos);
      lf = found ? static_cast<size_t>(static_cast<const char*>(found) - data) : n;
      lfKnown = true;
    }
    size_t end = lf;
    if (const void* cr = std::memchr(data + pos, '\r', end - pos))
      end = static_cast<size_t>(static_cast<const char*>(cr) - data);
    std::string_view line = text.substr(pos, end - pos);
    pos = end;
    if (pos < n) pos += (data[pos] == '\r' && pos + 1 < n && data[pos + 1] == '\n') ? 2 : 1;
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
