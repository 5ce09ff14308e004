#pragma once

#include "engine/uniform_random.h"
#include "engine/walk_engine.h"
#include "surface/drawing_surface.h"

// The engine on the interfaces, so that tests drive it through scripted doubles.
using TestWalkEngine = BasicWalkEngine<UniformRandom, DrawingSurface>;
