#!/usr/bin/env bash
# Checks that a snippet compiles with -DGDT_RIGHT, and that each of its wrong forms (the plain
# one, and one per macro its "// wrong forms:" line names) is refused by the compiler with the
# diagnostic its "// refused with:" line names: refused for the reason meant, not merely untested.
set -uo pipefail
cxx="$1"; src="$2"; shift 2
if ! "$cxx" -std=c++20 -fsyntax-only -DGDT_RIGHT "$@" "$src"; then
  echo "the right form of $src does not compile" >&2
  exit 1
fi
want=$(sed -n 's|^// refused with: ||p' "$src")
forms=("" $(sed -n 's|^// wrong forms: ||p' "$src"))
for form in "${forms[@]}"; do
  flag=()
  [ -n "$form" ] && flag=("-D$form")
  if out=$("$cxx" -std=c++20 -fsyntax-only "${flag[@]}" "$@" "$src" 2>&1); then
    echo "the wrong form ${form:-plain} of $src compiles" >&2
    exit 1
  fi
  if [ -n "$want" ] && ! grep -Eq "$want" <<<"$out"; then
    echo "the wrong form ${form:-plain} of $src is refused, but not with /$want/:" >&2
    echo "$out" >&2
    exit 1
  fi
done
echo "$(basename "$src"): ${#forms[@]} wrong forms refused"
