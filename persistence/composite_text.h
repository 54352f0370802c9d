// The plain text forms of the composite values that the preference store and the typed
// ciphers share: components joined by "," (a bounds' centre and size joined by ";"), each in
// the invariant single-precision form. Parsing follows the store's rules.
#pragma once

#include <string>
#include <string_view>

#include "platform/math/bounds.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"

namespace Orvo::CompositeText {

std::string FormatColor(const Engine::Color& value);      // "r,g,b,a"
std::string FormatVector2(const Engine::Vector2& value);  // "x,y"
std::string FormatVector3(const Engine::Vector3& value);  // "x,y,z"
std::string FormatRect(const Engine::Rect& value);        // "x,y,width,height"
std::string FormatBounds(const Engine::Bounds& value);    // "cx,cy,cz;sx,sy,sz"

// A wrong part count logs the warning "Invalid color string: <text>" (vector2, vector3,
// rect, bounds alike) and gives the zero value; a part that is not a number raises
// Engine::FormatError.
Engine::Color ParseColor(std::string_view text);
Engine::Vector2 ParseVector2(std::string_view text);
Engine::Vector3 ParseVector3(std::string_view text);
Engine::Rect ParseRect(std::string_view text);
Engine::Bounds ParseBounds(std::string_view text);

}  // namespace Orvo::CompositeText
