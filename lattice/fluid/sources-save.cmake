# Fluid network: its section of the state file.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/FluidJointArchive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FJointArchive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PipeArchive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FJointCellSpaceArchive.cpp
)
