#pragma once

#include <QString>

// The program's start (Module1.Main in the hospital's words): signs the user in, shows the splash
// window, creates the in-house components, loads the shared state (Module1) and shows the main window.
namespace Startup {

// Returns when start-up is done (true) or the sign-in was given up; a failure is reported and makes the
// program end (the result is false then).
bool Main();

// Puts a line on top of the splash window's log (Module1.LogStartupStep); nothing while no splash is up.
void LogStartupStep(const QString& step);

} // namespace Startup
