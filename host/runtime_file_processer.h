// Template::RuntimeFileProcesser: downloads a zip archive of script modules over HTTPS and
// unpacks it for the next start. The archive never touches the folder in use: it unpacks into
// a fresh "<folder>.unpack" under persistent data, and only when every entry is written and
// "bundle.js" stands at its root does the folder become "<folder>.staged" and the bundle's
// MD5 get stored; the boot swaps a staged folder in before it picks the bundle. The hot-update
// check drives it; scripts cannot reach it.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/component.h"
#include "platform/engine/routine.h"

namespace Template {

// The digest slot that nothing in the host reads or writes.
struct JSMD5 {
  static inline std::string jsMD5;
};

class RuntimeFileProcesser : public Engine::Component {
 public:
  using ResultHandler = std::function<void(const std::string& result)>;

  // The one instance; a scene object "RuntimeFileProcesser" with the component is created
  // when it is absent or destroyed.
  static RuntimeFileProcesser* FileProcesser();
  // Downloads zipAddress (https only, also after redirects) and reports "success" or the empty
  // text to result. An address that is no URI stops before any request and reports nothing.
  static void Process(const std::string& zipAddress, ResultHandler result, const std::string& folderName);
  void ProcessFiles(const std::string& zipAddress, ResultHandler result, const std::string& folderName);

  // The stored "RuntimeFileAmount", or -1 when it is absent.
  static int GetNumberOfFiles();
  static void SetNumberOfFiles(int count);
  static bool IsFileFolderSaved(const std::string& name) { return !name.empty(); }
  // The files directly in the folder, sorted by path.
  static std::vector<std::string> GetFileName(const std::string& path);
  // Adds the files of the folder and of all its subfolders to the list.
  static void SearchFiles(std::vector<std::string>& list, const std::string& folder);

  // Unpacks an archive body into persistent-data path + "/" + folderName + ".unpack" and
  // stages it as described above; "success", or the empty text after an error line.
  static std::string UnpackArchive(std::span<const uint8_t> body, const std::string& folderName);

  // The whole-request time-out of a download, in seconds.
  static constexpr double kRequestTimeout = 300.0;

  ResultHandler _ResultHandler;
  std::string _KeyOfFolder = "RuntimeFileFolderName";
  std::string _KeyOfNumberOfFiles = "RuntimeFileAmount";

  // Forgets the cached instance; for tests.
  static void ResetStatics();

 private:
  Engine::Routine ProcessScriptRoutine(std::string zipAddress, std::string folderName);
  void Report(const std::string& result);
};

}  // namespace Template
