// The application facts: who the game is (identifier, version, company, product), where it
// runs (platform, editor and mobile flags, paths, language, network, screen) and its settings
// (layers, scenes, key texts, deployment settings). Read from the game folder's app.json; tests set them
// wholesale.
#pragma once

#include <array>
#include <atomic>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The platforms the engine can report. Names are the text forms in app.json.
enum class RuntimePlatform {
  OSXEditor,
  OSXPlayer,
  WindowsPlayer,
  WindowsEditor,
  IPhonePlayer,
  Android,
  LinuxPlayer,
  LinuxEditor,
  WebGLPlayer,
  TizenPlayer,
  PSP2,
  PS4,
  PSM,
  XboxOne,
  WiiU,
  tvOS,
  Switch,
};

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork,
};

// The engine's system languages, in the engine's order.
enum class SystemLanguage {
  Afrikaans,
  Arabic,
  Basque,
  Belarusian,
  Bulgarian,
  Catalan,
  Chinese,
  Czech,
  Danish,
  Dutch,
  English,
  Estonian,
  Faroese,
  Finnish,
  French,
  German,
  Greek,
  Hebrew,
  Hungarian,
  Icelandic,
  Indonesian,
  Italian,
  Japanese,
  Korean,
  Latvian,
  Lithuanian,
  Norwegian,
  Polish,
  Portuguese,
  Romanian,
  Russian,
  SerboCroatian,
  Slovak,
  Slovenian,
  Spanish,
  Swedish,
  Thai,
  Turkish,
  Ukrainian,
  Vietnamese,
  ChineseSimplified,
  ChineseTraditional,
  Unknown,
  Hindi,
};

const char* RuntimePlatformName(RuntimePlatform platform);
// Raises FormatError for a name that is no platform.
RuntimePlatform ParseRuntimePlatform(std::string_view name);
const char* NetworkReachabilityName(NetworkReachability reachability);
NetworkReachability ParseNetworkReachability(std::string_view name);
const char* SystemLanguageName(SystemLanguage language);
SystemLanguage ParseSystemLanguage(std::string_view name);

bool IsEditorPlatform(RuntimePlatform platform);
bool IsMobilePlatform(RuntimePlatform platform);

constexpr int kLayerCount = 32;

// Everything Application answers, as one value that a run or a test can replace.
struct ApplicationFacts {
  std::string identifier = "com.mellowfen.roadnest";
  std::string version = "1.0.0";
  std::string companyName = "Mellowfen";
  std::string productName = "Roadnest";
  RuntimePlatform platform = RuntimePlatform::Android;
  bool isEditor = false;
  bool isMobilePlatform = true;
  // Empty until a run or a test names one; the preference store does not save without it.
  std::string persistentDataPath;
  std::string dataPath;
  std::string streamingAssetsPath;
  SystemLanguage systemLanguage = SystemLanguage::English;
  NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  bool runInBackground = true;
  int screenWidth = 1080;
  int screenHeight = 1920;
  // Layer names by index; unnamed layers are empty.
  std::array<std::string, kLayerCount> layers = DefaultLayers();
  // Scene files relative to the game folder; the first is loaded first.
  std::vector<std::string> scenes;
  // Settings that hold keys and ids (save-file key, dump password, cipher salt and vector).
  std::map<std::string, std::string, std::less<>> keys;
  // Deployment settings: service hosts and the trust store of HTTPS requests. Every known
  // setting is present, empty unless app.json (or the test) sets it.
  std::map<std::string, std::string, std::less<>> settings = DefaultSettings();

  // Sets the platform with the editor and mobile flags that go with it.
  void SetPlatform(RuntimePlatform value);

  static std::array<std::string, kLayerCount> DefaultLayers();
  // HOT_UPDATE_CONFIG_HOST, GEO_IP_HOST, HTTP_CA_FILE and CLOUD_SAVE_HOST, all empty.
  static std::map<std::string, std::string, std::less<>> DefaultSettings();
};

class Application {
 public:
  // Reads `<gameFolder>/app.json`. The persistent-data path is `dataDir` when given, else
  // "build/data/<identifier>" under the working folder; it never lies inside the game folder
  // (a `dataDir` inside it raises ArgumentError). Raises IOError when the file cannot be
  // read and FormatError when it is not the documented layout.
  static ApplicationFacts LoadFacts(const std::filesystem::path& gameFolder,
                                    const std::optional<std::filesystem::path>& dataDir = {});
  // The same from the text of an app.json.
  static ApplicationFacts ParseFacts(std::string_view json, const std::filesystem::path& gameFolder,
                                     const std::optional<std::filesystem::path>& dataDir = {});
  // LoadFacts, then SetFacts.
  static void LoadGameFolder(const std::filesystem::path& gameFolder,
                             const std::optional<std::filesystem::path>& dataDir = {});

  static const ApplicationFacts& Facts();
  static void SetFacts(ApplicationFacts facts);
  // Back to the built-in facts, no quit request.
  static void Reset();

  static const std::string& identifier() { return Facts().identifier; }
  static const std::string& version() { return Facts().version; }
  static const std::string& companyName() { return Facts().companyName; }
  static const std::string& productName() { return Facts().productName; }
  static RuntimePlatform platform() { return Facts().platform; }
  static bool isEditor() { return Facts().isEditor; }
  static bool isMobilePlatform() { return Facts().isMobilePlatform; }
  static const std::string& persistentDataPath() { return Facts().persistentDataPath; }
  static const std::string& dataPath() { return Facts().dataPath; }
  static const std::string& streamingAssetsPath() { return Facts().streamingAssetsPath; }
  static SystemLanguage systemLanguage() { return Facts().systemLanguage; }
  static NetworkReachability internetReachability() { return Facts().internetReachability; }
  static bool runInBackground() { return Facts().runInBackground; }
  static void SetRunInBackground(bool value);
  static int screenWidth() { return Facts().screenWidth; }
  static int screenHeight() { return Facts().screenHeight; }
  static const std::vector<std::string>& scenes() { return Facts().scenes; }

  // Name of a layer index; empty for an unnamed layer or an index outside 0-31.
  static std::string LayerToName(int layer);
  // Index of a named layer, -1 when no layer has that name.
  static int NameToLayer(std::string_view name);

  // A key setting by name; none when app.json (or the test) does not set it.
  static std::optional<std::string> Key(std::string_view name);
  // A deployment setting by name; the empty text when it is unset or unknown.
  static std::string Setting(std::string_view name);

  // Records a quit request; the runner ends the run after the current frame with the code.
  static void Quit(int exitCode = 0);
  static std::optional<int> QuitRequested();
  static void ClearQuitRequest();
};

}  // namespace Engine
