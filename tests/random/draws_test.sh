#!/usr/bin/env bash
# Runs a build of random_draws and compares its output with the committed list.
# Usage: draws_test.sh PROGRAM GOLDEN
set -euo pipefail
program=$1 golden=$2
if ! diff -u "$golden" <("$program"); then
  echo "draws_test: $program draws other numbers than $golden (above: - committed, + drawn)" >&2
  exit 1
fi
