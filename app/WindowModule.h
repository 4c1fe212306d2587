#pragma once

#include "app/WindowStart.h"

// Loads the window module and runs the window that the command line asks for (the main
// window or the viewer alone); returns its exit status. A module that cannot be loaded is
// said on standard error and ends with 2, and so is a missing display.
int RunWindow(WindowStart start);
