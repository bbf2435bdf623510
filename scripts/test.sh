#!/usr/bin/env bash
# Builds everything and runs every test, in four stages:
#   1. normal build: unit tests, the host test, the gallery and every benchmark run once briefly;
#   2. AddressSanitizer + UndefinedBehaviorSanitizer: the unit and host tests again;
#   3. libFuzzer: each reader of outside bytes for QF_FUZZ_SECONDS, from its committed seed corpus;
#   4. ThreadSanitizer: every test labelled "threads" (see tests/CMakeLists.txt).
# QF_JOBS sets the build and test parallelism (default: the number of processors).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
jobs="${QF_JOBS:-$(nproc)}"
# Each stage's time, printed last whatever the outcome, so a slow run shows where its time went.
stage_names=()
stage_starts=()
stage() { # name
    stage_names+=("$1")
    stage_starts+=("$SECONDS")
    echo "== $1"
}
print_stage_times() {
    local i end
    echo "== stage times"
    for i in "${!stage_names[@]}"; do
        end=$SECONDS
        [ $((i + 1)) -lt ${#stage_starts[@]} ] && end=${stage_starts[$((i + 1))]}
        printf '%6d s  %s\n' $((end - stage_starts[i])) "${stage_names[i]}"
    done
}
trap print_stage_times EXIT

stage "dependencies"
bash "$root/scripts/install-deps.sh"

# The typed-value tests also run under a decimal-comma locale.
sudo_cmd=""
[ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
locale -a | grep -ix 'de_DE\.utf-\?8' >/dev/null || $sudo_cmd localedef -i de_DE -f UTF-8 de_DE.UTF-8

ctest_prefix=() # a command the tests run under, for one stage
# The X server must not reset when its last client leaves: a reset closes every connection still being set up, and a
# test program starting at that moment died of SIGPIPE on its first write to the server.
run_ctest() { # build-dir, extra ctest args...
    local dir="$1"; shift
    "${ctest_prefix[@]}" xvfb-run -a -s "-screen 0 2560x2048x24 -noreset" ctest --test-dir "$dir" --output-on-failure -j "$jobs" "$@"
}

stage "normal build"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" -j "$jobs"
stage "normal tests"
run_ctest "$root/build"

stage "AddressSanitizer + UndefinedBehaviorSanitizer build"
# GCC's "undefined" leaves out float-cast-overflow: without it a NaN or out-of-range float cast to an int passes.
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQF_BUILD_BENCH=OFF \
      -DQF_SANITIZE=address,undefined,float-cast-overflow
cmake --build "$root/build-asan" -j "$jobs"
stage "AddressSanitizer + UndefinedBehaviorSanitizer tests"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:suppressions=$root/tests/ubsan.supp \
    run_ctest "$root/build-asan" -L "unit|host"

stage "libFuzzer: each reader of outside bytes for ${QF_FUZZ_SECONDS:=60} seconds"
CC=clang CXX=clang++ cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DQF_BUILD_TESTS=OFF -DQF_BUILD_BENCH=OFF -DQF_BUILD_FUZZ=ON
cmake --build "$root/build-fuzz" -j "$jobs" --target qf_fuzz_all

# One target from its corpus and seeds, its whole log kept; fails as the target does.
fuzz_run() { # target, log, corpus and seed folders...
    local target="$1" log="$2"
    shift 2
    UBSAN_OPTIONS=print_stacktrace=1 "$target" "$@" -max_total_time="$QF_FUZZ_SECONDS" -rss_limit_mb=2048 \
        -print_final_stats=1 -artifact_prefix="$root/build-fuzz/$(basename "$target")-" >"$log" 2>&1
}

# The stage must be able to fail: run the same way, the canary has to stop on a heap overflow and on undefined
# behaviour, each with a stack trace in its log.
for seed in "$root"/fuzz/canary/seeds/*; do
    kind="$(basename "$seed")"
    log="$root/build-fuzz/CrashCanary-$kind.log"
    corpus="$root/build-fuzz/corpus/CrashCanary-$kind"
    rm -rf "$corpus" && mkdir -p "$corpus" && cp "$seed" "$corpus/"
    if fuzz_run "$root/build-fuzz/fuzz/CrashCanary" "$log" "$corpus" || ! grep -q '^ *#0 ' "$log"; then
        cat "$log"
        echo "!! the fuzz stage cannot fail: the canary's $kind did not stop it with a stack trace"
        exit 1
    fi
    echo "canary: $kind stops the target with a stack trace, as it must"
done

# The targets run side by side, as many at once as there are jobs; each leaves its exit status beside its log.
for target in "$root"/build-fuzz/fuzz/*Fuzz; do
    name="$(basename "$target")"
    corpus="$root/build-fuzz/corpus/$name"
    log="$root/build-fuzz/$name.log"
    mkdir -p "$corpus"
    rm -f "$log.status"
    seeds=()
    [ -d "$root/fuzz/seeds/$name" ] && seeds=("$root/fuzz/seeds/$name")
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    ( status=0; fuzz_run "$target" "$log" "$corpus" "${seeds[@]}" || status=$?; echo "$status" >"$log.status" ) &
done
wait

fuzz_failed=()
for target in "$root"/build-fuzz/fuzz/*Fuzz; do
    name="$(basename "$target")"
    log="$root/build-fuzz/$name.log"
    # The whole log is kept; a failing target prints it in full, stack trace included.
    if [ "$(cat "$log.status" 2>/dev/null)" = "0" ]; then
        tail -n 15 "$log"
    else
        cat "$log"
        echo "!! $name failed: its log is $log, the input that failed is under $root/build-fuzz/$name-*"
        fuzz_failed+=("$name")
    fi
done
if [ "${#fuzz_failed[@]}" -gt 0 ]; then
    echo "!! fuzz targets failed: ${fuzz_failed[*]}"
    exit 1
fi

stage "ThreadSanitizer build"
# A suppression names the framework's flag setter; a race on a flag of ours must never fall under it.
if grep -rn 'ScopedValueSetter *<bool>' "$root/source" "$root/modules"; then
    echo "!! our code raises a flag with juce::ScopedValueSetter<bool>, which tests/tsan.supp suppresses: use RaisedFlag"
    exit 1
fi
cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQF_BUILD_BENCH=OFF \
      -DQF_SANITIZE=thread
cmake --build "$root/build-tsan" -j "$jobs"
stage "ThreadSanitizer tests"
# Now and then the sanitizer's fixed shadow layout fails on a mapping the kernel has placed far out ("failed to
# allocate" a huge size): without address randomisation, where the machine allows it, every run maps alike.
setarch "$(uname -m)" -R true 2>/dev/null && ctest_prefix=(setarch "$(uname -m)" -R)
# The on-screen proofs drive the display's pointer and keys against real-time waits that the sanitizer's slowdown
# overruns; the threads they start are the ones the audio-host tests run here.
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 history_size=7 suppressions=$root/tests/tsan.supp" QF_STRESS_SECONDS=60 \
    run_ctest "$root/build-tsan" -L "threads" -E "^(EditorHostTest|MetersWindowHostTest)\."
