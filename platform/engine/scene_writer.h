// Writing object trees back into scene files, for the authoring tools (`roadnest author`):
// every component through its field table, references by path within the file, assets by
// their resource path, in one canonical form, so that a scene written, loaded and written
// again gives the same bytes. docs/scene-format.md describes the form.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Engine {

class GameObject;

// {"objects": [...]} of the roots' trees: object keys in the order name, active, layer, tag,
// transform, components, children, with defaults left out (active true, layer 0, tag
// "Untagged", an identity placement, no components, no children); every readable and
// writable field of each component in its table's order. Raises FormatError for what would
// not load back as it is: a component type without a registry name, a reference to an object
// outside the trees or one its path does not reach (a sibling of the same name comes first, a
// name holding "/"), a component that is not the first of its type on its object, a number
// that is not finite.
nlohmann::ordered_json SceneJson(const std::vector<GameObject*>& roots);

// The canonical text of a scene value: two-space indents, arrays of numbers on one line,
// integral numbers without a fraction, other numbers in the shortest form that reads back to
// the same single-precision value (double precision when they are not single-precision
// values), text as UTF-8; a final line break.
std::string CanonicalJsonText(const nlohmann::ordered_json& value);

// SceneJson in canonical text, written whole or not at all (a temporary file, then a rename).
// Nothing is written when SceneJson raises.
void WriteSceneFile(const std::filesystem::path& file, const std::vector<GameObject*>& roots);

}  // namespace Engine
