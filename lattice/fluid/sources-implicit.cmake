# Implicit pressure solver.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FluidJointImplicitStep.cpp
)
