tarsk_shared_library(Real Real.cpp)
set_target_properties(Real PROPERTIES OUTPUT_NAME RealLib)
