# The set-up for running the Windows programs under wine, shared by the
# scripts that do it (tests/windows/run, tests/packages/run). Sourced:
#
#   source tests/windows/wine_setup.sh
#   trap wine_stop EXIT    # ends wine's server and everything it runs
#   wine_start PREFIX      # sets $wine and $wineserver, starts wine in PREFIX
#
# wine runs with its own prefix (made once, in PREFIX), no display, no
# messages of its own, and file names and arguments in UTF-8. One wine server
# serves every run, and wine's own services are started before the first
# program, so that none of them holds on to a program's output.

# The first of the named programs that exists, as a path.
find_tool() {
  local name
  for name in "$@"; do
    if command -v "$name" >/dev/null 2>&1; then
      command -v "$name"
      return
    fi
  done
  echo "none of $* found: install g++-mingw-w64-x86-64-win32 and wine64" >&2
  return 1
}

wine_start() {
  local prefix=$1
  wine=$(find_tool wine64 /usr/lib/wine/wine64 wine)
  wineserver=$(find_tool wineserver /usr/lib/wine/wineserver64 /usr/lib/wine/wineserver)
  export WINEPREFIX=$prefix
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  export LC_ALL=C.UTF-8
  unset DISPLAY WAYLAND_DISPLAY
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "== wine prefix"
    # wine makes the prefix, not the folders it lies in (a fresh clone has no
    # build-windows/ before tests/packages/run).
    mkdir -p "$(dirname "$WINEPREFIX")"
    setsid --wait "$wine" wineboot --init </dev/null >/dev/null 2>&1
    "$wineserver" -w
  fi
  "$wineserver" -k 2>/dev/null || true
  "$wineserver" -p
  setsid --wait "$wine" wineboot </dev/null >/dev/null 2>&1
}

wine_stop() {
  if [ -n "${wineserver:-}" ]; then "$wineserver" -k 2>/dev/null || true; fi
}
