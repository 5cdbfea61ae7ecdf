# Heat transport in the fluid network.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FluidJointHeat.cpp
)
