/*
 * Keeps the process-wide facts about the game and fills them from app.json. LoadGameFolder reads
 * the file, ParseFacts checks it and builds a complete ApplicationFacts value over the built-in
 * defaults, and SetFacts then replaces the shared one, so a file that is refused leaves the old
 * facts in force. Getters read that shared value from Current. Enum tables translate between
 * values and the names in the file, and a quit request lives apart in two atomics.
 */
#include "platform/engine/application.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "platform/engine/errors.h"
#include "platform/engine/json_text.h"

namespace Engine {

namespace {

// Linear search by value; a value with no row gives the empty text, not an error.
template <typename E, size_t N>
const char* NameOf(const std::pair<E, const char*> (&table)[N], E value) {
  for (const auto& entry : table) {
    if (entry.first == value) return entry.second;
  }
  return "";
}

// Exact and case-sensitive, so "android" finds nothing; the caller turns that into its own error.
template <typename E, size_t N>
std::optional<E> ValueOf(const std::pair<E, const char*> (&table)[N], std::string_view name) {
  for (const auto& entry : table) {
    if (name == entry.second) return entry.first;
  }
  return std::nullopt;
}

using P = RuntimePlatform;
// Serves both directions, so a new platform needs its row here: without it the name is empty and
// parsing refuses it.
constexpr std::pair<P, const char*> kPlatforms[] = {
    {P::OSXEditor, "OSXEditor"},
    {P::OSXPlayer, "OSXPlayer"},
    {P::WindowsPlayer, "WindowsPlayer"},
    {P::WindowsEditor, "WindowsEditor"},
    {P::IPhonePlayer, "IPhonePlayer"},
    {P::Android, "Android"},
    {P::LinuxPlayer, "LinuxPlayer"},
    {P::LinuxEditor, "LinuxEditor"},
    {P::WebGLPlayer, "WebGLPlayer"},
    {P::TizenPlayer, "TizenPlayer"},
    {P::PSP2, "PSP2"},
    {P::PS4, "PS4"},
    {P::PSM, "PSM"},
    {P::XboxOne, "XboxOne"},
    {P::WiiU, "WiiU"},
    {P::tvOS, "tvOS"},
    {P::Switch, "Switch"},
};

using N = NetworkReachability;
constexpr std::pair<N, const char*> kReachability[] = {
    {N::NotReachable, "NotReachable"},
    {N::ReachableViaCarrierDataNetwork, "ReachableViaCarrierDataNetwork"},
    {N::ReachableViaLocalAreaNetwork, "ReachableViaLocalAreaNetwork"},
};

using L = SystemLanguage;
// Rows are found by value, not by position, so their order need not follow the enum.
constexpr std::pair<L, const char*> kLanguages[] = {
    {L::Afrikaans, "Afrikaans"},
    {L::Arabic, "Arabic"},
    {L::Basque, "Basque"},
    {L::Belarusian, "Belarusian"},
    {L::Bulgarian, "Bulgarian"},
    {L::Catalan, "Catalan"},
    {L::Chinese, "Chinese"},
    {L::Czech, "Czech"},
    {L::Danish, "Danish"},
    {L::Dutch, "Dutch"},
    {L::English, "English"},
    {L::Estonian, "Estonian"},
    {L::Faroese, "Faroese"},
    {L::Finnish, "Finnish"},
    {L::French, "French"},
    {L::German, "German"},
    {L::Greek, "Greek"},
    {L::Hebrew, "Hebrew"},
    {L::Hungarian, "Hungarian"},
    {L::Icelandic, "Icelandic"},
    {L::Indonesian, "Indonesian"},
    {L::Italian, "Italian"},
    {L::Japanese, "Japanese"},
    {L::Korean, "Korean"},
    {L::Latvian, "Latvian"},
    {L::Lithuanian, "Lithuanian"},
    {L::Norwegian, "Norwegian"},
    {L::Polish, "Polish"},
    {L::Portuguese, "Portuguese"},
    {L::Romanian, "Romanian"},
    {L::Russian, "Russian"},
    {L::SerboCroatian, "SerboCroatian"},
    {L::Slovak, "Slovak"},
    {L::Slovenian, "Slovenian"},
    {L::Spanish, "Spanish"},
    {L::Swedish, "Swedish"},
    {L::Thai, "Thai"},
    {L::Turkish, "Turkish"},
    {L::Ukrainian, "Ukrainian"},
    {L::Vietnamese, "Vietnamese"},
    {L::ChineseSimplified, "ChineseSimplified"},
    {L::ChineseTraditional, "ChineseTraditional"},
    {L::Unknown, "Unknown"},
    {L::Hindi, "Hindi"},
};

// Created on first use, so it is ready even for code that runs during static initialization. It
// has no lock, unlike the quit request.
ApplicationFacts& Current() {
  static ApplicationFacts facts;
  return facts;
}

// Quit may be requested from a log hook or an SDK callback off the main thread.
std::atomic<bool> gQuitRequested{false};
std::atomic<int> gQuitCode{0};

// Prefixes the message, as in app.json: missing "identifier"; noreturn lets Optional end in this
// call without a return value.
[[noreturn]] void Bad(const std::string& what) {
  throw FormatError("app.json: " + what);
}

std::string RequireString(const nlohmann::json& json, const char* member) {
  const auto it = json.find(member);
  if (it == json.end()) Bad(std::string("missing \"") + member + "\"");
  if (!it->is_string()) Bad(std::string("\"") + member + "\" is not a text");
  return it->get<std::string>();
}

// Only a missing member gives the fallback; a present null or wrong type is an error. Numbers
// convert, so a width of 1080.5 is read as 1080.
template <typename T>
T Optional(const nlohmann::json& json, const char* member, T fallback) {
  const auto it = json.find(member);
  if (it == json.end()) return fallback;
  try {
    return it->get<T>();
  } catch (const nlohmann::json::exception&) {
    Bad(std::string("\"") + member + "\" has the wrong type: " + DescribeJson(*it));
  }
}

// Compares whole path parts after resolving links, so /g/app2 is not inside /g/app although the
// text begins alike. A folder counts as inside itself, and the paths need not exist yet.
bool IsInside(const std::filesystem::path& inner, const std::filesystem::path& outer) {
  const auto a = std::filesystem::weakly_canonical(inner);
  const auto b = std::filesystem::weakly_canonical(outer);
  auto ai = a.begin();
  for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
    if (bi->empty()) continue;  // trailing separator
    if (ai == a.end() || *ai != *bi) return false;
  }
  return true;
}

}  // namespace

const char* RuntimePlatformName(RuntimePlatform platform) {
  return NameOf(kPlatforms, platform);
}

RuntimePlatform ParseRuntimePlatform(std::string_view name) {
  if (auto value = ValueOf(kPlatforms, name)) return *value;
  throw FormatError("unknown platform: " + std::string(name));
}

const char* NetworkReachabilityName(NetworkReachability reachability) {
  return NameOf(kReachability, reachability);
}

NetworkReachability ParseNetworkReachability(std::string_view name) {
  if (auto value = ValueOf(kReachability, name)) return *value;
  throw FormatError("unknown network reachability: " + std::string(name));
}

const char* SystemLanguageName(SystemLanguage language) {
  return NameOf(kLanguages, language);
}

SystemLanguage ParseSystemLanguage(std::string_view name) {
  if (auto value = ValueOf(kLanguages, name)) return *value;
  throw FormatError("unknown system language: " + std::string(name));
}

bool IsEditorPlatform(RuntimePlatform platform) {
  return platform == P::OSXEditor || platform == P::WindowsEditor || platform == P::LinuxEditor;
}

// Every other platform counts as not mobile, tvOS and Switch included.
bool IsMobilePlatform(RuntimePlatform platform) {
  return platform == P::Android || platform == P::IPhonePlayer;
}

// Overwrites both flags, so a flag that departs from the platform has to be set after this call.
void ApplicationFacts::SetPlatform(RuntimePlatform value) {
  platform = value;
  isEditor = IsEditorPlatform(value);
  isMobilePlatform = IsMobilePlatform(value);
}

std::array<std::string, kLayerCount> ApplicationFacts::DefaultLayers() {
  std::array<std::string, kLayerCount> layers;
  layers[0] = "Default";
  layers[1] = "TransparentFX";
  layers[2] = "Ignore Raycast";
  layers[4] = "Water";
  layers[5] = "UI";
  layers[8] = "WorldUI";
  return layers;
}

std::map<std::string, std::string, std::less<>> ApplicationFacts::DefaultSettings() {
  return {{"HOT_UPDATE_CONFIG_HOST", ""}, {"GEO_IP_HOST", ""}, {"HTTP_CA_FILE", ""}, {"CLOUD_SAVE_HOST", ""}};
}

// Order matters in places: the identifier comes before the persistent path built from it, and the
// platform before its flags.
ApplicationFacts Application::ParseFacts(std::string_view text, const std::filesystem::path& gameFolder,
                                         const std::optional<std::filesystem::path>& dataDir) {
  nlohmann::json json;
  try {
    json = ParseJson(text);
  } catch (const FormatError& e) {
    Bad(e.what());
  }
  if (!json.is_object()) Bad("the root is not an object");

  ApplicationFacts facts;
  facts.identifier = RequireString(json, "identifier");
  // The identifier becomes one folder name under build/data, so separators and the dot names,
  // which would lead to another folder, are refused; this holds even when dataDir is given.
  if (facts.identifier.empty() || facts.identifier.find_first_of("/\\") != std::string::npos ||
      facts.identifier == "." || facts.identifier == "..") {
    Bad("\"identifier\" is not a usable name: " + facts.identifier);
  }
  facts.version = Optional<std::string>(json, "version", facts.version);
  facts.companyName = Optional<std::string>(json, "company", facts.companyName);
  facts.productName = Optional<std::string>(json, "product", facts.productName);
  // The default goes through its text name and back, so it too needs a row in kPlatforms.
  facts.SetPlatform(
      ParseRuntimePlatform(Optional<std::string>(json, "platform", RuntimePlatformName(facts.platform))));
  // Read after SetPlatform, so the file can override the derived flag: WindowsEditor gives true
  // unless "isEditor" is false.
  facts.isEditor = Optional<bool>(json, "isEditor", facts.isEditor);
  facts.isMobilePlatform = Optional<bool>(json, "isMobilePlatform", facts.isMobilePlatform);
  facts.systemLanguage = ParseSystemLanguage(
      Optional<std::string>(json, "systemLanguage", SystemLanguageName(facts.systemLanguage)));
  facts.internetReachability = ParseNetworkReachability(Optional<std::string>(
      json, "internetReachability", NetworkReachabilityName(facts.internetReachability)));
  facts.runInBackground = Optional<bool>(json, "runInBackground", facts.runInBackground);

  if (auto it = json.find("screen"); it != json.end()) {
    if (!it->is_object()) Bad("\"screen\" is not an object");
    facts.screenWidth = Optional<int>(*it, "width", facts.screenWidth);
    facts.screenHeight = Optional<int>(*it, "height", facts.screenHeight);
    // Checked after both reads, since a file may give one side and keep the default for the other.
    if (facts.screenWidth <= 0 || facts.screenHeight <= 0) Bad("the screen size is not positive");
  }

  if (auto it = json.find("layers"); it != json.end()) {
    // The bound keeps the loop below within the fixed array of kLayerCount names.
    if (!it->is_array() || it->size() > kLayerCount) Bad("\"layers\" is not a list of 32 or fewer");
    // A given list replaces the default names whole: ["A", "B"] leaves indexes 2 to 31 empty, so
    // "UI" is gone.
    facts.layers = {};
    for (size_t i = 0; i < it->size(); ++i) {
      if (!(*it)[i].is_string()) Bad("layer " + std::to_string(i) + " is not a text");
      facts.layers[i] = (*it)[i].get<std::string>();
    }
  }

  facts.scenes = Optional<std::vector<std::string>>(json, "scenes", {});

  if (auto it = json.find("keys"); it != json.end()) {
    if (!it->is_object()) Bad("\"keys\" is not an object");
    for (const auto& [name, value] : it->items()) {
      if (!value.is_string()) Bad("key \"" + name + "\" is not a text");
      facts.keys.emplace(name, value.get<std::string>());
    }
  }

  if (auto it = json.find("settings"); it != json.end()) {
    if (!it->is_object()) Bad("\"settings\" is not an object");
    for (const auto& [name, value] : it->items()) {
      if (!value.is_string()) Bad("setting \"" + name + "\" is not a text");
      // Assigned, not emplaced, because the known settings are already there with empty values and
      // emplace would keep those.
      facts.settings[name] = value.get<std::string>();
    }
  }

  // Normalized by text alone, so the folder need not exist; a trailing slash survives this and is
  // cut below.
  const std::filesystem::path folder = std::filesystem::absolute(gameFolder).lexically_normal();
  facts.dataPath = folder.string();
  if (!facts.dataPath.empty() && facts.dataPath.back() == '/') facts.dataPath.pop_back();
  facts.streamingAssetsPath = (std::filesystem::path(facts.dataPath) / "StreamingAssets").string();
  std::filesystem::path persistent =
      dataDir ? std::filesystem::absolute(*dataDir)
              : std::filesystem::absolute(std::filesystem::path("build") / "data" / facts.identifier);
  persistent = persistent.lexically_normal();
  // The default path can fail here too: with the working folder as the game folder, build/data
  // lies inside it.
  if (IsInside(persistent, folder)) {
    throw ArgumentError("the persistent-data folder lies inside the game folder: " + persistent.string());
  }
  facts.persistentDataPath = persistent.string();
  if (facts.persistentDataPath.size() > 1 && facts.persistentDataPath.back() == '/') {
    facts.persistentDataPath.pop_back();
  }
  return facts;
}

ApplicationFacts Application::LoadFacts(const std::filesystem::path& gameFolder,
                                        const std::optional<std::filesystem::path>& dataDir) {
  const std::filesystem::path file = gameFolder / "app.json";
  // Binary, so the parser gets the bytes as they are, without line-end translation.
  std::ifstream in(file, std::ios::binary);
  if (!in) throw IOError("cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) throw IOError("cannot read " + file.string());
  return ParseFacts(text.str(), gameFolder, dataDir);
}

void Application::LoadGameFolder(const std::filesystem::path& gameFolder,
                                 const std::optional<std::filesystem::path>& dataDir) {
  SetFacts(LoadFacts(gameFolder, dataDir));
}

// The reference is to the live value, so SetFacts and Reset change what it shows; copy a text that
// must outlast them.
const ApplicationFacts& Application::Facts() {
  return Current();
}

void Application::SetFacts(ApplicationFacts facts) {
  Current() = std::move(facts);
}

void Application::Reset() {
  Current() = ApplicationFacts{};
  ClearQuitRequest();
}

void Application::SetRunInBackground(bool value) {
  Current().runInBackground = value;
}

std::string Application::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Current().layers[layer];
}

int Application::NameToLayer(std::string_view name) {
  // Unnamed layers are stored as empty text, so without this check an empty name would match the
  // first of them, index 3 by default.
  if (name.empty()) return -1;
  const auto& layers = Current().layers;
  // The lowest index wins when two layers share a name.
  for (int i = 0; i < kLayerCount; ++i) {
    if (layers[i] == name) return i;
  }
  return -1;
}

// Unlike Setting, this tells an unset key from one set to the empty text. The map's std::less<>
// lets find take the string_view without building a string.
std::optional<std::string> Application::Key(std::string_view name) {
  const auto& keys = Current().keys;
  const auto it = keys.find(name);
  if (it == keys.end()) return std::nullopt;
  return it->second;
}

std::string Application::Setting(std::string_view name) {
  const auto& settings = Current().settings;
  const auto it = settings.find(name);
  return it == settings.end() ? std::string() : it->second;
}

// The code is stored before the flag, so a reader that sees the flag also finds the code in place.
// A second call replaces the first code.
void Application::Quit(int exitCode) {
  gQuitCode.store(exitCode);
  gQuitRequested.store(true);
}

std::optional<int> Application::QuitRequested() {
  if (!gQuitRequested.load()) return std::nullopt;
  return gQuitCode.load();
}

void Application::ClearQuitRequest() {
  gQuitRequested.store(false);
  gQuitCode.store(0);
}

}  // namespace Engine
