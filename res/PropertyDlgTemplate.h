#pragma once

#include "res/DialogTemplate.h"

namespace res {

// Dialog 131, "プロパティ" of a file in the new and the old tree.
const DialogTemplate& PropertyDlgTemplate();

// Dialog 132, "プロパティ" of a file in the new, the old and the merge tree, with the
// copy button and the two comparison buttons.
const DialogTemplate& MergePropertyDlgTemplate();

} // namespace res
