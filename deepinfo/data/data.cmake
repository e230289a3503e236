set(deepinfo_data_dir ${CMAKE_CURRENT_LIST_DIR})
add_library(deepinfo_data STATIC
  ${deepinfo_data_dir}/uZrF9DataTypes.cpp
  ${deepinfo_data_dir}/uZrF9SecRules.cpp
  ${deepinfo_data_dir}/uZrF9WebRules.cpp
  ${deepinfo_data_dir}/uZrF9ConditionTexts.cpp
  ${deepinfo_data_dir}/uZrF9RowFilter.cpp
  ${deepinfo_data_dir}/uZrF9Subject.cpp
  ${deepinfo_data_dir}/uZrF9SubjectReader.cpp
  ${deepinfo_data_dir}/uZrF9Data.cpp
  ${deepinfo_data_dir}/uZrF9DataReader.cpp
  ${deepinfo_data_dir}/uZrF9DataSerializer.cpp
  ${deepinfo_data_dir}/uZrF9DataXMLParser.cpp
  ${deepinfo_data_dir}/uZrF9DataFastReader.cpp
  ${deepinfo_data_dir}/uZrF9HKDataSchema.cpp
  ${deepinfo_data_dir}/uZrF9HKDataSerializer.cpp
  ${deepinfo_data_dir}/uZrF9HKDataFastReader.cpp)
find_package(pugixml REQUIRED)
target_link_libraries(deepinfo_data PUBLIC core tools platform PRIVATE pugixml::pugixml)

tarsk_test(deepinfo_data
  SOURCES
    ${deepinfo_data_dir}/tests/DataTypesTest.cpp
    ${deepinfo_data_dir}/tests/SubjectTest.cpp
    ${deepinfo_data_dir}/tests/RowFilterTest.cpp
    ${deepinfo_data_dir}/tests/DataModelTest.cpp
    ${deepinfo_data_dir}/tests/DomReaderTest.cpp
    ${deepinfo_data_dir}/tests/TokenizerTest.cpp
    ${deepinfo_data_dir}/tests/FastReaderTest.cpp
    ${deepinfo_data_dir}/tests/HKReaderTest.cpp
    ${deepinfo_data_dir}/tests/StandinTest.cpp
  LIBS deepinfo_data testkit_standin testkit pugixml::pugixml)
