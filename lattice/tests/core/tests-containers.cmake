dravo_add_test(NAME lattice_containers_tests SOURCES core/MultiContainerTest.cpp LIBS ostrel)
dravo_add_test(NAME lattice_archive_tests SOURCES core/ArchiveTest.cpp core/DataStreamSetupTest.cpp LIBS ostrel)
