/*
 * Turns the catalogue's JSON text into linked lists of groups and entries, and answers which
 * entries or groups a key stands for. Load reads the file and hands its text to Parse, which
 * checks each field as it goes and throws at the first fault, so a caller gets a complete
 * catalogue or none. Groups and entries refer to each other by index into the two lists, so
 * reordering either list would break those links. GroupsOf builds on Resolve and therefore follows
 * the same order of precedence for keys, labels and group names.
 */
#include "platform/assets/addressable_catalog.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/engine/errors.h"
#include "platform/engine/json_text.h"

namespace Engine {

namespace {

using nlohmann::json;

struct KindName {
  AddressableAssetKind kind;
  const char* name;
};
// Read in both directions: Parse looks up a kind by its name and AddressableAssetKindName a name
// by its kind. A new kind needs a row here, or Parse refuses it.
constexpr KindName kKinds[] = {
    {AddressableAssetKind::GameObject, "GameObject"},
    {AddressableAssetKind::Sprite, "Sprite"},
    {AddressableAssetKind::TextAsset, "TextAsset"},
    {AddressableAssetKind::AudioClip, "AudioClip"},
};

// Returns a reference into the object, so the parsed document must outlive its use; where only
// serves to make the error message point at the right place.
const json& Member(const json& object, const char* name, const std::string& where) {
  auto it = object.find(name);
  if (it == object.end()) throw FormatError("The catalogue's " + where + " has no \"" + name + "\"");
  return *it;
}

std::string Text(const json& value, const std::string& what) {
  if (!value.is_string())
    throw FormatError("The catalogue's " + what + " must be text, not " + DescribeJson(value));
  return value.get<std::string>();
}

// A relative path that stays inside its folder: no root, no "..", not empty.
std::string RelativeFile(const json& value, const std::string& what) {
  std::string text = Text(value, what);
  std::filesystem::path path(text);
  // The empty test comes first because front() on an empty string is undefined. The leading slash
  // is tested by itself since on Windows a path such as "/a" has no drive and does not count as
  // absolute.
  bool escapes = text.empty() || path.is_absolute() || path.has_root_name() || text.front() == '/' ||
                 text.front() == '\\';
  // Compares whole path components, so "art/../x" is refused while a file called "a..b" passes.
  for (const auto& part : path) {
    if (part == "..") escapes = true;
  }
  // A backslash separates folders on Windows but is an ordinary character on POSIX systems, where
  // the loop above would see "a\..\b" as one component. Refusing it anywhere gives a catalogue the
  // same meaning on both.
  if (text.find('\\') != std::string::npos) escapes = true;
  if (escapes) throw FormatError("The catalogue's " + what + " is not a path inside its folder: " + text);
  return text;
}

}  // namespace

const char* AddressableAssetKindName(AddressableAssetKind kind) {
  for (const auto& k : kKinds) {
    if (k.kind == kind) return k.name;
  }
  return "TextAsset";
}

AddressableCatalog AddressableCatalog::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw IOError("Cannot read the asset catalogue " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  // The file's own folder becomes the base for local entries and for the remote folder.
  return Parse(text.str(), file.parent_path());
}

AddressableCatalog AddressableCatalog::Parse(std::string_view text, const std::filesystem::path& folder) {
  json root;
  try {
    root = ParseJson(text);
  } catch (const FormatError& e) {
    // The parser's message is written to continue this sentence, so the wrapped text reads as one
    // statement.
    throw FormatError(std::string("The asset catalogue is ") + e.what());
  }
  if (!root.is_object()) throw FormatError("The asset catalogue must be one object");
  AddressableCatalog catalog;
  catalog.folder = folder;
  catalog.remoteFolder = folder / "Remote";
  if (auto it = root.find("remoteFolder"); it != root.end()) {
    catalog.remoteFolder = folder / RelativeFile(*it, "remoteFolder");
  }
  const json& groups = Member(root, "groups", "root");
  if (!groups.is_array()) throw FormatError("The catalogue's \"groups\" must be a list");
  // Declared outside the group loop, so a key must be unique across the whole catalogue and not
  // just within its group.
  std::set<std::string, std::less<>> keys;
  std::set<std::string, std::less<>> groupNames;
  for (const json& g : groups) {
    if (!g.is_object()) throw FormatError("A catalogue group must be an object: " + DescribeJson(g));
    AddressableGroup group;
    group.name = Text(Member(g, "name", "group"), "group name");
    // insert().second is false for a name already seen. Resolve stops at the first group with a
    // matching name, so a second one could never be reached by it.
    if (group.name.empty() || !groupNames.insert(group.name).second) {
      throw FormatError("The catalogue's group names must be unique and not empty: \"" + group.name + "\"");
    }
    if (auto it = g.find("remote"); it != g.end()) {
      if (!it->is_boolean())
        throw FormatError("The group " + group.name + " has a \"remote\" that is no bool");
      group.remote = it->get<bool>();
    }
    if (auto it = g.find("size"); it != g.end()) {
      // The unsigned test must come before the signed read: 9223372036854775808 is one above
      // INT64_MAX and would turn negative on conversion. A fraction such as 1.5 fails the integer
      // test, and 0 is accepted.
      if (!it->is_number_integer() || (it->is_number_unsigned() && it->get<uint64_t>() > INT64_MAX) ||
          it->get<int64_t>() < 0) {
        throw FormatError("The group " + group.name +
                          " has a size that is no byte count: " + DescribeJson(*it));
      }
      group.size = it->get<int64_t>();
    }
    // The group is appended only after its entries are read, so the current list size is the index
    // it will get: 0 for the first group, 1 for the second.
    const int groupIndex = static_cast<int>(catalog.groups.size());
    const json& entries = Member(g, "entries", "group " + group.name);
    if (!entries.is_array())
      throw FormatError("The group " + group.name + " has \"entries\" that are no list");
    for (const json& e : entries) {
      if (!e.is_object()) throw FormatError("A catalogue entry must be an object: " + DescribeJson(e));
      AddressableEntry entry;
      entry.key = Text(Member(e, "key", "entry"), "entry key");
      if (entry.key.empty() || !keys.insert(entry.key).second) {
        throw FormatError("The catalogue's keys must be unique and not empty: \"" + entry.key + "\"");
      }
      std::string kind = Text(Member(e, "type", "entry " + entry.key), "type of " + entry.key);
      bool known = false;
      for (const auto& k : kKinds) {
        if (kind == k.name) {
          entry.kind = k.kind;
          known = true;
        }
      }
      if (!known) throw FormatError("The entry " + entry.key + " has an unknown type: " + kind);
      entry.file = RelativeFile(Member(e, "file", "entry " + entry.key), "file of " + entry.key);
      if (auto it = e.find("labels"); it != e.end()) {
        if (!it->is_array()) throw FormatError("The entry " + entry.key + " has labels that are no list");
        for (const json& label : *it) entry.labels.push_back(Text(label, "label of " + entry.key));
      }
      entry.group = groupIndex;
      // Takes the index before the entry is appended, for the same reason as groupIndex; the entry
      // and its group then point at each other.
      group.entries.push_back(static_cast<int>(catalog.entries.size()));
      catalog.entries.push_back(std::move(entry));
    }
    catalog.groups.push_back(std::move(group));
  }
  return catalog;
}

// Tries the three meanings in turn and stops at the first that matches, so an entry keyed "ui"
// hides both a label and a group called "ui". The indices point into entries and stay valid only
// for this catalogue.
std::vector<int> AddressableCatalog::Resolve(std::string_view key) const {
  std::vector<int> out;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].key == key) out.push_back(static_cast<int>(i));
  }
  if (!out.empty()) return out;
  for (size_t i = 0; i < entries.size(); ++i) {
    for (const auto& label : entries[i].labels) {
      if (label == key) {
        out.push_back(static_cast<int>(i));
        // Stops at the first match, so an entry that repeats a label is still listed once.
        break;
      }
    }
  }
  if (!out.empty()) return out;
  for (const auto& group : groups) {
    if (group.name == key) return group.entries;
  }
  return out;
}

std::vector<int> AddressableCatalog::GroupsOf(std::string_view key) const {
  std::vector<int> out;
  for (int entry : Resolve(key)) {
    int group = entries[entry].group;
    bool seen = false;
    // A linear search keeps first-seen order, which a set would not promise: entries in groups 0,
    // 0 and 2 give {0, 2}.
    for (int g : out) seen = seen || g == group;
    if (!seen) out.push_back(group);
  }
  return out;
}

}  // namespace Engine
