#include "render/enhanced.h"

EnhancedSettings Enhanced;
