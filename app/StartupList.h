#pragma once

// The program's unit start-up registrations, in the original's start-up
// order: every module's registerStartup<Module>() step that Tarsk links.
// Runs once, on the main thread, after the GUI application exists (some
// steps read the screen) and before the application object is made.
void registerStartupTarsk();
