target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CADExclude.h
  ${CMAKE_CURRENT_LIST_DIR}/CADExclude.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GlobalCADExclude.cpp
)
