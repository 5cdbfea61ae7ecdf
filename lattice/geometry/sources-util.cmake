target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Util.h
  ${CMAKE_CURRENT_LIST_DIR}/UtilOrientation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UtilInside.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UtilIntersect.cpp
)
