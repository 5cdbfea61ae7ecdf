# Fluid initialisation, stages and stage activation with the pumping schedule.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/StageRecord.h
  ${CMAKE_CURRENT_LIST_DIR}/PumpingState.h
  ${CMAKE_CURRENT_LIST_DIR}/FluidInitialisation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Stages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StageActivation.cpp
)
