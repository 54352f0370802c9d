// The field tables of tree tasks: for each task type, the fields a tree asset may set and how a
// JSON value is bound into the typed slot when a tree is built. A shared field takes
// {"var": name} (bound to that tree variable) or a literal; a plain field takes a literal; enums
// take a member name or a number. Binding happens once per tree; ticks never look up a name.
//
//   registry.Register<MoveAction>("GameLogic.MoveAction")
//       .Field("Destination", &MoveAction::Destination)          // SharedVector3
//       .EnumField("MoveType", &MoveAction::MoveType, {{"Direct", EMoveType::Direct}, ...});
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/bt/shared_variable.h"
#include "platform/bt/task_status.h"
#include "platform/engine/errors.h"
#include "platform/engine/json_text.h"

namespace Engine {

class ObjectTemplate;

// A declared variable of a tree asset.
struct TreeVariable {
  std::string name;
  VariableKind kind = VariableKind::Object;
  VariableValue initial;
};

// A binding that failed: path names the field ("Param.Type"), reason says what is wrong.
class FieldBindError : public FormatError {
 public:
  FieldBindError(std::string path, std::string reason)
      : FormatError(path + ": " + reason), path_(std::move(path)), reason_(std::move(reason)) {}
  const std::string& path() const { return path_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string path_;
  std::string reason_;
};

// What a binding sees: the tree's declared variables and the storage they live in.
class BindContext {
 public:
  BindContext(const std::vector<TreeVariable>& variables, std::vector<VariableValue>& values)
      : variables_(variables), values_(values) {}

  // Index of the variable, or -1.
  int FindVariable(std::string_view name) const;
  const TreeVariable& variable(int index) const { return variables_[index]; }
  VariableValue& storage(int index) { return values_[index]; }

  // {"var": name} binds field to the variable (which must exist and be of the field's kind);
  // anything else is read as a literal. FormatError says what is wrong.
  template <class T>
  void BindShared(SharedVariable<T>& field, const nlohmann::json& value);

 private:
  const std::vector<TreeVariable>& variables_;
  std::vector<VariableValue>& values_;
};

// True for {"var": ...}; a malformed binding object raises FormatError.
bool IsVariableBinding(const nlohmann::json& value);

// Literals, strictly typed: an int field takes only integers, a text field only text, an
// object only null (objects are set by tasks and scripts, not by assets).
template <class T>
T LiteralFromJson(const nlohmann::json& value);
template <>
Ref<GameObject> LiteralFromJson<Ref<GameObject>>(const nlohmann::json& value);
template <>
std::string LiteralFromJson<std::string>(const nlohmann::json& value);
template <>
int LiteralFromJson<int>(const nlohmann::json& value);
template <>
float LiteralFromJson<float>(const nlohmann::json& value);
template <>
bool LiteralFromJson<bool>(const nlohmann::json& value);
template <>
Vector3 LiteralFromJson<Vector3>(const nlohmann::json& value);
template <>
Color LiteralFromJson<Color>(const nlohmann::json& value);
template <>
Quaternion LiteralFromJson<Quaternion>(const nlohmann::json& value);
template <>
std::vector<int> LiteralFromJson<std::vector<int>>(const nlohmann::json& value);

// A declared variable's value of the given kind.
VariableValue VariableValueFromJson(VariableKind kind, const nlohmann::json& value);

template <class T>
void BindContext::BindShared(SharedVariable<T>& field, const nlohmann::json& value) {
  if (!IsVariableBinding(value)) {
    field.SetLiteral(LiteralFromJson<T>(value));
    return;
  }
  const std::string name = value.at("var").get<std::string>();
  int index = FindVariable(name);
  if (index < 0) throw FormatError("undeclared variable \"" + name + "\"");
  const TreeVariable& declared = variables_[index];
  if (declared.kind != SharedVariable<T>::kKind) {
    throw FormatError("variable \"" + name + "\" is " + VariableKindName(declared.kind) +
                      ", the field takes " + VariableKindName(SharedVariable<T>::kKind));
  }
  field.Bind(&std::get<T>(values_[index]), &declared.name);
}

struct TaskField {
  std::string name;
  // What the field takes, for messages and documentation ("shared float", "enum").
  std::string kind;
  // Binds value into the field of object (the task or record the table describes).
  std::function<void(void* object, const nlohmann::json& value, BindContext& context)> bind;
};

class TaskFieldTable {
 public:
  const TaskField* Find(std::string_view name) const;
  const std::vector<TaskField>& fields() const { return fields_; }
  // ArgumentError when the name is taken.
  void Add(TaskField field);
  // Binds every member of the JSON object into object; FieldBindError names the field, and an
  // unknown name is an error too.
  void BindAll(void* object, const nlohmann::json& fields, BindContext& context) const;
  // As BindAll, but goes on past a field that does not bind and adds each such fault.
  void BindEach(void* object, const nlohmann::json& fields, BindContext& context,
                std::vector<FieldBindError>& faults) const;

 private:
  std::vector<TaskField> fields_;
};

// How a field of C++ type V is bound; specialise for further types.
template <class V, class = void>
struct TaskFieldValue;

template <class T>
struct TaskFieldValue<SharedVariable<T>> {
  static std::string Kind() { return std::string("shared ") + VariableKindName(SharedVariable<T>::kKind); }
  static void Bind(SharedVariable<T>& slot, const nlohmann::json& value, BindContext& context) {
    context.BindShared(slot, value);
  }
};

// Plain literal fields: bool, int, float, text, 3-vector, colour, rotation.
template <class V>
struct TaskFieldValue<
    V, std::enable_if_t<std::is_same_v<V, bool> || std::is_same_v<V, int> || std::is_same_v<V, float> ||
                        std::is_same_v<V, std::string> || std::is_same_v<V, Vector3> ||
                        std::is_same_v<V, Color> || std::is_same_v<V, Quaternion>>> {
  static std::string Kind() { return VariableKindName(VariableKindOf<V>::value); }
  static void Bind(V& slot, const nlohmann::json& value, BindContext&) {
    if (IsVariableBinding(value)) throw FormatError("a plain field cannot be bound to a variable");
    slot = LiteralFromJson<V>(value);
  }
};

// A list of shared fields: a JSON array whose items are each a binding or a literal.
template <class T>
struct TaskFieldValue<std::vector<SharedVariable<T>>> {
  static std::string Kind() { return "array of " + TaskFieldValue<SharedVariable<T>>::Kind(); }
  static void Bind(std::vector<SharedVariable<T>>& slot, const nlohmann::json& value, BindContext& context) {
    if (!value.is_array()) throw FormatError("expected an array, got " + DescribeJson(value));
    std::vector<SharedVariable<T>> items(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
      try {
        context.BindShared(items[i], value[i]);
      } catch (const FormatError& e) {
        throw FormatError("item " + std::to_string(i) + ": " + e.what());
      }
    }
    slot = std::move(items);
  }
};

// An object template of the resources, by path ("Prefab/Car"); null for none.
template <>
struct TaskFieldValue<std::shared_ptr<ObjectTemplate>> {
  static std::string Kind() { return "object template"; }
  static void Bind(std::shared_ptr<ObjectTemplate>& slot, const nlohmann::json& value, BindContext&);
};

// A task status by name or number (a task's working state).
template <>
struct TaskFieldValue<TaskStatus> {
  static std::string Kind() { return "task status"; }
  static void Bind(TaskStatus& slot, const nlohmann::json& value, BindContext&);
};

// Reads an enum member by name or any integer (values outside the members are kept, so tasks
// can report them).
int EnumValueFromJson(const std::vector<std::pair<std::string, int>>& members, const nlohmann::json& value);

template <class T>
class TaskFieldBuilder {
 public:
  explicit TaskFieldBuilder(TaskFieldTable& table) : table_(table) {}

  template <class V>
  TaskFieldBuilder& Field(std::string name, V T::*member) {
    TaskField field;
    field.name = std::move(name);
    field.kind = TaskFieldValue<V>::Kind();
    field.bind = [member](void* object, const nlohmann::json& value, BindContext& context) {
      TaskFieldValue<V>::Bind(static_cast<T*>(object)->*member, value, context);
    };
    table_.Add(std::move(field));
    return *this;
  }

  template <class E>
  TaskFieldBuilder& EnumField(std::string name, E T::*member,
                              std::vector<std::pair<std::string, E>> members) {
    static_assert(std::is_enum_v<E>);
    std::vector<std::pair<std::string, int>> table;
    for (auto& [memberName, v] : members) table.emplace_back(memberName, static_cast<int>(v));
    TaskField field;
    field.name = std::move(name);
    field.kind = "enum";
    field.bind = [member, table](void* object, const nlohmann::json& value, BindContext&) {
      if (IsVariableBinding(value)) throw FormatError("a plain field cannot be bound to a variable");
      static_cast<T*>(object)->*member = static_cast<E>(EnumValueFromJson(table, value));
    };
    table_.Add(std::move(field));
    return *this;
  }

  // A record whose own fields are set by name from a JSON object ({"Type": "Park", ...}).
  template <class R>
  TaskFieldBuilder& RecordField(std::string name, R T::*member,
                                std::shared_ptr<const TaskFieldTable> record) {
    TaskField field;
    field.name = std::move(name);
    field.kind = "record";
    field.bind = [member, record](void* object, const nlohmann::json& value, BindContext& context) {
      if (!value.is_object() || IsVariableBinding(value)) throw FormatError("expected an object of fields");
      record->BindAll(&(static_cast<T*>(object)->*member), value, context);
    };
    table_.Add(std::move(field));
    return *this;
  }

  // A field with its own binding; bind raises FormatError on a bad value.
  TaskFieldBuilder& CustomField(std::string name, std::string kind,
                                std::function<void(T&, const nlohmann::json&, BindContext&)> bind) {
    TaskField field;
    field.name = std::move(name);
    field.kind = std::move(kind);
    field.bind = [bind = std::move(bind)](void* object, const nlohmann::json& value, BindContext& context) {
      bind(*static_cast<T*>(object), value, context);
    };
    table_.Add(std::move(field));
    return *this;
  }

 private:
  TaskFieldTable& table_;
};

// Builds the field table of a record type R for RecordField.
template <class R>
std::shared_ptr<const TaskFieldTable> MakeRecordTable(
    const std::function<void(TaskFieldBuilder<R>&)>& describe) {
  auto table = std::make_shared<TaskFieldTable>();
  TaskFieldBuilder<R> builder(*table);
  describe(builder);
  return table;
}

}  // namespace Engine
