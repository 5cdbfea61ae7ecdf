# Explicit fluid step, flow totals and cluster sums.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ClusterSum.h
  ${CMAKE_CURRENT_LIST_DIR}/JointBlocks.h
  ${CMAKE_CURRENT_LIST_DIR}/FluidPassSupport.h
  ${CMAKE_CURRENT_LIST_DIR}/FluidJointStep.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FlowTotals.cpp
)
