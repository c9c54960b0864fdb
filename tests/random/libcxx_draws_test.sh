#!/usr/bin/env bash
# Builds random_draws with clang++-14 and libc++, the standard library of the browser build,
# and compares its draws with the committed list that the g++/libstdc++ build also meets.
# Usage: libcxx_draws_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
src=$1 work=$2
here=$(dirname "$0")
compiler=clang++-14
if ! command -v "$compiler" >/dev/null || [[ ! -d /usr/lib/llvm-14/include/c++/v1 ]]; then
  echo "libcxx_draws_test: needs clang++-14 and libc++ (libc++-14-dev libc++abi-14-dev): run scripts/install-deps" >&2
  exit 1
fi
mkdir -p "$work"
"$compiler" -std=c++20 -stdlib=libc++ -O2 -ffp-contract=off -Wall -Wextra -Werror -I"$src/src" \
  "$src/tests/random/random_draws.cpp" "$src/src/platform/common/random.cpp" -o "$work/random_draws"
"$here/draws_test.sh" "$work/random_draws" "$src/tests/random/draws.txt"
