// The headless window is all in its header; this unit keeps the backend folder a part of the module.
#include "engine/window/headless/HeadlessWindow.h"
