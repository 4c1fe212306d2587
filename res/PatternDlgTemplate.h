#pragma once

#include "res/DialogTemplate.h"

namespace res {

// Dialog 103, "拡張子登録".
const DialogTemplate& PatternDlgTemplate();

} // namespace res
