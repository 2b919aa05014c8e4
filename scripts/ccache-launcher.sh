# Sourced by the build scripts: sets `launcher` to the CMake arguments that
# put ccache in front of the compilers, or to nothing when ccache is not
# installed. The test programs use precompiled headers, which ccache caches
# only with this sloppiness (nothing here uses __DATE__ or __TIME__, and a
# precompiled header is made before the files that use it).
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros}
fi
