# Spring-level services: strength, joints and fluid coupling, initial forces
# from the in-situ stress, packed records, sub-lattice links.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SpringEnds.h
  ${CMAKE_CURRENT_LIST_DIR}/SpringEnds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpringStrength.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpringFluidCoupling.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpringInitialStress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpringPacking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpringLinks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StateVersion.h
  ${CMAKE_CURRENT_LIST_DIR}/StateVersion.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpringModelLookup.h
  ${CMAKE_CURRENT_LIST_DIR}/SpringModelLookup.cpp
)
