target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/BoreholeFlowPass.h
  ${CMAKE_CURRENT_LIST_DIR}/GlobalBoreholes.cpp
)
