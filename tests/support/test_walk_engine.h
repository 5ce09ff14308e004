#pragma once

#include "drawing_surface.h"
#include "uniform_random.h"
#include "walk_engine.h"

// The engine on the interfaces, so that tests drive it through scripted doubles.
using TestWalkEngine = BasicWalkEngine<UniformRandom, DrawingSurface>;
