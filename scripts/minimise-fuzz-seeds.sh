#!/usr/bin/env bash
# Grows each fuzz target's corpus for a while from its committed seeds, then replaces the seeds with the
# smallest set of inputs that keeps all the coverage found (libFuzzer's -merge=1). Needs build-fuzz/ as
# scripts/test.sh builds it. QF_GROW_SECONDS sets the growing time per target (default 120); QF_JOBS the build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
grow="${QF_GROW_SECONDS:-120}"
work="$root/build-fuzz/minimise"

cmake --build "$root/build-fuzz" -j "${QF_JOBS:-2}" --target qf_fuzz_all

for target in "$root"/build-fuzz/fuzz/*Fuzz; do
    name="$(basename "$target")"
    seeds="$root/fuzz/seeds/$name"
    rm -rf "$work/$name" && mkdir -p "$work/$name/grown" "$work/$name/merged" "$seeds"
    "$target" "$work/$name/grown" "$seeds" -max_total_time="$grow" -rss_limit_mb=2048 \
        -artifact_prefix="$work/$name/" >"$work/$name/grow.log" 2>&1
    "$target" -merge=1 "$work/$name/merged" "$seeds" "$work/$name/grown" >"$work/$name/merge.log" 2>&1
    rm -f "$seeds"/* && cp "$work/$name/merged"/* "$seeds/"
    echo "$name: $(ls "$seeds" | wc -l) seeds, $(du -sk "$seeds" | cut -f1) kB"
done
