// All of the engine's math value types in one include.
#pragma once

#include "platform/math/bounds.h"
#include "platform/math/bounds_int.h"
#include "platform/math/color.h"
#include "platform/math/color32.h"
#include "platform/math/mathf.h"
#include "platform/math/quaternion.h"
#include "platform/math/range_int.h"
#include "platform/math/rect.h"
#include "platform/math/rect_int.h"
#include "platform/math/vector2.h"
#include "platform/math/vector2_int.h"
#include "platform/math/vector3.h"
#include "platform/math/vector3_int.h"
#include "platform/math/vector4.h"
