#pragma once

#include "res/DialogTemplate.h"

namespace res {

// Dialog 102, the main window "DirSift".
const DialogTemplate& CompareDlgTemplate();

} // namespace res
