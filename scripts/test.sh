#!/usr/bin/env bash
# Builds everything and runs every test. The plain build comes first; then,
# side by side: its tests (the soak and memcheck included), the sanitizer
# build with the in-process tests and a person's session under
# AddressSanitizer and UndefinedBehaviorSanitizer, the Windows cross-builds
# (64-bit and 32-bit) with their tests under Wine, and the fuzz targets for a bounded time. Each
# stage's output is shown whole when it ends.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/deps.sh test
jobs=$(nproc)
logs=$(mktemp -d)
# Qt wants a private runtime folder; CI has none.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR=$(mktemp -d)
  export XDG_RUNTIME_DIR
  trap 'rm -rf "$XDG_RUNTIME_DIR" "$logs"' EXIT
else
  trap 'rm -rf "$logs"' EXIT
fi
started=$SECONDS

echo "== build (build/)"
cmake --preset default
cmake --build --preset default --parallel "$jobs"

declare -A stage_of title_of pid_of
stage() {  # NAME TITLE COMMAND...
  local name=$1 title=$2; shift 2
  ( set -euo pipefail; "$@" ) >"$logs/$name.log" 2>&1 &
  stage_of[$!]=$name
  pid_of[$name]=$!
  title_of[$name]=$title
}
plain() { ctest --preset default --parallel "$jobs"; }
sanitized() {
  cmake --preset asan
  cmake --build --preset asan --parallel "$jobs"
  touch "$logs/asan.built"
  ctest --preset asan --parallel "$jobs"
}
# The sizes a person downloads.
windows_sizes() {
  local folder target program stripped
  stripped=$(mktemp)
  for folder in build-windows:x86_64 build-windows-i686:i686; do
    target=${folder#*:}-w64-mingw32
    folder=${folder%:*}
    for program in ui/tarabon.exe console/tarabon-console.exe; do
      "$target-strip" -o "$stripped" "$folder/$program"
      echo "$folder/$program stripped: $(stat -c %s "$stripped") bytes"
    done
    for program in "$folder"/tarabon-*.zip "$folder"/tarabon-*.msi "$folder"/tarabon-*-setup.exe; do
      echo "$program: $(stat -c %s "$program") bytes"
    done
  done
  rm -f "$stripped"
}
windows() {
  local preset
  for preset in windows windows-i686; do
    cmake --preset "$preset"
    # The programs, the test programs, the installers (and, beside them,
    # the installer's rebuild and later version for the upgrade tests);
    # then the ZIP.
    cmake --build --preset "$preset" --parallel "$jobs"
    cpack --preset "$preset" >/dev/null
  done
  windows_sizes
  touch "$logs/windows.built"
  ctest --preset windows --parallel 4
}
# The fuzzers run for a time, not a count: they start once the other
# builds are done, so as not to spend their seconds waiting for the CPU.
fuzz() {
  local preset
  for preset in fuzz fuzz-asan; do
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --parallel "$jobs"
  done
  local stage
  for stage in asan windows; do
    while [ ! -e "$logs/$stage.built" ] && kill -0 "${pid_of[$stage]}" 2>/dev/null; do sleep 1; done
  done
  scripts/fuzz.sh 30
}

stage plain "tests (build/)" plain
stage asan "sanitizers (build-asan/)" sanitized
stage windows "the Windows builds under Wine (build-windows/, build-windows-i686/)" windows
stage fuzz "fuzzing (build-fuzz/)" fuzz

failed=()
while [ ${#stage_of[@]} -gt 0 ]; do
  status=0
  wait -n -p done "${!stage_of[@]}" || status=$?
  name=${stage_of[$done]}
  unset "stage_of[$done]"
  echo
  echo "== ${title_of[$name]}: $([ $status = 0 ] && echo passed || echo FAILED) at $((SECONDS - started)) s"
  cat "$logs/$name.log"
  [ $status = 0 ] || failed+=("${title_of[$name]}")
done

echo
if [ ${#failed[@]} -gt 0 ]; then
  printf '== failed: %s\n' "${failed[@]}"
  exit 1
fi
echo "== every stage passed in $((SECONDS - started)) s"
