#pragma once

#include "engine/RunHost.h"

#include <string>

// The report of the last run: the two roots, then the changed, added and deleted paths
// under their headings, one per line in set order, LF line ends.
std::string FormatReport(const CRunHost& host);
