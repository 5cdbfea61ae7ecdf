target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CellGrid.h
  ${CMAKE_CURRENT_LIST_DIR}/Bucket.h
  ${CMAKE_CURRENT_LIST_DIR}/Bucket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NodeBucket.h
  ${CMAKE_CURRENT_LIST_DIR}/NodeBucket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpringBucket.h
  ${CMAKE_CURRENT_LIST_DIR}/SpringBucket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ZoneBucket.h
  ${CMAKE_CURRENT_LIST_DIR}/ZoneBucket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HexhedronBucket.h
  ${CMAKE_CURRENT_LIST_DIR}/HexhedronBucket.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TarqaBlockModelBucket.h
  ${CMAKE_CURRENT_LIST_DIR}/TarqaBlockModelBucket.cpp
)
