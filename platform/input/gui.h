// Engine::Gui: immediate-mode buttons of development screens. Nothing is drawn; a button answers
// true in the frame a click lands in its rectangle or names its label. Tests and the runner's
// input scripts feed the clicks; a click fed before a frame is seen by every button asked in
// that frame, then forgotten. Rectangles are in interface pixels from the top-left corner.
#pragma once

#include <string>
#include <vector>

#include "platform/math/rect.h"
#include "platform/math/vector2.h"

namespace Engine {

class Gui {
 public:
  // True when one of this frame's clicks lies in rect (half-open) or names label.
  static bool Button(const Rect& rect, const std::string& label);

  // A click at a screen point (pixels from the lower-left corner, as touches are).
  static void Click(const Vector2& screenPosition);
  // A click on whichever button carries this label.
  static void ClickLabel(const std::string& label);
  // The labels of the buttons asked in the last frame so far, in order (for tests and tools).
  static std::vector<std::string> ButtonsShown();
  // Forgets fed and current clicks.
  static void Clear();
};

}  // namespace Engine
