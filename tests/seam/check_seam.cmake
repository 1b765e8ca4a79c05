# Fails when the machine's headers are within reach of INCLUDES (a layer's own include folders),
# or when any of FILES reads a header of the machine, however the include names it: each file is
# preprocessed with INCLUDES and every header it reads is judged by where it really lives. Run with cmake -P and -DCOMPILER=, -DINCLUDES=
# (a ;-list), -DFILES= (a ;-list) and -DMACHINE= (the machine's source folder).
file(REAL_PATH "${MACHINE}" machine)
set(failures "")
# A link to the machine, private or not, puts its headers within reach of the layer's includes.
foreach(folder ${INCLUDES})
  file(REAL_PATH "${folder}/machine" reached)
  if(reached STREQUAL machine)
    string(APPEND failures "the include folder ${folder} holds the machine's headers\n")
  endif()
endforeach()
list(TRANSFORM INCLUDES PREPEND -I)
foreach(source ${FILES})
  execute_process(
    COMMAND ${COMPILER} -std=c++20 -x c++ -MM -MF - ${INCLUDES} ${source}
    OUTPUT_VARIABLE dependencies ERROR_VARIABLE errors RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    string(APPEND failures "${source} does not build with its layer's include folders:\n${errors}")
    continue()
  endif()
  string(REGEX REPLACE "^[^:]*:" "" dependencies "${dependencies}")
  string(REGEX REPLACE "[ \\\\\n]+" ";" dependencies "${dependencies}")
  foreach(header ${dependencies})
    file(REAL_PATH "${header}" real)
    cmake_path(IS_PREFIX machine "${real}" inside)
    if(inside)
      string(APPEND failures "${source} reads the machine's ${real}\n")
    endif()
  endforeach()
endforeach()
if(failures)
  message(NOTICE "${failures}")  # as it is: a fatal error's text would be rewrapped
  message(FATAL_ERROR "the machine is within reach")
endif()
