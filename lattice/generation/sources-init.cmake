# Sizing of the node cell space at model initialisation.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/NodeCellSpaceSetup.cpp
)
