# Installs the build into a fresh prefix and runs the installed binary headless from another
# working directory: it must find its content in the prefix and reach the menu.
#
#   cmake -DBUILD_DIR=<build tree> -DWORK_DIR=<scratch folder> -P InstallTest.cmake
# Optional: -DVALIDATOR=<appstreamcli> checks the installed metainfo.

file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
file(MAKE_DIRECTORY ${WORK_DIR}/elsewhere)

execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "install into ${prefix} failed (${result}):\n${output}")
endif()

set(expected
    bin/orvane-runner
    share/orvane-runner/content/Settings/settings.yaml
    share/orvane-runner/generated-content/Settings/build.yaml
    share/applications/com.orvane.runner.desktop
    share/metainfo/com.orvane.runner.metainfo.xml)
foreach(size 16 32 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/orvane-runner.png)
endforeach()
foreach(file ${expected})
  if(NOT EXISTS ${prefix}/${file})
    message(FATAL_ERROR "the install has no ${file} under ${prefix}")
  endif()
endforeach()

# The icons are PNGs of their size: bytes 16..23 of a PNG are its width and height.
foreach(size 16 256)
  file(READ ${prefix}/share/icons/hicolor/${size}x${size}/apps/orvane-runner.png header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 8 widthHex)
  math(EXPR width "0x${widthHex}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size)
    message(FATAL_ERROR "icon ${size}x${size} is not a PNG ${size} pixels wide (header ${header})")
  endif()
endforeach()

if(VALIDATOR)
  execute_process(COMMAND ${VALIDATOR} validate --no-net ${prefix}/share/metainfo/com.orvane.runner.metainfo.xml
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the installed metainfo does not validate:\n${output}")
  endif()
endif()

execute_process(COMMAND ${prefix}/bin/orvane-runner --headless --frames 200 --data-dir ${WORK_DIR}/data
                WORKING_DIRECTORY ${WORK_DIR}/elsewhere
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the installed binary failed (${result}):\n${output}")
endif()
if(NOT output MATCHES "loaded at frame [0-9]+")
  message(FATAL_ERROR "the installed binary did not reach the menu:\n${output}")
endif()
if(output MATCHES "source tree" OR NOT EXISTS ${WORK_DIR}/data)
  message(FATAL_ERROR "the installed binary did not use its prefix and data folder:\n${output}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
