target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ModelDataLink.h
  ${CMAKE_CURRENT_LIST_DIR}/ModelDataLink.cpp
)
