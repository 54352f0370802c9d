// Test tasks for the runtime's own tests: a probe that answers a scripted list of statuses
// and writes every step it takes to a journal, and a task with one field of every kind.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/bt/behavior_tree.h"
#include "platform/bt/task_registry.h"
#include "platform/engine/resources.h"
#include "platform/engine/world.h"

namespace bt_test {

// One list shared by all includers; nothing here clears it, so lines of earlier tests stay until a
// test empties it.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

// Answers: one letter per update, S(uccess), F(ailure), R(unning), X (throws); the last one
// repeats. Act: "disable@start", "disable@update", "disable@end", "destroyNow@update",
// "destroy@update", "restart@update" (disable then enable from the step).
class Probe : public Engine::ActionTask {
 public:
  std::string Id = "?";
  std::string Answers = "S";
  // An act goes through tree() or gameObject(), so it needs a tree run by a component; text that
  // matches no act does nothing.
  std::string Act;
  Engine::SharedInt Starts;
  // Position in Answers; back to zero at each start, while Starts and awakes keep counting.
  int updates = 0;
  int awakes = 0;

  void OnAwake() override { ++awakes; }
  void OnStart() override {
    Journal().push_back(Id + ":start");
    Starts.SetValue(Starts.Value() + 1);
    updates = 0;
    if (Act == "disable@start") tree()->DisableTree();
  }
  Engine::TaskStatus OnUpdate() override {
    // The index is capped at the last letter: with "RS" the updates read R, S, then S again, as
    // index 2 becomes 1.
    char answer = Answers[std::min<size_t>(updates, Answers.size() - 1)];
    ++updates;
    // Written before the act and the answer, so an update that throws still leaves its line, such
    // as "a:X".
    Journal().push_back(Id + ":" + answer);
    if (Act == "disable@update") tree()->DisableTree();
    if (Act == "destroyNow@update") Engine::DestroyImmediate(gameObject());
    if (Act == "destroy@update") Engine::Destroy(gameObject());
    if (Act == "restart@update") {
      tree()->DisableTree();
      tree()->EnableTree();
    }
    switch (answer) {
      case 'S':
        return Engine::TaskStatus::Success;
      case 'F':
        return Engine::TaskStatus::Failure;
      case 'X':
        throw std::runtime_error("probe " + Id + " fails on purpose");
      // R lands here, as does a letter with no case of its own.
      default:
        return Engine::TaskStatus::Running;
    }
  }
  void OnEnd() override {
    Journal().push_back(Id + ":end");
    if (Act == "disable@end") tree()->DisableTree();
  }
};

// Turns a shared bool into a status and journals "check:S" or "check:F"; with no id, two checks in
// one tree leave equal lines.
class Check : public Engine::ConditionalTask {
 public:
  Engine::SharedBool Value;
  Engine::TaskStatus OnUpdate() override {
    Journal().push_back(std::string("check:") + (Value.Value() ? "S" : "F"));
    return Value.Value() ? Engine::TaskStatus::Success : Engine::TaskStatus::Failure;
  }
};

// The text names stand in two tables in RegisterTestTasks, for Place::Type and AllFields::Kind; a
// new value belongs in both.
enum class Mode { Sphere = 0, Box = 1, Circl = 2 };

struct Place {
  Mode Type = Mode::Sphere;
  Engine::SharedString Param;
};

// Several defaults differ from zero, such as 5.0f, -1.0f and 7, so a test can tell a field left
// alone from one bound to zero.
class AllFields : public Engine::ActionTask {
 public:
  Engine::SharedGameObject Object;
  Engine::SharedString Text = std::string("default");
  Engine::SharedInt Count;
  Engine::SharedFloat Speed = 5.0f;
  Engine::SharedBool Flag;
  Engine::SharedVector3 Dest;
  Engine::SharedColor Tint = Engine::Color(0.09f, 0.87f, 0.43f, 1.0f);
  Engine::SharedQuaternion Turn;
  Engine::SharedIntArray List;
  std::vector<Engine::SharedInt> Keys;
  float Plain = -1.0f;
  int Number = 7;
  bool Switch = true;
  std::string Label = "label";
  Mode Kind = Mode::Box;
  Engine::TaskStatus State = Engine::TaskStatus::Inactive;
  Place Where;
  std::shared_ptr<Engine::ObjectTemplate> Template;
};

// Makes the tasks known by text name, with the members that can be bound; updates and awakes are
// not listed, so they stay the probe's own counters.
inline void RegisterTestTasks(Engine::TaskRegistry& registry) {
  registry.Register<Probe>("Test.Probe")
      .Field("Id", &Probe::Id)
      .Field("Answers", &Probe::Answers)
      .Field("Act", &Probe::Act)
      .Field("Starts", &Probe::Starts);
  registry.Register<Check>("Check").Field("Value", &Check::Value);
  // Field table for the nested Place, built first because RecordField takes it below.
  auto place = Engine::MakeRecordTable<Place>([](Engine::TaskFieldBuilder<Place>& b) {
    b.EnumField("Type", &Place::Type, {{"Sphere", Mode::Sphere}, {"Box", Mode::Box}, {"Circl", Mode::Circl}})
        .Field("Param", &Place::Param);
  });
  registry.Register<AllFields>("Test.AllFields")
      .Field("Object", &AllFields::Object)
      .Field("Text", &AllFields::Text)
      .Field("Count", &AllFields::Count)
      .Field("Speed", &AllFields::Speed)
      .Field("Flag", &AllFields::Flag)
      .Field("Dest", &AllFields::Dest)
      .Field("Tint", &AllFields::Tint)
      .Field("Turn", &AllFields::Turn)
      .Field("List", &AllFields::List)
      .Field("Keys", &AllFields::Keys)
      .Field("Plain", &AllFields::Plain)
      .Field("Number", &AllFields::Number)
      .Field("Switch", &AllFields::Switch)
      .Field("Label", &AllFields::Label)
      .EnumField("Kind", &AllFields::Kind,
                 {{"Sphere", Mode::Sphere}, {"Box", Mode::Box}, {"Circl", Mode::Circl}})
      .Field("State", &AllFields::State)
      .RecordField("Where", &AllFields::Where, place)
      .Field("Template", &AllFields::Template);
}

}  // namespace bt_test
