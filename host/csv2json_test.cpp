/*
 * Checks the path from CSV text to the written JSON file: text goes through CSVLoader and
 * DataSet::FromCsv, and LoadData's output is compared as whole text. The fixture points the
 * process-wide Application facts at a test world's data folder, where the output is then expected,
 * and resets them afterwards. The failure tests put an earlier output in place first, to show that
 * a refused or failed conversion leaves it alone.
 */
#include "host/csv2json.h"

#include <gtest/gtest.h>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "host/csv_loader.h"
#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/engine/test_world.h"

namespace {

namespace fs = std::filesystem;
using Template::CSVLoader;
using Template::DataSet;

DataSet SheetOf(std::string_view csv) {
  CSVLoader loader;
  loader.ReadText(csv);
  return DataSet::FromCsv(loader);
}

class CSV2JsonTest : public ::testing::Test {
 protected:
  CSV2JsonTest() {
    Engine::ApplicationFacts facts;
    facts.dataPath = world.dataFolder().string();
    Engine::Application::SetFacts(facts);
    output = world.dataFolder() / "_GameAssets/Resources/JsonData/Vehicles.json";
  }
  ~CSV2JsonTest() override { Engine::Application::Reset(); }

  Engine::TestWorld world;
  fs::path output;
};

TEST(DataCellTest, CellsAreTypedByTheirText) {
  using Kind = Template::DataCell::Kind;
  struct Case {
    const char* text;
    Kind kind;
  };
  // "1,5" stays text because the Float style takes no group separator, and " " is not Empty, as
  // only a zero-length cell is.
  const Case cases[] = {{"", Kind::Empty},       {"12", Kind::Double},     {"-2.5e3", Kind::Double},
                        {"TRUE", Kind::Boolean}, {"fAlSe", Kind::Boolean}, {"yes", Kind::Text},
                        {"1,5", Kind::Text},     {"Infinity", Kind::Text}, {" ", Kind::Text}};
  for (const Case& c : cases) EXPECT_EQ(Template::DataCell::FromText(c.text).kind, c.kind) << c.text;
}

TEST_F(CSV2JsonTest, EachTypeWritesItsValueInColumnOrder) {
  // Van's 2.5 becomes 2 and Bus's 3.5 becomes 4, halves going to the even neighbour. The Bus line
  // ends in a comma, which adds no field, so its seven cells are padded to eight and plain comes
  // out as "". A string column keeps the cell's own text, hence "7" and "TRUE", and solo without
  // brackets is a one-element array.
  const DataSet sheet = SheetOf(
      "name,id,speed,electric,tags,sizes,weights,plain\n"
      "//string,int,double,bool,string[],int[],double[],string\n"
      "//comment row,1,1,TRUE,[],[],[],x\n"
      "Van,2.5,1.25,true,\"[a,b]\",\"[1, -2,3]\",[0.5],7\n"
      "Bus,3.5,-3,FALSE,[],[],\"[1e3,2]\",\n"
      "Cab,\" 42 \",0,False,solo,[],[],TRUE\n");
  CSV2Json::LoadData(sheet, "Vehicles.xlsx");
  EXPECT_EQ(
      Engine::TestWorld::ReadAll(output),
      R"([{"name":"Van","id":2,"speed":1.25,"electric":true,"tags":["a","b"],"sizes":[1,-2,3],)"
      R"("weights":[0.5],"plain":"7"},)"
      R"({"name":"Bus","id":4,"speed":-3.0,"electric":false,"tags":[],"sizes":[],"weights":[1000.0,2.0],)"
      R"("plain":""},)"
      R"({"name":"Cab","id":42,"speed":0.0,"electric":false,"tags":["solo"],"sizes":[],"weights":[],)"
      R"("plain":"TRUE"}])");
  EXPECT_EQ(CSV2Json::textListData.size(), 3u);
  EXPECT_TRUE(world.log().Contains(Engine::LogType::Error, "转化完成"));
}

TEST_F(CSV2JsonTest, ATypeRowWithoutSlashesIsData) {
  // Its "int" cell then does not convert.
  EXPECT_THROW(CSV2Json::LoadData(SheetOf("id\nint\n1\n"), "Vehicles.xlsx"), Engine::FormatError);
  CSV2Json::LoadData(SheetOf("name\nstring\nVan\n"), "Vehicles.xlsx");
  EXPECT_EQ(Engine::TestWorld::ReadAll(output), R"([{"name":"string"},{"name":"Van"}])");
}

TEST_F(CSV2JsonTest, EveryBadCellStopsTheConversionAndWritesNothing) {
  const char* kOld = "[\"earlier\"]";
  fs::create_directories(output.parent_path());
  std::ofstream(output) << kOld;
  struct Case {
    const char* name;
    const char* csv;
  };
  // 2147483648 is one past the int maximum. The quoted -2147483649x is no number, so it arrives as
  // a Text cell. An empty line and the field before the comma in ",1" both arrive as Empty cells,
  // the first through padding.
  const Case cases[] = {
      {"int from a word", "a\n//int\nvan\n"},
      {"int past 32 bits", "a\n//int\n2147483648\n"},
      {"int from an empty cell", "a\n//int\n\n"},
      {"int text past 32 bits", "a\n//int\n\"-2147483649x\"\n"},
      {"double from text", "a\n//double\nx\n"},
      {"double from an empty cell", "a,b\n//double,int\n,1\n"},
      {"double from a boolean", "a\n//double\nTRUE\n"},
      {"bool from a number", "a\n//bool\n1\n"},
      {"bool from an empty cell", "a,b\n//bool,int\n,1\n"},
      {"array from a number", "a\n//int[]\n5\n"},
      {"array from an empty cell", "a,b\n//int[],int\n,1\n"},
      {"array element not an int", "a\n//int[]\n\"[1,x]\"\n"},
      {"array element with a fraction", "a\n//int[]\n\"[1,2.5]\"\n"},
      {"array element not a number", "a\n//double[]\n\"[1,,2]\"\n"},
      {"unknown type", "a\n//float\n1\n"},
      {"duplicate key", "a,a\n//int,int\n1,2\n"},
      {"duplicate key without data rows", "a,a\n//int,int\n"},
      {"no key row", ""},
  };
  for (const Case& c : cases) {
    EXPECT_THROW(CSV2Json::LoadData(SheetOf(c.csv), "Vehicles.xlsx"), Engine::FormatError) << c.name;
    EXPECT_EQ(Engine::TestWorld::ReadAll(output), kOld) << c.name;
  }
  EXPECT_FALSE(world.log().Contains(Engine::LogType::Error, "转化完成"));
}

TEST_F(CSV2JsonTest, IntsRoundHalvesToEven) {
  // 2147483647.4 is accepted because it rounds to 2147483647, -0.5 gives 0 without a sign, and
  // TRUE counts as 1. The name has no .xlsx here and still leads to Vehicles.json.
  CSV2Json::LoadData(SheetOf("v\n//int\n0.5\n1.5\n2.5\n-2.5\n-0.5\n2147483647.4\n-2147483648\nTRUE\n"),
                     "Vehicles");
  EXPECT_EQ(Engine::TestWorld::ReadAll(output),
            R"([{"v":0},{"v":2},{"v":2},{"v":-2},{"v":0},{"v":2147483647},{"v":-2147483648},{"v":1}])");
}

TEST_F(CSV2JsonTest, NumbersIgnoreACommaDecimalProcessLocale) {
  // Copied into a string because a later setlocale call may overwrite the text this pointer refers
  // to.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "the locale de_DE.UTF-8 is missing; generate it with: localedef -i de_DE -f UTF-8 de_DE.UTF-8";
  // Under this locale strtod would stop at the dot of 1.5 and printf would write 1,5, which breaks
  // the JSON.
  CSV2Json::LoadData(SheetOf("d,l\n//double,double[]\n1.5,\"[0.25,3]\"\n"), "Vehicles.xlsx");
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(Engine::TestWorld::ReadAll(output), R"([{"d":1.5,"l":[0.25,3.0]}])");
}

TEST_F(CSV2JsonTest, AFailedWriteKeepsTheEarlierOutput) {
  CSV2Json::LoadData(SheetOf("a\n//int\n1\n"), "Vehicles.xlsx");
  const std::string earlier = Engine::TestWorld::ReadAll(output);
  // A folder where the temporary file would go makes the write fail.
  fs::path blocker = output;
  // Appends to the file name, giving Vehicles.json.tmp; /= would add a path component instead.
  blocker += ".tmp";
  // The inner folder keeps the blocker non-empty, so a plain remove cannot clear it out of the
  // way.
  fs::create_directories(blocker / "x");
  EXPECT_THROW(CSV2Json::LoadData(SheetOf("a\n//int\n2\n"), "Vehicles.xlsx"), Engine::IOError);
  EXPECT_EQ(Engine::TestWorld::ReadAll(output), earlier);
}

TEST_F(CSV2JsonTest, TheFileReadingEntryPointsDoNothing) {
  CSV2Json::ReadData("Vehicles.xlsx");
  CSV2Json::ReadDataForDefaultConfig("Vehicles.xlsx");
  // The sheet is one LoadData would accept, so the absent file shows that the call does nothing.
  CSV2Json::LoadDataForCrosswise(SheetOf("a\n//int\n1\n"), "Vehicles.xlsx");
  EXPECT_FALSE(fs::exists(output));
}

}  // namespace
