#pragma once

#include "NoFollowRemoval.h"

// The seam the helper hands its removal: none (null) in the helper that is
// installed (NoRemovalSeam.cpp); a test build of the helper links a source
// of its own instead. Called once, on the main thread.
NoFollowRemoval::Seam *removalSeam();
