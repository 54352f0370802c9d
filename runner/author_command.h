// `roadnest author SCENE OBJECT create-path | set NAME=VALUE`: the authoring tools without a
// scene editor. Opens the scene for editing (no component callbacks run), runs the path tool's
// Create on OBJECT or sets a tool property by name (as an editor's inspector would, running
// its setter), prints the log and writes the scene back in the canonical form.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace Runner {

// The words after "author". NAME is a property of one of OBJECT's components, or
// "Type.Property" to name the component. 0 when the scene was written; 1, with the file left
// as it was, when the scene does not load cleanly (writing it would lose an unknown type or
// field), OBJECT, its component or the property is unknown, VALUE does not parse or is not
// finite, Create refuses, or the scene cannot be written; 2 on misuse.
int AuthorMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace Runner
