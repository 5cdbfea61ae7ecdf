target_sources(ostrel PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/IFluidBorehole.h
  ${CMAKE_CURRENT_LIST_DIR}/IFluidBHNode.h
  ${CMAKE_CURRENT_LIST_DIR}/IFluidBHSegment.h
  ${CMAKE_CURRENT_LIST_DIR}/FluidBHContainer.h
  ${CMAKE_CURRENT_LIST_DIR}/FluidBHContainer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FluidBorehole.h
  ${CMAKE_CURRENT_LIST_DIR}/FluidBorehole.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FluidBHNode.h
  ${CMAKE_CURRENT_LIST_DIR}/FluidBHNode.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FluidBHSegment.h
  ${CMAKE_CURRENT_LIST_DIR}/FluidBHSegment.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FluidBHContainerArchive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProppantProperties.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InjectionSchedule.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WellboreFlow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClusterInjection.cpp
)
