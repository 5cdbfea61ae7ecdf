# Pipe flow law and flow pass, leak-off, joint preparation, initial
# pressures and the sink.
target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PipeFlow.h
  ${CMAKE_CURRENT_LIST_DIR}/PipeFlow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LeakOff.h
  ${CMAKE_CURRENT_LIST_DIR}/LeakOff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/NetworkFluids.h
  ${CMAKE_CURRENT_LIST_DIR}/NetworkFluids.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SinkRecord.h
  ${CMAKE_CURRENT_LIST_DIR}/SinkRecord.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FluidJointFlow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FluidJointLeakoff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InitialPressures.cpp
)
