#pragma once

// The script libraries' start-up: after the engine's, registers the system,
// array, math and date libraries in the global list, in that order, each
// loaded by every scripter. Runs once.
void registerStartupScreenerLibraries();
