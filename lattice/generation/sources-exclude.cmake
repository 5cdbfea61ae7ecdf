target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Exclude.h
  ${CMAKE_CURRENT_LIST_DIR}/Exclude.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExcludeContainer.h
  ${CMAKE_CURRENT_LIST_DIR}/ExcludeContainer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InfiniteRollerExclude.h
  ${CMAKE_CURRENT_LIST_DIR}/InfiniteRollerExclude.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InfinitePlaneExclude.h
  ${CMAKE_CURRENT_LIST_DIR}/InfinitePlaneExclude.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RectExclude.h
  ${CMAKE_CURRENT_LIST_DIR}/RectExclude.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ArcExclude.h
  ${CMAKE_CURRENT_LIST_DIR}/ArcExclude.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TriangExclude.h
  ${CMAKE_CURRENT_LIST_DIR}/TriangExclude.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlobalExcludes.cpp
)
