/*
 * Declares an empty type and includes both low and high headers.
 */
#pragma once
#include "low/Low.h"
#include "high/Other.h"
struct High {};
