#!/usr/bin/env bash
# Runs every fuzz target of a build, one after the other, for SECONDS each; with SECONDS 0 it
# replays each target's checked-in corpus once instead. A finding in one target does not stop the
# others: the run ends with a line per target (runs, coverage, what it found, or that it was not
# built) and exits 1 when any target found something or was not built. Naming targets runs only those.
# Usage: scripts/fuzz.sh BUILD SECONDS [TARGET...]
set -uo pipefail
usage="usage: scripts/fuzz.sh BUILD SECONDS [TARGET...]"
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?$usage}" && pwd)
seconds=${2:?$usage}
shift 2
only=" $* "

# Each target with its corpus folder (in tests/fuzz) and its libFuzzer options. The menu and
# profile importers run the program's libraries, whose font and style caches live for the whole
# process, so they run without leak checks; every other target has them on.
# A time limit of a few seconds still finds a hang (a FIFO opened for reading never returns) and is
# not reached by a slow input on a loaded machine. The targets that run the program's libraries
# (the importers, and the drawing target's views) may hold 4 GiB: the sanitizer's quarantine and
# those caches grow with a long run.
targets=(
  "fuzz_xml_settings   corpus         leaks   -max_len=65536 -timeout=10"
  "fuzz_customization_xml xml-reader-corpus leaks -max_len=65536 -timeout=10"
  "fuzz_drawing_reader drawing-corpus leaks   -max_len=131072 -timeout=10 -rss_limit_mb=4096"
  "fuzz_menu_import    menu-corpus    noleaks -max_len=65536 -timeout=10 -rss_limit_mb=4096"
  "fuzz_compound_file  storage-corpus leaks   -max_len=65536 -timeout=10"
  "fuzz_dcl_reader     dcl-corpus     leaks   -max_len=65536 -timeout=5 -rss_limit_mb=1024"
  "fuzz_tolvane_paths  tolvane-corpus leaks   -max_len=4096 -timeout=5"
  "fuzz_profile_import profile-corpus noleaks -max_len=65536 -timeout=10 -rss_limit_mb=4096"
)

for name in "$@"; do
  printf '%s\n' "${targets[@]}" | grep -q "^$name " || { echo "no fuzz target $name" >&2; exit 2; }
done

out=$build/fuzz
mkdir -p "$out/logs"
# Undefined behaviour is a finding like a crash; memory that truly lives for the whole process is
# named, with the reason, in the suppression file.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$root/tests/fuzz/leaks.supp:print_suppressions=0

summary=()
passed=0
failed=0
unbuilt=0
for row in "${targets[@]}"; do
  read -r name corpus leaks options <<<"$row"
  [ $# -eq 0 ] || [[ "$only" == *" $name "* ]] || continue
  binary=$out/$name
  log=$out/logs/$name.log
  findings=$out/findings/$name
  mkdir -p "$findings"
  detect=1
  [ "$leaks" = leaks ] || detect=0
  if [ "$seconds" -eq 0 ]; then
    run=(-runs=0 "$root/tests/fuzz/$corpus")
  else
    mkdir -p "$out/$corpus"
    run=(-max_total_time="$seconds" "$out/$corpus" "$root/tests/fuzz/$corpus")
  fi
  echo "== $name"
  if [ ! -x "$binary" ]; then
    # A target that did not build found nothing and ran nothing: it is named as such, not as a
    # finding, and still fails the run.
    echo "$binary is not built" | tee "$log"
    unbuilt=$((unbuilt + 1))
    summary+=("$(printf '%-20s NOT BUILT: %s does not exist (its build failed or was not run)' "$name" "$binary")")
    continue
  fi
  # shellcheck disable=SC2086 # the options are words of their own
  ASAN_OPTIONS=detect_leaks=$detect "$binary" $options -artifact_prefix="$findings/" "${run[@]}" 2>&1 |
    tee "$log"
  status=${PIPESTATUS[0]}
  runs=$(sed -nE 's/^Done ([0-9]+) runs.*/\1/p' "$log" | tail -1)
  coverage=$(sed -nE 's/.* cov: ([0-9]+) ft: ([0-9]+).*/cov \1, ft \2/p' "$log" | tail -1)
  if [ "$status" -eq 0 ]; then
    passed=$((passed + 1))
    summary+=("$(printf '%-20s no finding: %s runs, %s' "$name" "${runs:-?}" "${coverage:-no coverage line}")")
  else
    failed=$((failed + 1))
    kind=$(grep -m1 -oE '(ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer): [a-z -]+|runtime error: .*)' "$log")
    artifact=$(sed -nE 's/.*Test unit written to (.*)/\1/p' "$log" | tail -1)
    summary+=("$(printf '%-20s FOUND (exit %s): %s %s' "$name" "$status" "${kind:-see $log}" "$artifact")")
  fi
done

if [ "$seconds" -eq 0 ]; then
  echo "== fuzz corpus replay"
else
  echo "== fuzz summary ($seconds s per target; logs in $out/logs)"
fi
printf '%s\n' "${summary[@]}"
echo "fuzz: $passed passed, $failed failed, $unbuilt not built"
[ "$failed" -eq 0 ] && [ "$unbuilt" -eq 0 ]
