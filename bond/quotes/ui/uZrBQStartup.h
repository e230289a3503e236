#pragma once

// The bond-quote module's pages join the bond add-in's page manager: 3351,
// the benchmark rates. Called once at start-up (app/StartupList.cpp).
void registerStartupBondQuotes();
