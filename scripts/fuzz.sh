#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz", in build-fuzz/) and runs each for
# FUZZ_SECONDS seconds (default 60), one after the other, starting from its seed
# corpus in fuzz/corpus/. A finding stops the run and names the input that
# reproduces it. Prints each target's inputs per second.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${FUZZ_SECONDS:-60}
build=build-fuzz
# target:corpus:dictionary[:more options of libFuzzer]. The targets that load a
# capture file only to use the capture want few sample lines of it: a shorter
# file leaves more of each run to what they fuzz.
targets=(
  fuzz_profile:profile:textitems
  fuzz_capture_file:capture_file:textitems
  fuzz_capture_view:capture_view:textitems:-max_len=1024
  fuzz_capture_measure:capture_view:textitems:-max_len=1024
  fuzz_capture_export:capture_export:textitems:-max_len=512
  fuzz_capture_decode:capture_decode:textitems:-max_len=768
  fuzz_settings:settings:settings
  fuzz_identification:identification:identification
  fuzz_receive:receive:identification
  fuzz_vmodule:vmodule:vmodule
  fuzz_vmodule_options:vmodule_options:vmodule_options
  fuzz_history:history:history
  fuzz_history_command:history_command:history_command
  fuzz_decode_setup:decode_setup:decode_setup
  fuzz_word_search:word_search:word_search
  fuzz_rule_file:rule_file:rule_file
  fuzz_vcd_import:vcd_import:vcd
  fuzz_sr_import:sr_import:sigrok
  fuzz_csv_import:csv_import:csv
  fuzz_timetext:timetext:timetext
)

[ -f "$build/CMakeCache.txt" ] || cmake --preset fuzz
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target fuzz_targets

# Findings name functions and lines.
export ASAN_SYMBOLIZER_PATH=/usr/lib/llvm-14/bin/llvm-symbolizer
export UBSAN_OPTIONS=print_stacktrace=1
# A small quarantine and no allocation stacks: each input allocates little
# (about a megabyte at most, in fuzz_receive), and fresh pages and a stack for
# every allocation would cost most of the time. The reproducer, run as printed
# below, reports with the stacks.
export ASAN_OPTIONS=quarantine_size_mb=4:malloc_context_size=0
for entry in "${targets[@]}"; do
  IFS=: read -r target corpus dictionary options <<<"$entry"
  # New inputs go to the first folder, in the build tree; the seeds stay as they are.
  grown="$build/corpus/$corpus"
  findings="$build/findings/$target"
  log="$build/logs/$target.log"
  mkdir -p "$grown" "$findings" "$(dirname "$log")"
  started=$SECONDS
  # shellcheck disable=SC2086 # the options are words of their own
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$findings/" -dict="fuzz/dict/$dictionary.dict" $options \
      "$grown" "fuzz/corpus/$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    reproducer=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
    echo "FINDING in $target (log: $log)"
    [ -z "$reproducer" ] || echo "reproduce: $build/fuzz/$target $reproducer"
    exit 1
  fi
  elapsed=$((SECONDS - started))
  inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "$target: $inputs inputs in ${elapsed} s, $((inputs / (elapsed > 0 ? elapsed : 1))) inputs/s"
done
