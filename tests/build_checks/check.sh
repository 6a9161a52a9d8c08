#!/usr/bin/env bash
# Checks that a snippet compiles with -DGDT_RIGHT and does not compile without it: the wrong form
# is refused by the compiler, not merely untested.
set -uo pipefail
cxx="$1"; src="$2"; shift 2
if ! "$cxx" -std=c++20 -fsyntax-only -DGDT_RIGHT "$@" "$src"; then
  echo "the right form of $src does not compile" >&2
  exit 1
fi
if "$cxx" -std=c++20 -fsyntax-only "$@" "$src" 2>/dev/null; then
  echo "the wrong form of $src compiles" >&2
  exit 1
fi
echo "$(basename "$src"): the wrong form is refused"
