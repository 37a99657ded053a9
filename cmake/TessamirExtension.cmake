# Compiler and linker settings of an extension module built from the sources
# under src/: the module itself and the test-only extension under tests/hooks.
# C++20, warnings as errors, no exceptions or run-time type information where
# the compiler allows it safely, and the init function as the module's only
# exported symbol, on Linux, macOS and Windows alike.
include_guard(GLOBAL)

# tessamir_python_module(<target> <source> ...)
# The extension module for the interpreter found as Python_EXECUTABLE: built
# against the 3.11 stable ABI (tessamir.abi3.so, one file for CPython 3.11 and
# later), except on a free-threaded interpreter, which has no such ABI: there
# the same sources make a module for that version alone (cp3XXt).
macro(tessamir_python_module target)
    find_package(Python 3.11 REQUIRED COMPONENTS Interpreter)
    execute_process(COMMAND "${Python_EXECUTABLE}" -c
                            "import sysconfig; print(int(bool(sysconfig.get_config_var('Py_GIL_DISABLED'))))"
                    OUTPUT_VARIABLE TESSAMIR_FREE_THREADED OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    if(TESSAMIR_FREE_THREADED)
        find_package(Python 3.13 REQUIRED COMPONENTS Interpreter Development.Module)
        Python_add_library(${target} MODULE WITH_SOABI ${ARGN})
        if(WIN32)
            # Windows' pyconfig.h serves both builds and leaves this to the build.
            target_compile_definitions(${target} PRIVATE Py_GIL_DISABLED=1)
        endif()
    else()
        find_package(Python 3.11 REQUIRED COMPONENTS Interpreter Development.SABIModule)
        Python_add_library(${target} MODULE USE_SABI 3.11 ${ARGN})
        # The stable ABI's own file name, whichever interpreter builds the module:
        # <name>.abi3.so (macOS too), <name>.pyd on Windows (Python_add_library's).
        # Not the building interpreter's first abi3 suffix, which some
        # distributions qualify (.abi3-x86_64-linux-gnu.so) so that other
        # interpreters do not load it.
        if(NOT WIN32)
            set_target_properties(${target} PROPERTIES SUFFIX ".abi3${CMAKE_SHARED_MODULE_SUFFIX}")
        endif()
    endif()
endmacro()

option(TESSAMIR_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer (GCC, Clang)" OFF)
option(TESSAMIR_SANITIZE_THREADS "Build with ThreadSanitizer (GCC, Clang), for an interpreter built with it" OFF)

# tessamir_extension(<target> <init function>)
function(tessamir_extension target init)
    target_compile_features(${target} PRIVATE cxx_std_20)
    set_target_properties(${target} PROPERTIES
        CXX_EXTENSIONS OFF
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)

    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        # The interpreter's headers come in as system headers (-isystem), whose
        # paths GCC otherwise resolves through symbolic links: Debian's debug
        # headers (python3.14d/Python.h, a link into python3.14/) would then
        # take the release pyconfig.h, and the build would lose Py_DEBUG.
        target_compile_options(${target} PRIVATE -fno-canonical-system-headers)
    endif()

    if(MSVC)
        # The sources are UTF-8. Exceptions stay on (/EHsc): the standard
        # library's headers warn without them, and turning them off there is
        # not a supported configuration. Nothing uses typeid or dynamic_cast.
        target_compile_options(${target} PRIVATE /W4 /WX /utf-8 /permissive- /GR-)
    else()
        target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -fno-exceptions -fno-rtti)
    endif()

    # Hidden visibility leaves the init function the only exported symbol of
    # the sources; the linker's list also keeps out whatever runtime code is
    # linked in statically.
    if(APPLE)
        target_link_options(${target} PRIVATE "LINKER:-dead_strip" "LINKER:-exported_symbol,_${init}")
    elseif(WIN32)
        # A DLL exports only what is declared dllexport, as PyMODINIT_FUNC is;
        # MSVC's linker drops unreferenced code in release builds by default.
    elseif(CMAKE_EXECUTABLE_FORMAT STREQUAL "ELF")
        # GNU-compatible ELF linkers: GNU ld, gold, lld, mold.
        set(map "${CMAKE_CURRENT_BINARY_DIR}/${target}.map")
        file(CONFIGURE OUTPUT "${map}" CONTENT "{\n  global: ${init};\n  local: *;\n};\n")
        target_link_options(${target} PRIVATE "LINKER:--version-script=${map}" "LINKER:--gc-sections")
        set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS "${map}")
    endif()

    if(TESSAMIR_SANITIZE)
        if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
            message(FATAL_ERROR "TESSAMIR_SANITIZE needs GCC or Clang, not ${CMAKE_CXX_COMPILER_ID}")
        endif()
        target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
                                                 -fno-omit-frame-pointer -g)
        target_link_options(${target} PRIVATE -fsanitize=address,undefined)
    endif()
    if(TESSAMIR_SANITIZE_THREADS)
        if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang" OR TESSAMIR_SANITIZE)
            message(FATAL_ERROR "TESSAMIR_SANITIZE_THREADS needs GCC or Clang, and not TESSAMIR_SANITIZE too")
        endif()
        target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer -g)
        target_link_options(${target} PRIVATE -fsanitize=thread)
    endif()
endfunction()
