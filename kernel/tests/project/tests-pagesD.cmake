# Page readers: fluids, proppant, solution and file-information pages.
dravo_add_test(NAME kernel_pages_settings_tests
  SOURCES
    project/ProjectTestSupport.h
    project/PagesBTestSupport.h
    project/FluidsPagesTest.cpp
    project/SolutionPageTest.cpp
    project/SettingsPagesCutFilesTest.cpp
  LIBS vantor Qt5::Core)
if(TARGET kernel_pages_settings_tests)
  target_compile_definitions(kernel_pages_settings_tests PRIVATE
    DRAVO_PROJECT_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/fixtures")
endif()
