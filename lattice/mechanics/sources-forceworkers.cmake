target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SpringForceWorkers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/IntactPlainSprings.h
  ${CMAKE_CURRENT_LIST_DIR}/IntactPlainSprings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpringGather.h
  ${CMAKE_CURRENT_LIST_DIR}/SpringGather.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpringIncidence.h
  ${CMAKE_CURRENT_LIST_DIR}/SpringIncidence.cpp
)
