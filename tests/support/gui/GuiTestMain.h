#pragma once
// The main of a test program over Qt Widgets: one QApplication for every
// test, on the offscreen platform unless QT_QPA_PLATFORM says otherwise, and
// settings in a throw-away folder instead of the user's configuration.
#include <functional>

// Sets all that up, calls `nameApplication` (which gives the program under
// test the organisation and application names its own main() gives it, so
// that each plain QSettings finds its file in the throw-away folder), runs
// every test and returns RUN_ALL_TESTS()'s result; 2 when no throw-away
// folder can be made.
int RunGuiTests(int argc, char** argv, const std::function<void()>& nameApplication);
