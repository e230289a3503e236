#pragma once

// The bond calculators' page in the bond page manager: the commands 3304
// to 3316 all open the one calculator page (3310 its tax and fee settings).
void registerStartupBondCalculators();
