target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/StlFacet.h
  ${CMAKE_CURRENT_LIST_DIR}/StlFacet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SurfaceSet.h
  ${CMAKE_CURRENT_LIST_DIR}/SurfaceSet.cpp
)
