#pragma once

// The fund-comparison add-in joins the compiled-in add-ins ("Q1120.DLL"),
// with its windows behind the add-in's services.
void registerStartupFundCompare();
