target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FluidSubSteps.h
  ${CMAKE_CURRENT_LIST_DIR}/GlobalCycle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlobalFluidStep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlobalMechanicalStep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlobalReportTimings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlobalThermalMechanicalEquilibrium.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlobalThermalStep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlobalUpdateClusterAverages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlobalWriteTrace.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeInterfaceCycle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeSetFacePressure.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ScopedTimer.h
  ${CMAKE_CURRENT_LIST_DIR}/SimulationOptions.h
)
