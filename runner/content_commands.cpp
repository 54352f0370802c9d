/*
 * Turns a text into an enciphered file, or a sheet into JSON, with a game folder's settings
 * loaded. Each command checks its word count and hands a lambda to WithGameFolder, which loads the
 * folder, runs the lambda and resets the application whether it finished or threw. The lambdas
 * report failure only by throwing.
 */
#include "runner/content_commands.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/csv2json.h"
#include "host/csv_loader.h"
#include "host/data_set.h"
#include "persistence/save_helper.h"
#include "platform/engine/application.h"
#include "platform/engine/errors.h"

namespace Runner {

namespace {

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // On Linux a directory can be opened for reading, so the stream test alone is not enough.
  if (!in || std::filesystem::is_directory(path)) throw Engine::IOError("Cannot open the file " + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the work with the game folder's facts in place, and puts them back afterwards.
template <class F>
int WithGameFolder(const std::string& game, std::ostream& err, F work) {
  try {
    // Inside the try block, so a folder that fails to load is reported and reset like failing
    // work.
    Engine::Application::LoadGameFolder(game);
    work();
  } catch (const std::exception& e) {
    err << e.what() << "\n";
    Engine::Application::Reset();
    return 1;
  }
  Engine::Application::Reset();
  return 0;
}

}  // namespace

int EncipherMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 3) {
    err << "usage: roadnest encipher <game-folder> <in-file> <out-file>\n";
    return 2;
  }
  return WithGameFolder(args[0], err, [&] {
    // Comes before CreateFile, so an unreadable input leaves the output file untouched.
    const std::string cipher =
        Template::SaveHelper::RijndaelEncrypt(ReadText(args[1]), Template::SaveHelper::M_KEY());
    Template::SaveHelper::CreateFile(args[2], cipher);
    out << "enciphered " << args[1] << " into " << args[2] << "\n";
  });
}

int Csv2JsonMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) {
    err << "usage: roadnest csv2json <game-folder> <sheet.csv>\n";
    return 2;
  }
  return WithGameFolder(args[0], err, [&] {
    Template::CSVLoader sheet;
    sheet.ReadUTF8File(args[1]);
    // The converter names its output after a spreadsheet file.
    const std::string name = std::filesystem::path(args[1]).stem().string() + ".xlsx";
    // Vehicles.csv is passed on as Vehicles.xlsx and ends up in Vehicles.json.
    CSV2Json::LoadData(Template::DataSet::FromCsv(sheet), name);
    out << "wrote " << CSV2Json::OutputPath(name) << "\n";
  });
}

}  // namespace Runner
