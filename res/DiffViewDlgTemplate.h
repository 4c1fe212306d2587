#pragma once

#include "res/DialogTemplate.h"

namespace res {

// Dialog 104, "diff": the difference viewer.
const DialogTemplate& DiffViewDlgTemplate();

} // namespace res
