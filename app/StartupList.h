#pragma once

// The program's unit start-up registrations in start-up order (a unit may
// use what the units before it set up): every module's
// registerStartup<Module>() step that Tarsk links.
// Runs once, on the main thread, after the GUI application exists (some
// steps read the screen) and before the application object is made.
void registerStartupTarsk();
