#!/usr/bin/env bash
# kit_path_test.sh CMAKE SOURCE_DIR KIT RUN_DIR READELF [CMAKE_OPTION...] -- [EMULATOR...]
#
# Configures the project in a scratch build against a copy of the window kit
# library KIT, in a folder of its own, with the CMake options of the enclosing
# build, and builds meshspin only. Checks that configure names the copy, that
# meshspin needs libFEN.so with the copy's folder on its run path and nothing
# of a stand-in build there, and that a run with the data files of RUN_DIR,
# off-screen, saves a frame with the copy loaded. EMULATOR runs a cross-built
# meshspin. Then configures the scratch build again: with the copy gone,
# configure fails and says how to clear FEN_LIBRARY; cleared, the search finds
# a copy staged in a system library folder of a root named by
# CMAKE_FIND_ROOT_PATH; with that gone too, configure falls back to the
# stand-in. Everything lives in one scratch folder under TMPDIR, removed at
# the end.
set -euo pipefail
me=kit_path_test.sh
usage="usage: $me CMAKE SOURCE_DIR KIT RUN_DIR READELF [CMAKE_OPTION...] -- [EMULATOR...]"
. "$(dirname "$0")/../../scripts/args.sh"
case "${1:-}" in
  -h | --help) show_usage ;;
esac
[ $# -ge 6 ] || refuse_arguments "too few arguments"
cmake=$1 source=$2 kit=$3 run_data=$4 readelf=$5
shift 5
options=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do
  options+=("$1")
  shift
done
[ $# -gt 0 ] || refuse_arguments "no -- after the CMake options"
shift
emulator=("$@")

data=(VertexShader.vert FragmentShader.frag position.txt binormal.txt triangles.txt)
command -v "$cmake" >/dev/null || refuse_arguments "CMAKE $cmake is no program"
command -v "$readelf" >/dev/null || refuse_arguments "READELF $readelf is no program"
[ -f "$source/CMakeLists.txt" ] || refuse_arguments "SOURCE_DIR $source holds no CMakeLists.txt"
[ -f "$kit" ] || refuse_arguments "KIT $kit is no file"
for name in "${data[@]}"; do
  [ -f "$run_data/$name" ] || refuse_arguments "RUN_DIR $run_data lacks $name"
done

# The real path: the run path and the loader's log name the copy by it.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/meshspin_kit_path.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
scratch=$(cd "$scratch" && pwd -P)
# Shows LOG, then fails with the message.
fail() {
  cat "$1" >&2
  echo "kit_path_test.sh: $2" >&2
  exit 1
}

mkdir "$scratch/kit" "$scratch/run"
copy=$scratch/kit/libFEN.so
cp "$kit" "$copy"
build=$scratch/build
log=$scratch/log
"$cmake" -S "$source" -B "$build" -DFEN_LIBRARY="$copy" "${options[@]}" >"$log" 2>&1 ||
  fail "$log" "with -DFEN_LIBRARY=$copy: configure failed"
# Fails unless configure's LOG names the kit in use in one line, LINE; STEP
# names the configure in the message.
check_kit_line() {
  [ "$(grep -c "meshspin uses the window kit" "$1")" -eq 1 ] && grep -qxF -- "$3" "$1" ||
    fail "$1" "$2: configure did not say in one line: $3"
}
check_kit_line "$log" "with -DFEN_LIBRARY=$copy" "-- meshspin uses the window kit $copy"
"$cmake" --build "$build" --target meshspin --parallel 2 >"$log" 2>&1 || fail "$log" "build failed"
find "$build" -name 'libFEN.so*' >"$log"
[ ! -s "$log" ] || fail "$log" "a stand-in was built beside the copy"

program=$build/meshspin/meshspin
"$readelf" -d "$program" >"$log"
grep -qF "Shared library: [libFEN.so]" "$log" || fail "$log" "meshspin does not need libFEN.so"
runpath=$(sed -n 's/.*Library r\(un\)\{0,1\}path: \[\(.*\)\]$/\2/p' "$log")
case ":$runpath:" in
  *":$scratch/kit:"*) ;;
  *) fail "$log" "the run path of meshspin lacks $scratch/kit" ;;
esac
case "$runpath" in
  *standins/fen*) fail "$log" "the run path of meshspin leads to a stand-in build" ;;
esac

cp "${data[@]/#/$run_data/}" "$scratch/run/"
status=0
(cd "$scratch/run" && env -u DISPLAY LD_DEBUG=libs "${emulator[@]}" "$program" 1 64 48 1) \
  >/dev/null 2>"$log" || status=$?
[ "$status" -eq 0 ] || fail "$log" "meshspin 1 64 48 1 exited with $status"
frame=$scratch/run/meshspin_result.bmp
[ "$(stat -c %s "$frame" 2>/dev/null)" = $((54 + 64 * 48 * 4)) ] ||
  fail "$log" "meshspin saved no 64 x 48 frame"
# The dynamic loader starts each library it loads, once.
inits=$(grep -o "calling init: .*libFEN\.so.*" "$log" | sort -u)
[ "$inits" = "calling init: $copy" ] ||
  fail "$log" "meshspin loaded another kit than $copy: ${inits:-none}"

# A kit that the user named and that has gone stays an error, which says how
# to clear it.
rm "$copy"
step="with -DFEN_LIBRARY=$copy gone"
if "$cmake" -S "$source" -B "$build" >"$log" 2>&1; then
  fail "$log" "$step: configure did not fail"
fi
# CMake wraps the error's text, but not a path on an indented line of its own.
sed 's/^ *//' "$log" | grep -qxF -- "$copy" && grep -qF -- -UFEN_LIBRARY "$log" ||
  fail "$log" "$step: the error does not name $copy and -UFEN_LIBRARY"

# Cleared, FEN_LIBRARY is searched for in the system library folders: here
# those of a root of our own, which a cross build searches as well.
staged=$scratch/sysroot/usr/local/lib/libFEN.so
mkdir -p "$(dirname "$staged")"
cp "$kit" "$staged"
step="with -UFEN_LIBRARY and $staged"
"$cmake" -S "$source" -B "$build" -UFEN_LIBRARY -DCMAKE_FIND_ROOT_PATH="$scratch/sysroot" \
  >"$log" 2>&1 || fail "$log" "$step: configure failed"
check_kit_line "$log" "$step" "-- meshspin uses the window kit $staged"

# A kit that the search found and that has gone is searched for again, in
# the folders that the enclosing build searched and found none in.
rm "$staged"
step="with $staged gone"
"$cmake" -S "$source" -B "$build" -UCMAKE_FIND_ROOT_PATH >"$log" 2>&1 ||
  fail "$log" "$step: configure failed"
check_kit_line "$log" "$step" "-- meshspin uses the window kit stand-in built from standins/fen: \
no libFEN.so on the target's library path (-DFEN_LIBRARY=/path/to/libFEN.so names one)"
