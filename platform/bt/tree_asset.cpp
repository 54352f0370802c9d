/*
 * Turns the JSON description of a tree into a finished TreeAsset, or into a list of faults. The
 * parser reads the variables first, because task fields may bind to them, then walks the tasks
 * depth first into a flat vector and tries out the fields of each known task type on a scratch
 * instance. If no fault was noted, a last pass links the nodes and assigns each task its place in
 * one block of memory. Loading a folder repeats this for each file, logging and skipping those
 * that fail.
 */
#include "platform/bt/tree_asset.h"

#include <algorithm>
#include <new>

#include "platform/bt/task_registry.h"
#include "platform/engine/json_text.h"
#include "platform/engine/log.h"
#include "platform/engine/resources.h"

namespace Engine {

namespace {

// Deeper trees of tasks are taken for bad data.
constexpr int kMaxDepth = 200;

std::string Shown(const nlohmann::json& value) {
  return DescribeJson(value);
}

// "Trees/Guard" gives "Guard"; a path without a slash is returned whole.
std::string LastPart(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Scratch storage for checking one task's fields.
struct ScratchTask {
  explicit ScratchTask(const TaskType& type)
      : memory(static_cast<std::byte*>(::operator new(type.size, std::align_val_t(type.align)))),
        align(type.align) {
    // The destructor does not run for an object whose constructor throws, so the memory has to be
    // released here.
    try {
      task = type.construct(memory);
    } catch (...) {
      ::operator delete(memory, std::align_val_t(align));
      throw;
    }
  }
  ~ScratchTask() {
    // The task was built by placement into raw memory, so it is destroyed by hand first, and the
    // memory then goes back with the same alignment it was requested with.
    task->~TreeTask();
    ::operator delete(memory, std::align_val_t(align));
  }
  std::byte* memory;
  size_t align;
  TreeTask* task = nullptr;
};

}  // namespace

class TreeAssetParser {
 public:
  TreeAssetParser(std::string path, const TaskRegistry& registry)
      : asset_(new TreeAsset()), registry_(registry) {
    asset_->path_ = std::move(path);
  }

  // Good for one call per parser, since it gives away either asset_ or faults_.
  std::shared_ptr<const TreeAsset> Parse(const nlohmann::json& json) {
    if (!json.is_object()) Fail("(file)", "expected an object, got " + Shown(json));
    if (!JsonDepthWithin(json)) Fail("(file)", JsonDepthReason());
    for (const auto& [key, value] : json.items()) {
      if (key != "name" && key != "variables" && key != "root") Note(key, "unknown member");
    }
    asset_->name_ = LastPart(asset_->path_);
    // Indexing a const json with an absent key is undefined, so each such access in this parser
    // follows a contains test.
    if (json.contains("name")) {
      const auto& name = json["name"];
      if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
        Note("name", "expected a non-empty text, got " + Shown(name));
      } else {
        asset_->name_ = name.get<std::string>();
      }
    }
    if (json.contains("variables")) ParseVariables(json["variables"]);
    // values_ matches variables_ index for index, as BindContext expects. It has to be complete
    // before the first node is parsed, because CheckFields binds scratch tasks to pointers into
    // it.
    for (const auto& variable : asset_->variables_) values_.push_back(variable.initial);
    if (!json.contains("root")) {
      Note("root", "missing");
    } else {
      ParseNode(json["root"], "root", -1, 0);
    }
    // Each fault is reported, in document order; an asset with any is left out whole.
    if (!faults_.empty()) throw TreeAssetError(asset_->path_, std::move(faults_));
    LinkAndLayout();
    return std::shared_ptr<const TreeAsset>(asset_.release());
  }

 private:
  // A fault that ends the reading at once (with the faults found before it).
  [[noreturn]] void Fail(const std::string& field, const std::string& reason) {
    Note(field, reason);
    throw TreeAssetError(asset_->path_, std::move(faults_));
  }
  void Note(const std::string& field, const std::string& reason) { faults_.push_back({field, reason}); }

  void ParseVariables(const nlohmann::json& variables) {
    if (!variables.is_object()) {
      Note("variables", "expected an object, got " + Shown(variables));
      return;
    }
    for (const auto& [name, declaration] : variables.items()) {
      std::string at = "variables." + name;
      if (name.empty()) {
        Note("variables", "a variable needs a name");
        continue;
      }
      if (!declaration.is_object()) {
        Note(at, "expected {\"kind\": ..., \"value\": ...}, got " + Shown(declaration));
        continue;
      }
      for (const auto& [key, value] : declaration.items()) {
        if (key != "kind" && key != "value") Note(at + "." + key, "unknown member");
      }
      if (!declaration.contains("kind") || !declaration["kind"].is_string()) {
        Note(at + ".kind", "missing");
        continue;
      }
      TreeVariable variable;
      variable.name = name;
      if (!VariableKindFromName(declaration["kind"].get<std::string>(), variable.kind)) {
        Note(at + ".kind", "unknown kind " + Shown(declaration["kind"]) +
                               " (object, text, int, float, bool, vector3, color, rotation, intArray)");
        continue;
      }
      // The default remains when "value" is absent or refused. A variable with a refused value is
      // still declared, so tasks that bind to it do not raise a further fault about an undeclared
      // name.
      variable.initial = DefaultVariableValue(variable.kind);
      if (declaration.contains("value")) {
        try {
          variable.initial = VariableValueFromJson(variable.kind, declaration["value"]);
        } catch (const FormatError& e) {
          Note(at + ".value", e.what());
        }
      }
      asset_->variables_.push_back(std::move(variable));
    }
  }

  // Stores the node, then its subtree, and returns the node's index, or -1 when json is not an
  // object. A node with other faults is stored all the same, so that one pass can go on to report
  // what is wrong further down.
  int32_t ParseNode(const nlohmann::json& json, const std::string& at, int32_t parent, int depth) {
    // The root has depth 0, so depth 200 is accepted and 201 is not. Fail throws here, which also
    // stops the recursion; Note would let it go on.
    if (depth > kMaxDepth) Fail(at, "the tree is nested deeper than " + std::to_string(kMaxDepth));
    if (!json.is_object()) {
      Note(at, "expected a task object, got " + Shown(json));
      return -1;
    }
    for (const auto& [key, value] : json.items()) {
      if (key != "task" && key != "comment" && key != "fields" && key != "children")
        Note(at + "." + key, "unknown member");
    }
    TreeNode node;
    node.parent = parent;
    // True once the name resolves to a composite or a registered type. While it is false, children
    // are still walked for their own faults, as nobody can tell whether the task may have any.
    bool known = false;
    if (!json.contains("task") || !json["task"].is_string()) {
      Note(at + ".task", "missing");
    } else {
      node.typeName = json["task"].get<std::string>();
      known = true;
      if (node.typeName == "Sequence") {
        node.kind = TreeNodeKind::Sequence;
      } else if (node.typeName == "Selector") {
        node.kind = TreeNodeKind::Selector;
      } else {
        node.type = registry_.Find(node.typeName);
        if (!node.type) {
          Note(at + ".task", "unknown task " + Shown(json["task"]));
          known = false;
        }
      }
    }
    if (json.contains("comment")) {
      if (!json["comment"].is_string()) {
        Note(at + ".comment", "expected a text, got " + Shown(json["comment"]));
      } else {
        node.comment = json["comment"].get<std::string>();
      }
    }
    bool composite = node.kind != TreeNodeKind::Task;
    if (json.contains("fields")) {
      const auto& fields = json["fields"];
      if (!fields.is_object()) {
        Note(at + ".fields", "expected an object, got " + Shown(fields));
      } else if (composite && !fields.empty()) {
        // Names just the first member, however many there are.
        Note(at + ".fields." + fields.begin().key(), "unknown field (composites have none)");
      } else {
        node.fields = fields;
      }
    }
    // A task whose type is known binds its fields once here, so that trees built later
    // cannot fail, and so that its faults come in document order.
    if (node.type) CheckFields(*node.type, node.fields, at);
    // The node goes in before its children, so a parent's index is lower than those of its
    // descendants: root 0, its first child 1, that child's child 2, the root's second child 3.
    // Children are given the index and not a reference, because the recursion grows the vector and
    // may move its nodes.
    int32_t index = static_cast<int32_t>(asset_->nodes_.size());
    asset_->nodes_.push_back(std::move(node));
    if (json.contains("children")) {
      const auto& children = json["children"];
      if (!composite && known) {
        Note(at + ".children", "a task has no children (only Sequence and Selector)");
      } else if (!children.is_array()) {
        Note(at + ".children", "expected an array, got " + Shown(children));
      } else {
        for (size_t i = 0; i < children.size(); ++i) {
          ParseNode(children[i], at + ".children[" + std::to_string(i) + "]", index, depth + 1);
        }
      }
    }
    return index;
  }

  void CheckFields(const TaskType& type, const nlohmann::json& fields, const std::string& at) {
    BindContext context(asset_->variables_, values_);
    ScratchTask scratch(type);
    std::vector<FieldBindError> faults;
    try {
      // A node without usable fields holds a null json, which BindEach would report as not being
      // an object, so an empty object takes its place.
      type.fields.BindEach(scratch.memory, fields.is_null() ? nlohmann::json::object() : fields, context,
                           faults);
    } catch (const std::exception& e) {
      // Field faults are collected in the list; another kind of exception ends the binding and is
      // noted against the fields as a whole. Faults collected before it are still added below.
      Note(at + ".fields", e.what());
    }
    // For a node at "root.children[1]", a fault in "MoveSpeed" is filed under
    // "root.children[1].fields.MoveSpeed".
    for (const FieldBindError& e : faults) Note(at + ".fields." + e.path(), e.reason());
  }

  // Runs only when no fault was noted. taskOffsets_ and links_ share their indices with nodes.
  void LinkAndLayout() {
    auto& nodes = asset_->nodes_;
    std::vector<int32_t> lastChild(nodes.size(), -1);
    for (int32_t i = 0; i < static_cast<int32_t>(nodes.size()); ++i) {
      int32_t parent = nodes[i].parent;
      if (parent < 0) continue;
      // Going through the nodes in index order keeps siblings in document order. With parents -1,
      // 0, 1, 0, node 1 becomes the first child of 0, node 2 the first child of 1, and node 3 the
      // next sibling of 1.
      if (lastChild[parent] < 0) {
        nodes[parent].firstChild = i;
      } else {
        nodes[lastChild[parent]].nextSibling = i;
      }
      lastChild[parent] = i;
    }
    size_t offset = 0;
    size_t align = alignof(std::max_align_t);
    asset_->taskOffsets_.assign(nodes.size(), 0);
    asset_->links_.reserve(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) {
      const TreeNode& node = nodes[i];
      asset_->links_.push_back({node.parent, node.firstChild, node.nextSibling, node.kind});
      // Composites have no type and take no task memory. Their offset stays 0, which is also the
      // offset of the first real task, so 0 does not mark a composite.
      if (!node.type) continue;
      // Rounds offset up to a multiple of the task's alignment: 20 with alignment 8 gives 27 / 8 *
      // 8 = 24, while 24 stays 24.
      offset = (offset + node.type->align - 1) / node.type->align * node.type->align;
      asset_->taskOffsets_[i] = offset;
      offset += node.type->size;
      align = std::max(align, node.type->align);
    }
    // The block ends with the last task, without padding after it, and is 0 bytes for a tree of
    // composites alone. Its alignment is the strictest among the tasks, and at least that of
    // max_align_t. The offsets hold only in a block aligned that way.
    asset_->taskBytes_ = offset;
    asset_->taskAlign_ = align;
  }

  std::unique_ptr<TreeAsset> asset_;
  const TaskRegistry& registry_;
  std::vector<VariableValue> values_;
  std::vector<TreeAssetFault> faults_;
};

std::shared_ptr<const TreeAsset> TreeAsset::Parse(const nlohmann::json& json, std::string path,
                                                  const TaskRegistry& registry) {
  return TreeAssetParser(std::move(path), registry).Parse(json);
}

std::shared_ptr<const TreeAsset> TreeAsset::Parse(const nlohmann::json& json, std::string path) {
  return Parse(json, std::move(path), TaskRegistry::Instance());
}

std::shared_ptr<const TreeAsset> TreeAsset::FromText(std::string_view text, std::string path,
                                                     const TaskRegistry& registry) {
  nlohmann::json json;
  try {
    json = ParseJson(text);
  } catch (const FormatError& e) {
    // path is moved from only on this throwing route, so it is still intact for the call below.
    throw TreeAssetError(std::move(path), "(file)", e.what());
  }
  return Parse(json, std::move(path), registry);
}

std::shared_ptr<const TreeAsset> TreeAsset::FromText(std::string_view text, std::string path) {
  return FromText(text, std::move(path), TaskRegistry::Instance());
}

std::vector<std::shared_ptr<const TreeAsset>> TreeAsset::LoadAll(std::string_view folder,
                                                                 const TaskRegistry& registry) {
  std::vector<std::shared_ptr<TextAsset>> files;
  try {
    files = Resources::LoadAll<TextAsset>(folder);
  } catch (const std::exception& e) {
    Log::Error("Tree assets of " + std::string(folder) + " cannot be listed: " + e.what());
    return {};
  }
  // Sorting by path makes the result independent of the order in which the resources are listed.
  std::stable_sort(files.begin(), files.end(),
                   [](const auto& a, const auto& b) { return a->path() < b->path(); });
  std::vector<std::shared_ptr<const TreeAsset>> out;
  out.reserve(files.size());
  for (const auto& file : files) {
    // Each file has its own try, so a bad one costs only itself. TreeAssetError comes first in
    // order to log one line per fault.
    try {
      out.push_back(FromText(file->text(), file->path(), registry));
    } catch (const TreeAssetError& e) {
      for (const TreeAssetFault& f : e.faults()) {
        Log::Error("Tree asset skipped, file " + e.file() + ", field " + f.field + ": " + f.reason);
      }
    } catch (const std::exception& e) {
      Log::Error("Tree asset skipped, file " + file->path() + ": " + e.what());
    }
  }
  return out;
}

std::vector<std::shared_ptr<const TreeAsset>> TreeAsset::LoadAll(std::string_view folder) {
  return LoadAll(folder, TaskRegistry::Instance());
}

// Searches in the order the variables were stored and returns -1 for an unknown name, which
// callers must test before using it as an index.
int TreeAsset::FindVariable(std::string_view name) const {
  for (size_t i = 0; i < variables_.size(); ++i) {
    if (variables_[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace Engine
