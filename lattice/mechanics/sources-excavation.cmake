target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ElementRemoval.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InstallLiner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RebuildAfterExcavation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RecreateClusterFluidNodes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RemoveCore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RemoveCoreFromBoreholes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RemoveExcavatedElements.cpp)
