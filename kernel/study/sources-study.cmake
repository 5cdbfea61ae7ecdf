# Batch and parametric-study records.
target_sources(vantor PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PostProcess.h
  ${CMAKE_CURRENT_LIST_DIR}/ResetLattice.h
  ${CMAKE_CURRENT_LIST_DIR}/BatchSimulation.h
)
