# The calculators' layouts as texts compiled into a program (the stand-in
# data server serves them zipped). Editing a layout re-runs the configure.
function(tarsk_calculator_layouts out)
  set(body "// Generated from reportcentre/layouts by the build; edit the .dfm files.\nnamespace testkit::standin::layouts {\n")
  # The arbitrage model's layout is the server's own: the stand-in serves a
  # fixture with the controls the export reads.
  foreach(pair "kWaccCalculatorLayout=reportcentre/layouts/uframeWaccCalculator.dfm"
               "kBetaCalculatorLayout=reportcentre/layouts/uframeBetaCalculator.dfm"
               "kDDMCalculatorLayout=reportcentre/layouts/uframeDDMCalculator.dfm"
               "kWarrantsCalcuLayout=reportcentre/layouts/uframeWarrantsCalcu.dfm"
               "kSifaFixtureLayout=testkit/standin/layouts/ufrmSifaFrame.dfm")
    string(REPLACE "=" ";" parts "${pair}")
    list(GET parts 0 symbol)
    list(GET parts 1 file)
    set(source "${CMAKE_SOURCE_DIR}/${file}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${source}")
    file(READ "${source}" text)
    string(APPEND body "extern const char* const ${symbol};\nconst char* const ${symbol} = R\"LAYOUT(${text})LAYOUT\";\n")
  endforeach()
  string(APPEND body "}  // namespace testkit::standin::layouts\n")
  file(CONFIGURE OUTPUT "${out}" CONTENT "${body}" @ONLY)
endfunction()
