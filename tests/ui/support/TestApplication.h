#pragma once

// Creates the QApplication of a test executable on first use (widgets need one).
void EnsureTestApplication();
