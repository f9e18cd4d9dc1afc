# glibc's double functions for the page's module, built from Debian's glibc-source of the very
# glibc the desktop programs run on: extracted at build time (none of glibc is in this
# repository), its fused multiply-adds written out (fma-contractions.patch), and compiled with
# the few internals of glibc they need (include/). Defines:
#   kest_glibc_dir          the patched sources
#   kest_glibc_sources      glibc's C files to compile, all of them in kest_glibc_dir (-w: its
#                           warnings are not this project's)
#   kest_glibc_fast_sin     the sine of the synthesis built on them (FastSin.c)
#   kest_glibc_flags        the flags they compile with, for any compiler (add -O and -f...)
# The functions are those of glibc's x86-64 FMA variants, which libm picks on CPUs with FMA.

execute_process(COMMAND getconf GNU_LIBC_VERSION OUTPUT_VARIABLE kest_libc_version
                OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE kest_libc_result)
set(kest_glibc_version 2.36)
if(NOT kest_libc_result EQUAL 0 OR NOT kest_libc_version STREQUAL "glibc ${kest_glibc_version}")
  message(FATAL_ERROR "The page computes as glibc ${kest_glibc_version} does (Debian 12); this "
                      "system's C library is '${kest_libc_version}'")
endif()
set(KEST_GLIBC_TARBALL /usr/src/glibc/glibc-${kest_glibc_version}.tar.xz
    CACHE FILEPATH "glibc's source, from Debian's glibc-source package")
if(NOT EXISTS ${KEST_GLIBC_TARBALL})
  message(FATAL_ERROR "KEST_WEB needs glibc's source: Debian's glibc-source package "
                      "(${KEST_GLIBC_TARBALL})")
endif()
find_program(KEST_PATCH patch REQUIRED)
find_program(KEST_TAR tar REQUIRED)

set(kest_glibc_libm_dir ${CMAKE_CURRENT_LIST_DIR})
set(kest_glibc_dir ${CMAKE_CURRENT_BINARY_DIR}/glibc-${kest_glibc_version})
set(kest_glibc_member glibc-${kest_glibc_version}/sysdeps/ieee754/dbl-64)
# sin, cos and sincos (IBM's), exp, log and pow (ARM's) with their tables, and log10 over log;
# the large arguments' reduction of the sines, and the error returns of the others.
set(kest_glibc_names s_sin.c s_sincos.c sincostab.c branred.c e_exp.c e_exp_data.c e_log.c
    e_log_data.c e_pow.c e_pow_log_data.c e_log10.c math_err.c)
set(kest_glibc_headers branred.h dla.h math_config.h mydefs.h usncs.h)
set(kest_glibc_sources)
set(kest_glibc_members)
foreach(name ${kest_glibc_names} ${kest_glibc_headers})
  list(APPEND kest_glibc_members ${kest_glibc_member}/${name})
endforeach()
foreach(name ${kest_glibc_names})
  list(APPEND kest_glibc_sources ${kest_glibc_dir}/${name})
endforeach()
set(kest_glibc_patch ${kest_glibc_libm_dir}/fma-contractions.patch)
add_custom_command(
  OUTPUT ${kest_glibc_sources}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${kest_glibc_dir}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${kest_glibc_dir}
  COMMAND ${KEST_TAR} -xJf ${KEST_GLIBC_TARBALL} -C ${kest_glibc_dir} --strip-components=4
          ${kest_glibc_members}
  COMMAND ${KEST_PATCH} -d ${kest_glibc_dir} -p1 --fuzz=0 --quiet -i ${kest_glibc_patch}
  DEPENDS ${KEST_GLIBC_TARBALL} ${kest_glibc_patch}
  COMMENT "Extracting glibc's double functions and writing out their fused multiply-adds"
  VERBATIM)

file(GLOB kest_glibc_shim_headers CONFIGURE_DEPENDS ${kest_glibc_libm_dir}/include/*.h)
# As glibc builds libm: GNU C11, errno left to the error paths; with the FMA variants' view
# of the CPU (__FP_FAST_FMA: the tables without their no-FMA halves, fma where glibc calls it).
set(kest_glibc_flags -std=gnu11 -fno-math-errno -D__FP_FAST_FMA=1
    -include ${kest_glibc_libm_dir}/include/kest-glibc-names.h -I${kest_glibc_libm_dir}/include
    -I${kest_glibc_libm_dir} -I${kest_glibc_dir})
set(kest_glibc_fast_sin ${kest_glibc_libm_dir}/FastSin.c)
