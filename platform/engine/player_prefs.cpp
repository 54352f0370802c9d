/*
 * Keeps the preferences in memory as one sorted map and stores them as an XML file named after the
 * application. Every access goes through Loaded, which reads the file on first use and again when
 * the data path or identifier changes. Setters and deletes change memory only; Save writes the
 * whole map out. A file that cannot be parsed is renamed, and one that can be neither read nor
 * moved blocks saving so that it is not overwritten.
 */
#include "platform/engine/player_prefs.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <pugixml.hpp>
#include <sstream>
#include <system_error>

#include "platform/engine/application.h"
#include "platform/engine/errors.h"
#include "platform/engine/file_commit.h"
#include "platform/engine/log.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

struct Store {
  // The transparent comparison lets a string_view be looked up without building a string.
  std::map<std::string, PlayerPrefs::Entry, std::less<>> entries;
  bool loaded = false;
  // Set when the file exists but could not be read or set aside: saving would overwrite it.
  bool blocked = false;
  // The facts the entries were loaded for; a change of either means another file.
  std::string loadedPath;
  std::string loadedIdentifier;
};

Store& TheStore() {
  static Store store;
  return store;
}

// Text keeps every character: spaces around it, line ends, escapes as written.
constexpr unsigned kParseFlags =
    (pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_declaration) & ~pugi::parse_eol;

// Nine significant digits are enough to read any float back exactly: 0.1f is written as
// 0.100000001. The special values get fixed spellings, which ParseFloat matches.
std::string FloatText(float value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 9);
  return std::string(buffer, result.ptr);
}

std::optional<float> ParseFloat(std::string_view text) {
  if (text == "NaN") return std::nanf("");
  if (text == "Infinity") return INFINITY;
  if (text == "-Infinity") return -INFINITY;
  float value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text, so an empty text, "1.5x" or a value out of range gives no
  // result.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// Accepts only a whole decimal number that fits 32 bits: "12a" leaves text over and 2147483648 is
// out of range, so both give no result.
std::optional<int32_t> ParseInt(std::string_view text) {
  int32_t value = 0;
  auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return value;
}

// Reads the entries of a parsed file; none when the document is not a preference map.
std::optional<std::map<std::string, PlayerPrefs::Entry, std::less<>>> ReadEntries(
    const pugi::xml_document& doc, std::string& problem) {
  const pugi::xml_node map = doc.document_element();
  if (std::string_view(map.name()) != "map") {
    problem = "the root element is not <map>";
    return std::nullopt;
  }
  // Filled locally and returned only when every entry is valid, so a bad entry halfway through
  // does not leave a partial store.
  std::map<std::string, PlayerPrefs::Entry, std::less<>> entries;
  for (pugi::xml_node node : map.children()) {
    // Comments and the white space between entries, which the parse flags keep, are nodes too.
    if (node.type() != pugi::node_element) continue;
    const std::string_view kind = node.name();
    const pugi::xml_attribute name = node.attribute("name");
    if (!name) {
      problem = "an entry without a name";
      return std::nullopt;
    }
    PlayerPrefs::Entry entry;
    entry.key = name.value();
    if (kind == "int") {
      // A missing value attribute reads as empty text, which ParseInt refuses, so it is reported
      // like a bad number.
      auto value = ParseInt(node.attribute("value").value());
      if (!value) {
        problem = "an int entry whose value is not an integer";
        return std::nullopt;
      }
      entry.kind = PlayerPrefs::Kind::Int;
      entry.intValue = *value;
    } else if (kind == "float") {
      auto value = ParseFloat(node.attribute("value").value());
      if (!value) {
        problem = "a float entry whose value is not a number";
        return std::nullopt;
      }
      entry.kind = PlayerPrefs::Kind::Float;
      entry.floatValue = *value;
    } else if (kind == "string") {
      entry.kind = PlayerPrefs::Kind::String;
      entry.stringValue = node.text().get();
    } else {
      problem = "an entry of the unknown kind <" + std::string(kind) + ">";
      return std::nullopt;
    }
    // Copied first because the entry is moved away in the next statement.
    std::string key = entry.key;
    // When a name occurs twice, the later entry wins.
    entries.insert_or_assign(std::move(key), std::move(entry));
  }
  return entries;
}

// Moves a file that cannot be read as preferences out of the way, keeping it for inspection.
bool SetAside(const fs::path& file) {
  // For prefs.xml the names tried are prefs.xml.corrupt, prefs.xml.1.corrupt, prefs.xml.2.corrupt
  // and so on, so earlier kept files stay.
  fs::path target = file;
  target += ".corrupt";
  for (int i = 1; fs::exists(target) && i < 1000; ++i) {
    target = file;
    target += "." + std::to_string(i) + ".corrupt";
  }
  std::error_code ec;
  fs::rename(file, target, ec);
  if (ec) {
    Log::Error("PlayerPrefs: cannot set aside " + file.string() + ": " + ec.message());
    return false;
  }
  Log::Error("PlayerPrefs: kept the unreadable file as " + target.string());
  return true;
}

// Replaces the whole store with what the file holds; unsaved changes are dropped. Every failure is
// logged and leaves the store empty but usable.
void Load(Store& store) {
  store.entries.clear();
  store.blocked = false;
  // Set before anything can fail, so a bad file is reported once and not again at each access.
  store.loaded = true;
  store.loadedPath = Application::persistentDataPath();
  store.loadedIdentifier = Application::identifier();
  // Without a data path the preferences live in memory only, and Save refuses.
  if (store.loadedPath.empty()) return;

  const fs::path file = PlayerPrefs::FilePath();
  std::error_code ec;
  // A missing file is the normal first start and sets no error. An error means it is unknown
  // whether a file exists, so saving is blocked.
  if (!fs::exists(file, ec)) {
    if (ec) {
      Log::Error("PlayerPrefs: cannot look for " + file.string() + ": " + ec.message());
      store.blocked = true;
    }
    return;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  // An empty file marks the text stream as failed, not the input, so it goes on to the parser
  // instead of counting as unreadable.
  if (in) text << in.rdbuf();
  if (!in || in.bad()) {
    Log::Error("PlayerPrefs: cannot read " + file.string() + "; the store starts empty");
    store.blocked = true;
    return;
  }
  const std::string content = text.str();
  pugi::xml_document doc;
  std::string problem;
  const pugi::xml_parse_result parsed =
      doc.load_buffer(content.data(), content.size(), kParseFlags, pugi::encoding_utf8);
  std::optional<std::map<std::string, PlayerPrefs::Entry, std::less<>>> entries;
  if (!parsed) {
    problem = std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
  } else {
    entries = ReadEntries(doc, problem);
  }
  if (!entries) {
    Log::Error("PlayerPrefs: " + file.string() + " is not a preference file (" + problem +
               "); the store starts empty");
    // Once the bad file is renamed its path is free and saving may go on; if the rename failed,
    // saving stays blocked.
    store.blocked = !SetAside(file);
    return;
  }
  store.entries = std::move(*entries);
}

// The way to reach an up-to-date store. A change of data path or identifier loads the other file
// and drops unsaved values, so Save has to come before such a change.
Store& Loaded() {
  Store& store = TheStore();
  if (!store.loaded || store.loadedPath != Application::persistentDataPath() ||
      store.loadedIdentifier != Application::identifier()) {
    Load(store);
  }
  return store;
}

// The pointer leads into the store, so it holds only until the entry is deleted or the store is
// loaded again.
const PlayerPrefs::Entry* Find(std::string_view key) {
  Store& store = Loaded();
  auto it = store.entries.find(key);
  return it == store.entries.end() ? nullptr : &it->second;
}

// The preference file is XML, which cannot hold U+0000: such a key or text would come back cut.
void CheckStorable(std::string_view what, std::string_view text) {
  if (text.find('\0') == std::string_view::npos) return;
  std::string shown;
  // Shows at most the first 60 bytes, with each U+0000 written as \0 so that the message itself is
  // not cut.
  for (char c : text.substr(0, 60)) shown += c == '\0' ? std::string("\\0") : std::string(1, c);
  throw ArgumentError("PlayerPrefs: a " + std::string(what) +
                      " cannot hold U+0000 (the preference file cannot store it): \"" + shown + "\"");
}

// Finds the entry for a key or adds an empty one. The key is checked first, so a refused key
// leaves the store unchanged. The caller sets the kind and value.
PlayerPrefs::Entry& Slot(std::string_view key) {
  CheckStorable("key", key);
  Store& store = Loaded();
  auto it = store.entries.find(key);
  if (it == store.entries.end()) {
    it = store.entries.emplace(std::string(key), PlayerPrefs::Entry{}).first;
    it->second.key = std::string(key);
  }
  return it->second;
}

}  // namespace

void PlayerPrefs::SetInt(std::string_view key, int32_t value) {
  Entry& entry = Slot(key);
  entry.kind = Kind::Int;
  entry.intValue = value;
  // The fields of the other kinds are cleared so that Entries shows no value left from an earlier
  // kind.
  entry.floatValue = 0;
  entry.stringValue.clear();
}

void PlayerPrefs::SetFloat(std::string_view key, float value) {
  Entry& entry = Slot(key);
  entry.kind = Kind::Float;
  entry.intValue = 0;
  entry.floatValue = value;
  entry.stringValue.clear();
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
  // Checked before Slot, which would otherwise already have added an empty entry for a text that
  // is then refused.
  CheckStorable("text", value);
  Entry& entry = Slot(key);
  entry.kind = Kind::String;
  entry.intValue = 0;
  entry.floatValue = 0;
  entry.stringValue.assign(value);
}

int32_t PlayerPrefs::GetInt(std::string_view key, int32_t defaultValue) {
  const Entry* entry = Find(key);
  // Kinds are not converted: a key set with SetFloat gives the default here, even if its value is
  // whole.
  return entry && entry->kind == Kind::Int ? entry->intValue : defaultValue;
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  const Entry* entry = Find(key);
  return entry && entry->kind == Kind::Float ? entry->floatValue : defaultValue;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  const Entry* entry = Find(key);
  return entry && entry->kind == Kind::String ? entry->stringValue : std::string(defaultValue);
}

bool PlayerPrefs::HasKey(std::string_view key) {
  return Find(key) != nullptr;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
  Store& store = Loaded();
  auto it = store.entries.find(key);
  if (it != store.entries.end()) store.entries.erase(it);
}

void PlayerPrefs::DeleteAll() {
  Loaded().entries.clear();
}

// Writes every entry to the file and returns false, after logging the reason, when there is no
// path, the store is blocked or the write fails. The values in memory stay either way.
bool PlayerPrefs::Save() {
  Store& store = Loaded();
  if (store.loadedPath.empty()) {
    Log::Error("PlayerPrefs: no persistent-data path; the preferences are not saved");
    return false;
  }
  const fs::path file = FilePath();
  if (store.blocked) {
    Log::Error("PlayerPrefs: " + file.string() + " could not be read or set aside; not overwriting it");
    return false;
  }

  pugi::xml_document doc;
  pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  declaration.append_attribute("standalone") = "yes";
  pugi::xml_node map = doc.append_child("map");
  // The map is sorted by key, so the same preferences come out in the same order each time.
  for (const auto& [key, entry] : store.entries) {
    switch (entry.kind) {
      case Kind::Int: {
        pugi::xml_node node = map.append_child("int");
        node.append_attribute("name") = key.c_str();
        // pugixml copies the text, so the temporary string may end with the statement.
        node.append_attribute("value") = std::to_string(entry.intValue).c_str();
        break;
      }
      case Kind::Float: {
        pugi::xml_node node = map.append_child("float");
        node.append_attribute("name") = key.c_str();
        node.append_attribute("value") = FloatText(entry.floatValue).c_str();
        break;
      }
      case Kind::String: {
        pugi::xml_node node = map.append_child("string");
        node.append_attribute("name") = key.c_str();
        // An empty text gets no child node; ReadEntries reads such an element back as empty text.
        if (!entry.stringValue.empty()) {
          node.append_child(pugi::node_pcdata).set_value(entry.stringValue.c_str());
        }
        break;
      }
    }
  }
  std::ostringstream text;
  doc.save(text, "    ", pugi::format_indent, pugi::encoding_utf8);
  const std::string content = text.str();

  try {
    // Only an IOError becomes a false result; other exceptions pass through to the caller.
    WriteFileWhole(file, content);
  } catch (const IOError& e) {
    Log::Error(std::string("PlayerPrefs: ") + e.what());
    return false;
  }
  return true;
}

// Returns copies in key order, so later changes to the store do not affect them.
std::vector<PlayerPrefs::Entry> PlayerPrefs::Entries() {
  const Store& store = Loaded();
  std::vector<Entry> entries;
  entries.reserve(store.entries.size());
  for (const auto& [key, entry] : store.entries) entries.push_back(entry);
  return entries;
}

// Reads the file again even when path and identifier are unchanged. This also lifts a block if the
// file can now be read.
void PlayerPrefs::Reload() {
  Load(TheStore());
}

std::string PlayerPrefs::SharedPreferencesName() {
  return Application::identifier() + ".v2.playerprefs";
}

// With the identifier a.b the file is a.b.v2.playerprefs.xml in the data folder. The name follows
// the current application facts, not those the store was loaded for; callers here go through
// Loaded or Load first, which brings the two in line.
fs::path PlayerPrefs::FilePath() {
  return fs::path(Application::persistentDataPath()) / (SharedPreferencesName() + ".xml");
}

}  // namespace Engine
