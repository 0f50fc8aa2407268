/*
 * Declares an empty type; its includes name nothing from high.
 */
#pragma once
#include <string>
#include "elsewhere/NotALibrary.h"
struct Low {};
