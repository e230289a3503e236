#pragma once

#include <string>

namespace screener::engine::testing {

// A script shaped like the screener's generated plans: catalogue function
// definitions, one routine per condition ("_f1"...), the data-loading routine
// "_loaddata" and the main routine "_main" with its protected condition and
// value blocks. It calls the test library's Data, PosText, VarIsNull and
// LOADERROR. "_main" gives true when every condition holds.
inline std::string GeneratedPlanScript(int AConditions) {
    std::string s =
        "function PRICE_AVG(n; kind);\r\nbegin\r\n  result := Data('PRICE', n) / 2 + kind;\r\nend;\r\n\r\n"
        "function INDUSTRY(code);\r\nbegin\r\n  result := 'bank' + code;\r\nend;\r\n\r\n";
    auto k = [](int i) { return std::to_string(i); };
    for (int i = 1; i <= AConditions; ++i) {
        const std::string call = i % 2 ? "PRICE_AVG(" + k(i) + ", 1)" : "INDUSTRY('" + k(i) + "')";
        s += "function _f" + k(i) + ";\r\nbegin\r\n  result := " + call + ";\r\nend;\r\n\r\n";
    }
    s += "function _loaddata;\r\nbegin\r\n//load data\r\n";
    for (int i = 1; i <= AConditions; ++i)
        s += "  try\r\n    _f" + k(i) + ";\r\n  except\r\n    if LOADERROR > 0 then Exit;\r\n  end;\r\n";
    s += "end;\r\n\r\nfunction _main;\r\nbegin\r\n";
    for (int i = 1; i <= AConditions; ++i) {
        const std::string condition = i % 2 ? "_f" + k(i) + ">=(10)" : "PosText('bank', _f" + k(i) + ") > 0";
        s += "  try\r\n    _c" + k(i) + " := " + condition + ";\r\n  except\r\n    _c" + k(i) +
             " := false;\r\n  end;\r\n";
    }
    for (int i = 1; i <= AConditions && i <= 3; i += 2)
        s += " try \r\n_v" + k(i) + " := _f" + k(i) + ";\r\n if VarIsNull(_v" + k(i) + ") then _v" + k(i) +
             " := 0; \r\n except \r\n_v" + k(i) + " := 0; end;\r\n";
    s += "  result := true";
    for (int i = 1; i <= AConditions; ++i)
        s += " and _c" + k(i);
    s += ";\r\nend;\r\n";
    return s;
}

}  // namespace screener::engine::testing
