/*
 * Checks CSVLoader at two levels. The first tests feed text straight to ReadText, covering how
 * records split and in which order lookups reject bad calls. CSVFileTest writes exact bytes into a
 * test world's data folder and reads them back through ReadFile, covering byte-order marks,
 * encodings and failed reads that must leave the table as it was.
 */
#include "host/csv_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/errors.h"
#include "platform/engine/test_world.h"
#include "platform/text/text_encoding.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;
using Template::CSVLoader;

Rows Read(std::string_view text) {
  CSVLoader loader;
  loader.ReadText(text);
  // ReadText fills the optional even for empty text, so the dereference holds; the rows are copied
  // out before the loader goes away.
  return *loader.table();
}

TEST(CSVLoaderTest, RecordsSplitAsTheQuoteRulesSay) {
  struct Case {
    const char* name;
    std::string text;
    Rows rows;
  };
  // A break inside quotes is stored as CR LF whichever ending the text used. A field is added at a
  // comma, or at the end of the record unless a comma came last: "a,b," gives two cells and ","
  // one empty cell, while an empty line gives none. A final "" still counts as a field, since its
  // quotes follow the comma.
  const std::vector<Case> cases = {
      {"comment line then header and data", "#note\nid,name\n1,Van\n", {{"id", "name"}, {"1", "Van"}}},
      {"quoted comma and line break", "a,\"x,y\nz\",b\nc\n", {{"a", "x,y\r\nz", "b"}, {"c"}}},
      {"doubled quotes", "\"say \"\"hi\"\"\",\"\"\n", {{"say \"hi\"", ""}}},
      {"final comma adds nothing", "a,b,\n", {{"a", "b"}}},
      {"leading and double commas", ",a,,b\n", {{"", "a", "", "b"}}},
      {"a lone comma", ",\n", {{""}}},
      {"empty line is a row without cells", "\na\n\nb", {{}, {"a"}, {}, {"b"}}},
      {"CR, LF and CR LF mixed", "a\rb\nc\r\nd", {{"a"}, {"b"}, {"c"}, {"d"}}},
      {"a comment inside a quoted field is skipped", "\"x\n#gone\ny\",z\n", {{"x\r\ny", "z"}}},
      {"an empty line inside a quoted field", "\"x\n\ny\"\n", {{"x\r\n\r\ny"}}},
      {"a record still open at the end is dropped", "a\n\"open,\nstill", {{"a"}}},
      {"quotes inside a plain field stay", "a\"b,c\n", {{"a\"b", "c"}}},
      {"a quote closing at the line end", "\"a\nb\"\nc", {{"a\r\nb"}, {"c"}}},
      {"text after a closing quote joins the field", "\"a\"b,c", {{"ab", "c"}}},
      {"no final line break", "a,b", {{"a", "b"}}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Read(c.text), c.rows) << c.name;
}

TEST(CSVLoaderTest, LookupsFindCellsInAscendingOrder) {
  CSVLoader loader;
  loader.ReadText("id,kind,kind\n1,van,bus\n2,bus,van\n3,van,van\n");
  EXPECT_EQ(loader.GetRows(), 4);
  EXPECT_EQ(loader.GetCols(), 3);
  EXPECT_EQ(loader.GetFirstIndexAtCol("van", 1), 1);
  EXPECT_EQ(loader.GetFirstIndexAtCol("truck", 1), -1);
  EXPECT_EQ(loader.GetIndexsAtCol("van", 1), (std::vector<int>{1, 3}));
  EXPECT_TRUE(loader.GetIndexsAtCol("truck", 1).empty());
  EXPECT_EQ(loader.GetFirstIndexAtRow("van", 3), 1);
  EXPECT_EQ(loader.GetIndexsAtRow("van", 3), (std::vector<int>{1, 2}));
  EXPECT_EQ(loader.GetFirstIndexAtRow("x", 3), -1);
  EXPECT_EQ(loader.GetValueAt(2, 1), "bus");
}

// The message of the error a lookup raises, or "" when it raises none.
template <class F>
std::string MessageOf(F lookup) {
  // ArgumentError becomes a fixed marker because the lookups put the offending index into its
  // text. Other exception types escape and fail the test.
  try {
    lookup();
  } catch (const Engine::InvalidOperationError& e) {
    return e.what();
  } catch (const Engine::ArgumentError&) {
    return "ArgumentError";
  }
  return "";
}

TEST(CSVLoaderTest, LookupsRaiseTheTableMessagesInOrder) {
  CSVLoader unread;
  EXPECT_EQ(MessageOf([&] { unread.GetRows(); }), "table尚未初始化,请检查是否成功读取");
  EXPECT_EQ(MessageOf([&] { unread.GetValueAt(-1, -1); }), "table尚未初始化,请检查是否成功读取");
  CSVLoader empty;
  // The comment line leaves a table that was read but has no rows, so GetRows answers 0 while
  // lookups that need a first row raise.
  empty.ReadText("#only a comment\n");
  EXPECT_EQ(empty.GetRows(), 0);
  EXPECT_EQ(MessageOf([&] { empty.GetCols(); }), "table内容为空");
  EXPECT_EQ(MessageOf([&] { empty.GetFirstIndexAtCol("a", 0); }), "table内容为空");

  CSVLoader loader;
  // The first row sets the column count, 3, but the second has one cell. Scanning column 1 for "x"
  // passes "b" and then fails on the short row, whereas scanning for "b" returns 0 before getting
  // there.
  loader.ReadText("a,b,c\nd\n");
  const int rows = loader.GetRows();
  struct Case {
    const char* name;
    std::function<void()> lookup;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"value past the last row", [&] { loader.GetValueAt(0, rows); }, "参数错误：row大于最大列"},
      {"value checks the row before the column", [&] { loader.GetValueAt(9, rows); },
       "参数错误：row大于最大列"},
      {"value past the last column", [&] { loader.GetValueAt(3, 0); }, "参数错误：col大于最大行"},
      {"first at a row past the end", [&] { loader.GetFirstIndexAtRow("a", rows); },
       "参数错误：cow大于最大列"},
      {"all at a row past the end", [&] { loader.GetIndexsAtRow("a", rows); }, "参数错误：cow大于最大列"},
      {"first at a column past the end", [&] { loader.GetFirstIndexAtCol("a", 3); },
       "参数错误：col大于最大行"},
      {"all at a column past the end", [&] { loader.GetIndexsAtCol("a", 3); }, "参数错误：col大于最大行"},
      {"negative row", [&] { loader.GetValueAt(0, -1); }, "ArgumentError"},
      {"negative column", [&] { loader.GetFirstIndexAtCol("a", -1); }, "ArgumentError"},
      {"negative row of a row scan", [&] { loader.GetIndexsAtRow("a", -2); }, "ArgumentError"},
      {"a short row reached by a column scan", [&] { loader.GetFirstIndexAtCol("x", 1); }, "ArgumentError"},
      {"a short row reached by a row scan", [&] { loader.GetIndexsAtRow("x", 1); }, "ArgumentError"},
      {"a cell past a short row", [&] { loader.GetValueAt(2, 1); }, "ArgumentError"},
      {"a match before the short row", [&] { loader.GetFirstIndexAtCol("b", 1); }, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(MessageOf(c.lookup), c.message) << c.name;
}

TEST(CSVLoaderTest, AnEmptyFirstLineGivesNoColumns) {
  CSVLoader loader;
  loader.ReadText("\na,b\n");
  // The column count is that of the first row, here empty, so column 0 is refused even in the row
  // holding "a".
  EXPECT_EQ(loader.GetCols(), 0);
  EXPECT_EQ(MessageOf([&] { loader.GetValueAt(0, 1); }), "参数错误：col大于最大行");
}

class CSVFileTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, std::string_view bytes) {
    auto path = world.dataFolder() / name;
    // Binary mode keeps line breaks untranslated, and the temporary stream closes at the end of
    // this statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }
  Engine::TestWorld world;
};

TEST_F(CSVFileTest, AByteOrderMarkOverridesTheGivenEncoding) {
  const std::string text = "名称,值\n货车,1\n";
  const Rows expected = {{"名称", "值"}, {"货车", "1"}};
  struct Case {
    const char* encoding;
    std::string bytes;
  };
  // The named encoding contradicts the bytes in each case, so only the mark can give the right
  // text. FF FE 00 00 also begins with the UTF-16LE mark FF FE, so the longer mark has to win. The
  // marks with zero bytes carry an explicit length because a plain C string would end at the first
  // zero.
  const std::vector<Case> cases = {
      {"GBK", "\xEF\xBB\xBF" + text},
      {"GBK", "\xFF\xFE" + Engine::Text::EncodeFromUtf8(text, "UTF-16LE")},
      {"UTF-8", "\xFE\xFF" + Engine::Text::EncodeFromUtf8(text, "UTF-16BE")},
      {"GBK", std::string("\xFF\xFE\0\0", 4) + Engine::Text::EncodeFromUtf8(text, "UTF-32LE")},
      {"UTF-8", std::string("\0\0\xFE\xFF", 4) + Engine::Text::EncodeFromUtf8(text, "UTF-32BE")},
  };
  for (const Case& c : cases) {
    CSVLoader loader;
    loader.ReadFile(Write("bom.csv", c.bytes), c.encoding);
    EXPECT_EQ(*loader.table(), expected) << c.encoding << " " << c.bytes.substr(0, 2);
  }
}

TEST_F(CSVFileTest, GbkAndInvalidUtf8) {
  CSVLoader loader;
  loader.ReadGBKFile(Write("gbk.csv", Engine::Text::Utf8ToGbk("车辆,\"大,货车\"\n")));
  EXPECT_EQ(*loader.table(), (Rows{{"车辆", "大,货车"}}));
  // FF can start no UTF-8 sequence and E4 opens a three-byte one that the line break cuts short;
  // each reads as one U+FFFD, the bytes EF BF BD.
  loader.ReadUTF8File(Write("bad.csv", "a\xFF,b\xE4\n"));
  EXPECT_EQ(*loader.table(), (Rows{{"a\xEF\xBF\xBD", "b\xEF\xBF\xBD"}}));
}

TEST_F(CSVFileTest, AFailedReadRaisesAndKeepsTheTable) {
  CSVLoader loader;
  loader.ReadUTF8File(Write("ok.csv", "a\n"));
  EXPECT_THROW(loader.ReadUTF8File((world.dataFolder() / "missing.csv").string()), Engine::IOError);
  EXPECT_THROW(loader.ReadFile(Write("ok2.csv", "b\n"), "NO-SUCH-ENCODING"), Engine::ArgumentError);
  // Opening a folder as a stream can succeed on Linux, so ReadFile tests for a directory itself.
  EXPECT_THROW(loader.ReadUTF8File(world.dataFolder().string()), Engine::IOError);
  EXPECT_EQ(*loader.table(), (Rows{{"a"}}));
}

}  // namespace
