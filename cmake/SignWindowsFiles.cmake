# Run by CPack on the files it is about to pack (CPACK_PRE_BUILD_SCRIPTS): signs every program
# and DLL; tools/windows/sign.sh does nothing without a certificate.
file(GLOB_RECURSE files ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.exe
     ${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.dll)
if(NOT files)
    message(FATAL_ERROR "no program or DLL in ${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
endif()
execute_process(COMMAND ${CPACK_QUORVEL_SIGN} ${files} COMMAND_ERROR_IS_FATAL ANY)
