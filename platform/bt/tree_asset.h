// Engine::TreeAsset: one behaviour tree as authored: its name, its typed variables and its task
// tree (a JSON file under the resources, format in docs/behaviour-trees.md). An asset is checked
// whole when it loads, by building its tasks once, so every tree built from it binds cleanly.
// Trees share the asset; each tree component builds its own tasks and variables from it.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bt/shared_variable.h"
#include "platform/bt/task_field.h"

namespace Engine {

struct TaskType;
class TaskRegistry;

// An asset that does not check: file is its resource path, field the JSON path of the
// offending value ("root.children[1].fields.MoveSpeed").
struct TreeAssetFault {
  std::string field;
  std::string reason;
};

// Every fault of one asset, in document order; field() and reason() are the first one's.
class TreeAssetError : public FormatError {
 public:
  TreeAssetError(std::string file, std::string field, std::string reason)
      : TreeAssetError(std::move(file), std::vector<TreeAssetFault>{{std::move(field), std::move(reason)}}) {}
  TreeAssetError(std::string file, std::vector<TreeAssetFault> faults)
      : FormatError(Describe(file, faults)), file_(std::move(file)), faults_(std::move(faults)) {}
  const std::string& file() const { return file_; }
  const std::string& field() const { return faults_.front().field; }
  const std::string& reason() const { return faults_.front().reason; }
  const std::vector<TreeAssetFault>& faults() const { return faults_; }

 private:
  static std::string Describe(const std::string& file, const std::vector<TreeAssetFault>& faults) {
    std::string text = file;
    for (const auto& f : faults) text += (&f == &faults.front() ? ": " : "; ") + f.field + ": " + f.reason;
    return text;
  }
  std::string file_;
  std::vector<TreeAssetFault> faults_;
};

enum class TreeNodeKind : uint8_t { Task, Sequence, Selector };

// One node of the tree. Nodes are stored depth first, the root at 0; links are indices.
struct TreeNode {
  TreeNodeKind kind = TreeNodeKind::Task;
  const TaskType* type = nullptr;  // nullptr for composites
  std::string typeName;            // registry name, or "Sequence" / "Selector"
  std::string comment;
  nlohmann::json fields = nlohmann::json::object();
  int32_t parent = -1;
  int32_t firstChild = -1;
  int32_t nextSibling = -1;
};

// The links of a node as a tree walks them each tick.
struct TreeLink {
  int32_t parent;
  int32_t firstChild;
  int32_t nextSibling;
  TreeNodeKind kind;
};

class TreeAsset {
 public:
  // Checks and builds an asset from its JSON. path is the resource path the messages name
  // ("BTData/Truck"); a missing name takes the path's last part. TreeAssetError names path
  // and field ("BTData/Truck: root.children[1].fields.MoveSpeed: expected a number, got \"x\"").
  static std::shared_ptr<const TreeAsset> Parse(const nlohmann::json& json, std::string path,
                                                const TaskRegistry& registry);
  static std::shared_ptr<const TreeAsset> Parse(const nlohmann::json& json, std::string path);
  // As Parse, from the file's text.
  static std::shared_ptr<const TreeAsset> FromText(std::string_view text, std::string path,
                                                   const TaskRegistry& registry);
  static std::shared_ptr<const TreeAsset> FromText(std::string_view text, std::string path);

  // Every tree asset of the resources folder, in path order. An asset that does not check is
  // logged at error level with its file and field and left out; the others load.
  static std::vector<std::shared_ptr<const TreeAsset>> LoadAll(std::string_view folder,
                                                               const TaskRegistry& registry);
  static std::vector<std::shared_ptr<const TreeAsset>> LoadAll(std::string_view folder = "BTData");

  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  const std::vector<TreeVariable>& variables() const { return variables_; }
  const std::vector<TreeNode>& nodes() const { return nodes_; }
  const std::vector<TreeLink>& links() const { return links_; }
  // Index of the variable, or -1.
  int FindVariable(std::string_view name) const;
  // Bytes of task storage one tree of this asset takes (all tasks in one block).
  size_t taskBytes() const { return taskBytes_; }
  size_t taskAlign() const { return taskAlign_; }
  // Offset of each node's task in that block (0 for composites).
  const std::vector<size_t>& taskOffsets() const { return taskOffsets_; }

 private:
  TreeAsset() = default;

  std::string name_;
  std::string path_;
  std::vector<TreeVariable> variables_;
  std::vector<TreeNode> nodes_;
  std::vector<TreeLink> links_;
  std::vector<size_t> taskOffsets_;
  size_t taskBytes_ = 0;
  size_t taskAlign_ = alignof(std::max_align_t);

  friend class TreeAssetParser;
};

}  // namespace Engine
