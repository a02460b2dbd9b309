#!/usr/bin/env bash
# Every fuzz target that CMake builds is run by ./run fuzz and has its seeds
# in fuzz/corpus/<name>, the folder ./run fuzz hands it; a target without
# seeds starts from nothing and finds little in a short pass.
set -euo pipefail
cd "$(dirname "$0")/.."
built=$(sed -n 's/^foreach(name \(.*\))$/\1/p' fuzz/CMakeLists.txt | tr ' ' '\n' | sort)
run=$(sed -n 's/^ *targets=(\(.*\))$/\1/p' run | tr ' ' '\n' | sort)
status=0
if [ -z "$built" ] || [ "$built" != "$run" ]; then
  echo "fuzz/CMakeLists.txt builds [$(echo $built)] but ./run fuzz runs [$(echo $run)]"
  status=1
fi
for name in $built; do
  for f in "fuzz/${name}_fuzz.cpp"; do [ -f "$f" ] || { echo "no source $f"; status=1; }; done
  if [ -z "$(ls -A "fuzz/corpus/$name" 2>/dev/null)" ]; then
    echo "fuzz_$name has no seeds in fuzz/corpus/$name"
    status=1
  fi
done
[ $status -eq 0 ] && echo "fuzz seeds: every target has its seed folder"
exit $status
