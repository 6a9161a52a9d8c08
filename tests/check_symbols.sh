#!/usr/bin/env bash
# Checks that the module exports exactly its descriptor and its three data areas.
set -euo pipefail

lib="${1:?usage: check_symbols.sh LIBRARY}"
want=$'ascoerr\npic\nt3gcvxr\nzorhead'

# Defined dynamic symbols, less those the toolchain adds to a shared object (AddressSanitizer
# adds an ODR indicator for each exported global).
syms=$(nm -D --defined-only "$lib" | awk 'NF >= 3 { print $3 }' |
  { grep -Ev '^(_init|_fini|__bss_start|_edata|_end|__end__|__bss_end__|_bss_end__|__dso_handle|__odr_asan[._].*)$' || true; } |
  LC_ALL=C sort -u)

if [[ "$syms" != "$want" ]]; then
  echo "unexpected dynamic symbols in $lib:" >&2
  diff <(echo "$want") <(echo "$syms") >&2 || true
  exit 1
fi
echo "dynamic symbols of $lib: $(tr '\n' ' ' <<<"$syms")"
