# Force-displacement step, spring breakage and the clusters' step bookkeeping.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ForceDisplacement.h
  ${CMAKE_CURRENT_LIST_DIR}/ForceDisplacement.cpp
)
target_sources(ostrel PRIVATE ${CMAKE_CURRENT_LIST_DIR}/Calibration.cpp)
