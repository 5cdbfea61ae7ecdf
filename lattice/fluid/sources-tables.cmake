# Fluid property table, flow calibration factor and Carter leak-off values.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FluidTable.h
  ${CMAKE_CURRENT_LIST_DIR}/FluidTable.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FlowCalibration.h
  ${CMAKE_CURRENT_LIST_DIR}/FlowCalibration.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FluidJointTables.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlobalCarterLeakoff.cpp
)
