# Runs every benchmark once, briefly, and fails on a crash or on a benchmark that reported an error (which the
# benchmark program itself does not turn into an exit code). No time is judged here.
execute_process(COMMAND "${BENCH}" --benchmark_min_time=0.001 --benchmark_repetitions=1
                        "--benchmark_out=${OUT}" --benchmark_out_format=json
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the benchmark program failed: ${result}")
endif()
file(READ "${OUT}" report)
string(REGEX MATCHALL "\"name\": \"[^\"]*\",[^{}]*\"error_occurred\": true[^{}]*\"error_message\": \"[^\"]*\"" errors "${report}")
if(errors)
    string(REPLACE ";" "\n" errors "${errors}")
    message(FATAL_ERROR "benchmarks reported errors:\n${errors}")
endif()
