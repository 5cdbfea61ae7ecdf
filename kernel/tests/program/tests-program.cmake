# The engine's program object and the framework kernel classes.
dravo_add_test(NAME kernel_program_tests
  SOURCES program/KernelLatticeTest.cpp
  LIBS vantor Qt5::Core)
