# The layers of the source tree, from the bottom up: one line per layer,
# holding its module folders. A folder's layer is that of its longest listed
# prefix, so outside/cache lies above the rest of outside. Entries have one or
# two path components. A module may link and include only its own layer and
# those below. Folders listed nowhere (bench, fuzz) and tests/ folders have no
# layer and are not checked: they may reach anything.
#
# outside/cache sits above core: the cache stand-in implements core's
# IZrCache contract, and only the shell opens it. Moving the contract down
# instead would drag the interface base, counted pointers and the session's
# security and sector types with it.
#
# export/xls, the workbook writer, links only core and platform, so every
# module that exports (the grid, reports, add-ins) may link it.
#
# screener/broker, the data broker's answer decoders, links only core, so
# the quote data layer reads broker tables with the screener's decoder.
#
# quotedata, the quote data layer and the indicator settings, lies below the
# widget framework that reads it; the quote widgets, charts and add-in lie
# above both. quodex, the quotes configuration library, shares its layer: it
# wraps the quote layer's stock-type variables and links no UI.
#
# Included by cmake/Tarsk.cmake (the target graph) and by
# cmake/CheckIncludes.cmake (the include check).
set(TARSK_LAYERS
  "platform outside"
  "core msgframe hqcalc testkit export/xls screener/broker"
  "outside/cache"
  "tavro tavroint nimraclient evalor session pagrhost updater upgrader"
  "shell"
  "quotedata quodex"
  "widgets"
  "quotes pad Components"
  "screener news reportcentre kovra timeseries bond deepinfo export research im"
  "app")

# One variable per listed folder, TARSK_LAYER_OF_<folder>, and the list of
# top folders, so a look-up costs two variable reads.
set(TARSK_LAYER_TOPS)
set(_layer 0)
foreach(_group IN LISTS TARSK_LAYERS)
  string(REPLACE " " ";" _dirs "${_group}")
  foreach(_dir IN LISTS _dirs)
    set(TARSK_LAYER_OF_${_dir} ${_layer})
    string(REGEX MATCH "^[^/]+" _top "${_dir}")
    list(APPEND TARSK_LAYER_TOPS ${_top})
  endforeach()
  math(EXPR _layer "${_layer} + 1")
endforeach()
list(REMOVE_DUPLICATES TARSK_LAYER_TOPS)
unset(_layer)
unset(_group)
unset(_dirs)
unset(_dir)
unset(_top)

# The layer of a path relative to the source root ("outside/cache/ZrCache.h"),
# or -1 when it lies in no listed folder.
macro(tarsk_layer_of_path rel out)
  set(${out} -1)
  string(REGEX MATCH "^([^/]+)(/[^/]+)?" _tlo_prefix "${rel}")
  if(DEFINED "TARSK_LAYER_OF_${_tlo_prefix}")
    set(${out} ${TARSK_LAYER_OF_${_tlo_prefix}})
  elseif(DEFINED "TARSK_LAYER_OF_${CMAKE_MATCH_1}")
    set(${out} ${TARSK_LAYER_OF_${CMAKE_MATCH_1}})
  endif()
endmacro()
