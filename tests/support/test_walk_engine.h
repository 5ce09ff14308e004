#pragma once

#include "walk/drawing_surface.h"
#include "walk/uniform_random.h"
#include "walk/walk_engine.h"

// The engine on the interfaces, so that tests drive it through scripted doubles.
using TestWalkEngine = BasicWalkEngine<UniformRandom, DrawingSurface>;
