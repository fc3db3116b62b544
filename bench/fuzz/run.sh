#!/bin/sh
# Builds the fuzz targets with clang in build-fuzz/ and runs the receive
# target for SECONDS (default 300) on the seed files; findings go to
# build-fuzz/findings. Usage: bench/fuzz/run.sh [SECONDS]
set -eu
ROOT=$(cd "$(dirname "$0")/../.." && pwd)
BUILD=$ROOT/build-fuzz
SECONDS_TO_RUN=${1:-300}
if [ ! -f "$BUILD/build.ninja" ]; then
  CXX=clang++ cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKEST_FUZZ=ON \
    -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
fi
cmake --build "$BUILD" --target fuzz_receive
mkdir -p "$BUILD/corpus" "$BUILD/findings"
cp "$ROOT"/data/demo/receive/*.rcv "$BUILD/corpus/"
cd "$BUILD/findings"
"$BUILD/bench/fuzz_receive" -max_total_time="$SECONDS_TO_RUN" -max_len=4096 -timeout=30 \
  -dict="$ROOT/bench/fuzz/receive.dict" "$BUILD/corpus"
