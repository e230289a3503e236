#pragma once

// The chart panels' tags and published properties, into the program's
// registries once (after the charts' own).
void registerStartupChartPanels();
