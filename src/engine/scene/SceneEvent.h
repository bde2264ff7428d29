#pragma once
// Kept so scene code reads naturally; the event list lives in the kernel.
#include "engine/kernel/SceneEvent.h"
