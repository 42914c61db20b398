# The Windows resource of both programs: the version, the icon drawn from the logo (first, so it
# is the one Windows shows for the program, its shortcuts and its files) and the application
# manifest. quorvel_windows_resources(TARGET) adds it to a program.
set(QUORVEL_WINDOWS_ICON ${PROJECT_BINARY_DIR}/QuorvelRadioFreq.ico)
set(QUORVEL_WINDOWS_MANIFEST ${PROJECT_BINARY_DIR}/QuorvelRadioFreq.manifest)
set(QUORVEL_WINDOWS_RC ${PROJECT_BINARY_DIR}/src/support/QuorvelRadioFreq.rc)
if(NOT WIN32)
    function(quorvel_windows_resources target)
    endfunction()
    return()
endif()

configure_file(${PROJECT_SOURCE_DIR}/dist/windows/QuorvelRadioFreq.manifest.in
               ${QUORVEL_WINDOWS_MANIFEST} @ONLY)

# A cross build runs the icon tool built for the build machine; a native build runs its own (Qt's
# DLLs on the PATH).
set(QUORVEL_HOST_APP_ICON "" CACHE FILEPATH
    "The icon tool (tools/app-icon) built for the build machine; a cross build needs it")
if(CMAKE_CROSSCOMPILING)
    if(NOT QUORVEL_HOST_APP_ICON)
        message(FATAL_ERROR "Set QUORVEL_HOST_APP_ICON to tools/app-icon built for this machine")
    endif()
    set(iconTool ${QUORVEL_HOST_APP_ICON})
else()
    set(iconTool $<TARGET_FILE:app-icon>)
    set(iconToolTarget app-icon)
endif()
add_custom_command(OUTPUT ${QUORVEL_WINDOWS_ICON}
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
            ${iconTool} --ico ${QUORVEL_WINDOWS_ICON} 16 24 32 48 64 256
    DEPENDS ${iconToolTarget} ${QUORVEL_HOST_APP_ICON}
    COMMENT "Drawing the Windows icon from the logo")
add_custom_target(windows_resources DEPENDS ${QUORVEL_WINDOWS_ICON})

function(quorvel_windows_resources target)
    target_sources(${target} PRIVATE ${QUORVEL_WINDOWS_RC})
    set_source_files_properties(${QUORVEL_WINDOWS_RC} PROPERTIES
        OBJECT_DEPENDS "${QUORVEL_WINDOWS_ICON};${QUORVEL_WINDOWS_MANIFEST}")
    add_dependencies(${target} windows_resources)
endfunction()
