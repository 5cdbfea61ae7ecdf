dravo_add_test(NAME lattice_joint_tests
  SOURCES
    generation/JointPropsTest.cpp
    generation/DiskRectangleJointsTest.cpp
    generation/StatisticalJointSetsTest.cpp
    generation/FacetJointsTest.cpp
    generation/JointDriverTest.cpp
    generation/JointsOnCubeTest.cpp
  LIBS ostrel)
