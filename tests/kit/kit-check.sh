#!/bin/sh
# Installs the build into a prefix and builds against the installed kit alone, as an extension
# developer does: the header compiles as strict C99, the example extension builds with the
# README's pkg-config line, and a CMake project finds the kit with find_package(KVT 1.0), while one
# asking for a major version the kit is not is refused.
# Usage: kit-check.sh <build folder> <prefix> [--example-only]
set -eu
build=$(cd "$1" && pwd)
rm -rf "$2"
mkdir -p "$2"
prefix=$(cd "$2" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work="$prefix/kit-check"
cmake --install "$build" --prefix "$prefix" >/dev/null
mkdir -p "$work"
export PKG_CONFIG_PATH="$prefix/lib/pkgconfig"
# The build line of the README.
cd "$work"
cc $(pkg-config --cflags --libs kvt) -shared -fPIC "$source_dir/examples/extension/twopointline.c" \
    -o twopointline.so
# The library is recorded as needed even though the line names it before the source.
readelf -d twopointline.so | grep -q 'NEEDED.*\[libKVT.so\]'
test -x "$prefix/bin/TARVEKQT"
[ "${3:-}" = "--example-only" ] && exit 0
# The installed header alone, as strict C99 and as C++.
cc -std=c99 -pedantic -Wall -Wextra -Werror $(pkg-config --cflags kvt) -c "$source_dir/tests/kit/header_check.c" \
    -o header_check.o
c++ -std=c++17 -pedantic -Wall -Wextra -Werror $(pkg-config --cflags kvt) -x c++ -c \
    "$source_dir/tests/kit/header_check.c" -o header_check_cxx.o
# The CMake package.
cmake -S "$source_dir/tests/kit/consumer" -B consumer -DCMAKE_PREFIX_PATH="$prefix" >/dev/null
cmake --build consumer >/dev/null
if cmake -S "$source_dir/tests/kit/consumer" -B consumer2 -DCMAKE_PREFIX_PATH="$prefix" \
    -DKVT_WANTED_VERSION=2.0 >/dev/null 2>&1; then
    echo "find_package(KVT 2.0) took a kit of version 1" >&2
    exit 1
fi
echo "kit installed in $prefix: header, example and CMake package build"
