#pragma once

// Registers the chart add-ins' factories under their class names in the
// K-line's add-in table.
void registerStartupChartAddins();
