#pragma once
// Kept so scene code reads naturally; lifetimes live in the kernel.
#include "engine/kernel/Lifetime.h"
