// The result of one step of a tree task. The numbers are part of the task contract: tasks
// written for the runtime and scripts compare against them.
#pragma once

namespace Engine {

enum class TaskStatus { Inactive = 0, Failure = 1, Success = 2, Running = 3 };

// "Inactive", "Failure", "Success", "Running"; "?" for any other value.
const char* TaskStatusName(TaskStatus status);

}  // namespace Engine
