#!/bin/bash
# Coverage of a build made with -DMORVANE_COVERAGE=ON: runs the whole test suite, then each fuzz
# harness once over its corpus, and writes BUILD/coverage.md (lines and branches per layer, for the
# suite and for each harness, and the request handlers that no harness reaches).
# Usage: tools/coverage.sh BUILD JOBS "HARNESS..." [GROWN_CORPUS_DIR]
set -euo pipefail
build=$(cd "$1" && pwd)
jobs=$2
harnesses=$3
grown=${4:-}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
profiles=$build/profiles
rm -rf "$profiles"
mkdir -p "$profiles"

# Every process the suite starts (the servers of the end-to-end tests too) writes its own profile,
# as it runs (%c): a test ends its servers with SIGKILL, which leaves no exit to write it at.
echo "== the test suite"
(cd "$build" && LLVM_PROFILE_FILE="$profiles/suite-%c%p.profraw" \
   ctest -j "$jobs" --timeout 600 --output-on-failure) || echo "(some tests failed; their coverage is still counted)"
llvm-profdata merge -sparse "$profiles"/suite-*.profraw -o "$profiles/suite.profdata"
suite_programs=()
for program in morvane_tests morvane morvane_test_clock morvane-client morvane-bots store_check make-dissector mapdb_build; do
  [ -x "$build/bin/$program" ] && suite_programs+=("$build/bin/$program")
done

for harness in $harnesses; do
  echo "== $harness"
  corpora=("$source_dir/fuzz/corpus/$harness")
  [ -n "$grown" ] && [ -d "$grown/$harness" ] && corpora+=("$grown/$harness")
  LLVM_PROFILE_FILE="$profiles/$harness-%p.profraw" "$build/bin/$harness" -runs=0 "${corpora[@]}" \
    > "$profiles/$harness.log" 2>&1 || { tail -20 "$profiles/$harness.log"; echo "$harness failed"; exit 1; }
  llvm-profdata merge -sparse "$profiles/$harness"-*.profraw -o "$profiles/$harness.profdata"
done

python3 "$source_dir/tools/coverage_report.py" --source "$source_dir" --build "$build" \
  --suite-programs "${suite_programs[*]}" --harnesses "$harnesses" > "$build/coverage.md"
cat "$build/coverage.md"
