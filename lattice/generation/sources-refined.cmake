# Refined nodes of seams and resolution regions, and their springs.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/LatticeRefinedNodes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LatticeRefinedSprings.cpp
)
