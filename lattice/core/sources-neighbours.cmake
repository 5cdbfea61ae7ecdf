target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/NeighboringNode.h
  ${CMAKE_CURRENT_LIST_DIR}/GlobalNeighbours.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ModelTransferStages.h
)
