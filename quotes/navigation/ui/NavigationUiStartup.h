#pragma once

// Sector navigation's Qt side at start-up: the sector tree's form class and
// the sector choice dialog, once.
void registerStartupQuoteNavigationUi();
