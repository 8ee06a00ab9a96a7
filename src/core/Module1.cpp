#include "core/Module1.h"

Module1State Module1;
