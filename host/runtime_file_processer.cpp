/*
 * Fetches a zip archive of scripts and prepares it as a staged folder for a later start. Process()
 * goes through the single instance to ProcessFiles(), which keeps the result handler and starts
 * the coroutine that sends the request. The request's callback passes a successful body to
 * UnpackArchive() and gives its text to Report(). UnpackArchive() turns an exception from any
 * unpacking step into an empty result, so the steps below it simply throw. The folder name and
 * file count also go to the player preferences, and separate helpers list files on disk.
 */
#include "host/runtime_file_processer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "host/init_manager.h"
#include "persistence/orvo_crypto.h"
#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/engine/game_object.h"
#include "platform/engine/log.h"
#include "platform/engine/player_prefs.h"
#include "platform/engine/world.h"
#include "platform/http/http_client.h"
#include "platform/http/http_client_request.h"
#include "platform/zip/zip_reader.h"

namespace Template {

namespace fs = std::filesystem;
using Engine::Log;

namespace {

Engine::Ref<RuntimeFileProcesser> instance;

constexpr const char* kFolderKey = "RuntimeFileFolderName";
constexpr const char* kAmountKey = "RuntimeFileAmount";
constexpr size_t kChunk = 2048;

// The entry name as a path below the unpack root, or an IOError for a name that could leave it
// (absolute, a drive prefix, a ".." component) or is empty.
std::string SafeRelativePath(const std::string& entryName) {
  // Backslashes become slashes before any check, so both spellings meet the same rules: "a\..\b"
  // turns into "a/../b" and is refused at its second component.
  std::string name = entryName;
  std::replace(name.begin(), name.end(), '\\', '/');
  if (name.empty()) throw Engine::FormatError("An archive entry has no name");
  if (name.front() == '/')
    throw Engine::FormatError("The archive entry \"" + entryName + "\" is an absolute path");
  if (name.size() >= 2 && name[1] == ':') {
    throw Engine::FormatError("The archive entry \"" + entryName + "\" has a drive prefix");
  }
  size_t start = 0;
  // Walks the components between slashes. For "a/b" the parts are "a" (start 0, end 1) and "b"
  // (start 2, end 3); start then becomes 4, past the size of 3, and the loop ends.
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string_view part(name.data() + start, end - start);
    // The whole component is compared, so a file name that merely begins with two dots, such as
    // "..a", is still accepted.
    if (part == "..") throw Engine::FormatError("The archive entry \"" + entryName + "\" leaves its folder");
    if (part.find('\0') != std::string_view::npos) {
      throw Engine::FormatError("The archive entry \"" + entryName + "\" holds a NUL");
    }
    start = end + 1;
  }
  return name;
}

void RemoveFolder(const fs::path& folder) {
  std::error_code ec;
  // A folder that does not exist is no error for remove_all, so this also works on the first
  // unpack.
  fs::remove_all(folder, ec);
  if (ec) throw Engine::IOError("Cannot remove " + folder.string() + ": " + ec.message());
}

// The steps of one unpack; raises on the first error.
void UnpackInto(std::span<const uint8_t> body, const fs::path& root) {
  // Cleared before anything can fail. The key therefore stays empty when the unpack stops early or
  // when no file in the archive lies in a subfolder.
  Engine::PlayerPrefs::SetString(kFolderKey, "");
  Log::Error("name");
  // Files left by an earlier attempt must go first, or they would be mixed with the entries of
  // this archive and be staged with them.
  RemoveFolder(root);
  Engine::ZipReader reader(body);
  fs::create_directories(root);
  std::set<std::string> made;
  bool topFolderSeen = false;
  int count = 0;
  std::vector<uint8_t> buffer(kChunk);
  const auto& entries = reader.entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    const Engine::ZipEntry& entry = entries[i];
    // Directory entries are neither created nor counted. Folders come from the paths of the files
    // below, so an empty folder in the archive does not appear on disk.
    if (entry.isDirectory) continue;
    ++count;
    std::string relative = SafeRelativePath(entry.name);
    size_t lastSlash = relative.rfind('/');
    if (lastSlash != std::string::npos) {
      // Only the first file that lies in a folder decides the stored name: "scripts/ui/a.js"
      // stores "scripts", and later entries leave it alone.
      if (!topFolderSeen) {
        topFolderSeen = true;
        std::string top = relative.substr(0, relative.find('/'));
        Log::Error(top + "name");
        Engine::PlayerPrefs::SetString(kFolderKey, top);
      }
      // Each parent folder once per unpack.
      size_t at = 0;
      // For "a/b/c.js" this creates "a" and then "a/b". The step past each slash that was found is
      // needed, or find() would return the same slash forever.
      while ((at = relative.find('/', at)) != std::string::npos) {
        std::string folder = relative.substr(0, at);
        if (!folder.empty() && made.insert(folder).second) fs::create_directories(root / folder);
        ++at;
      }
    }
    const fs::path file = root / relative;
    // Only plain files are written (a link entry's data lands as a file), truncated first so an
    // entry named twice leaves the later bytes.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) throw Engine::IOError("Cannot write " + file.string());
    auto stream = reader.Open(i);
    while (size_t n = stream.Read(buffer.data(), buffer.size())) {
      out.write(reinterpret_cast<const char*>(buffer.data()), static_cast<std::streamsize>(n));
    }
    // The stream buffers its output, so a full disk may show only when the rest is written.
    // Flushing before the test brings such an error to light here.
    out.flush();
    if (!out) throw Engine::IOError("Cannot write " + file.string());
  }
  // Reached only after every file has been written, so a failed unpack leaves the earlier count in
  // place. An entry name that occurs twice counts twice.
  Engine::PlayerPrefs::SetInt(kAmountKey, count);
}

}  // namespace

RuntimeFileProcesser* RuntimeFileProcesser::FileProcesser() {
  // Both tests are needed: the reference can be empty, and an object it still yields may already
  // be destroyed.
  if (RuntimeFileProcesser* current = instance.Get(); current != nullptr && current->alive()) return current;
  Engine::GameObject* object = Engine::GameObject::Create("RuntimeFileProcesser");
  instance = object->AddComponent<RuntimeFileProcesser>();
  return instance.Get();
}

// Drops only the reference and destroys nothing; the next FileProcesser() call creates a new scene
// object.
void RuntimeFileProcesser::ResetStatics() {
  instance = nullptr;
}

void RuntimeFileProcesser::Process(const std::string& zipAddress, ResultHandler result,
                                   const std::string& folderName) {
  FileProcesser()->ProcessFiles(zipAddress, std::move(result), folderName);
}

void RuntimeFileProcesser::ProcessFiles(const std::string& zipAddress, ResultHandler result,
                                        const std::string& folderName) {
  // There is one handler slot for the instance, so run one download at a time: a later call
  // replaces the handler of an earlier one.
  _ResultHandler = std::move(result);
  StartCoroutine(ProcessScriptRoutine(zipAddress, folderName));
}

void RuntimeFileProcesser::Report(const std::string& result) {
  if (_ResultHandler) _ResultHandler(result);
}

// The strings are taken by value so that the coroutine frame owns its copies; the references held
// by ProcessFiles() need not outlive the start of the routine.
Engine::Routine RuntimeFileProcesser::ProcessScriptRoutine(std::string zipAddress, std::string folderName) {
  std::optional<std::string> scheme = Engine::HttpClient::UrlScheme(zipAddress);
  // Not a URI: the download stops here and nothing is reported.
  if (!scheme) co_return;
  if (*scheme != "https") {
    // Downloaded code comes over HTTPS only.
    Log::Error("The hot-update archive must come over https, not " + *scheme + ": " + zipAddress);
    Report("");
    co_return;
  }
  // The answer can come after the component is destroyed, so the callback holds a checked
  // reference and its own copy of the folder name in place of a raw pointer.
  Engine::Ref<RuntimeFileProcesser> self(this);
  auto request = Engine::HttpClientRequest::Create(
      zipAddress,
      [self, folderName](Engine::HttpClientRequest& req, const Engine::HttpClientResponse* response) {
        RuntimeFileProcesser* processer = self.Get();
        // The component is gone: its result has no one to go to.
        if (processer == nullptr || !processer->alive()) return;
        switch (req.State()) {
          case Engine::HttpRequestState::Finished:
            // The response is read in this state only; the other cases do not touch the pointer.
            // Finished means that an answer came, so its status still has to be tested.
            if (response->IsSuccess()) {
              Log::Error("下载热更脚本成功:" + std::to_string(response->Data.size()));
              Log::Error("Path   -> " + Engine::Application::persistentDataPath() + "/" + folderName);
              processer->Report(UnpackArchive(response->Data, folderName));
            } else {
              Log::Error("请求下载热更脚本成功.但服务器返回失败 Status Code: " +
                         std::to_string(response->StatusCode) + "-" + response->Message +
                         " Message: " + response->DataAsText());
              processer->Report("");
            }
            break;
          case Engine::HttpRequestState::Error:
            if (req.Exception()) {
              Log::Error("下载热更脚本错误: " + req.Exception()->Message + "\n" +
                         req.Exception()->StackTrace);
            } else {
              Log::Error("下载热更脚本错误: No Exception");
            }
            processer->Report("");
            break;
          case Engine::HttpRequestState::Aborted:
            Log::Error("请求下载热更脚本失败");
            processer->Report("");
            break;
          case Engine::HttpRequestState::ConnectionTimedOut:
            Log::Error("请求下载热更脚本连接超时");
            processer->Report("");
            break;
          case Engine::HttpRequestState::TimedOut:
            Log::Error("下载热更脚本超时");
            processer->Report("");
            break;
          default:
            break;
        }
      });
  request->Timeout = kRequestTimeout;
  // The scheme test above sees only the first address; this setting holds the request to HTTPS
  // when it is redirected.
  request->HttpsOnly = true;
  request->Send();
  co_return;
}

std::string RuntimeFileProcesser::UnpackArchive(std::span<const uint8_t> body,
                                                const std::string& folderName) {
  const fs::path persistent = Engine::Application::persistentDataPath();
  // Both folders lie side by side under persistent data, so the later rename moves the finished
  // tree as a whole instead of copying its files.
  const fs::path unpack = persistent / (folderName + ".unpack");
  const fs::path staged = persistent / (folderName + ".staged");
  try {
    UnpackInto(body, unpack);
    std::error_code ec;
    if (!fs::is_regular_file(unpack / "bundle.js", ec)) {
      throw Engine::FormatError("The archive has no bundle.js at its root");
    }
    std::string md5 = Orvo::OrvoCrypto::MD5FromFilePath((unpack / "bundle.js").string());
    // A directory cannot be renamed onto one that still has content, so an older staged folder
    // that was not yet used is removed first.
    RemoveFolder(staged);
    fs::rename(unpack, staged, ec);
    if (ec) throw Engine::IOError("Cannot stage " + unpack.string() + ": " + ec.message());
    // Stored last, after the rename has succeeded. An archive that fails at any earlier step
    // leaves the stored digest as it was.
    InitManager::SetMd5(md5);
    return "success";
  } catch (const std::exception& e) {
    Log::Error(std::string("The downloaded scripts cannot be unpacked: ") + e.what());
    std::error_code ec;
    // The overload with an error code is used so that a failed clean-up does not throw out of the
    // handler; the empty result is still returned.
    fs::remove_all(unpack, ec);
    return "";
  }
}

int RuntimeFileProcesser::GetNumberOfFiles() {
  return Engine::PlayerPrefs::HasKey(kAmountKey) ? Engine::PlayerPrefs::GetInt(kAmountKey) : -1;
}

void RuntimeFileProcesser::SetNumberOfFiles(int count) {
  Engine::PlayerPrefs::SetInt(kAmountKey, count);
}

std::vector<std::string> RuntimeFileProcesser::GetFileName(const std::string& path) {
  std::vector<std::string> files;
  std::error_code ec;
  // A missing or unreadable folder sets the error code, which ends the loop before its first step,
  // so the caller gets an empty list and no exception.
  for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_regular_file(ec)) files.push_back(it->path().string());
  }
  // Directory iteration has no specified order; sorting makes the result repeatable.
  std::sort(files.begin(), files.end());
  return files;
}

void RuntimeFileProcesser::SearchFiles(std::vector<std::string>& list, const std::string& folder) {
  // The folder's own files come before those of its subfolders: with "b.js" and "a/c.js" the list
  // receives "b.js" first.
  for (auto& file : GetFileName(folder)) list.push_back(std::move(file));
  std::vector<std::string> folders;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Links to folders are not followed, since a link that points back to a parent would make the
    // recursion endless.
    if (it->is_directory(ec) && !it->is_symlink(ec)) folders.push_back(it->path().string());
  }
  std::sort(folders.begin(), folders.end());
  for (const auto& sub : folders) SearchFiles(list, sub);
}

}  // namespace Template
