#!/usr/bin/env bash
# Builds the plug-in in release mode and installs the bundle into ~/.vst3/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQF_BUILD_TESTS=OFF -DQF_BUILD_BENCH=OFF
cmake --build "$root/build-release" --target QFVarnel2_VST3
mkdir -p "$HOME/.vst3"
rm -rf "$HOME/.vst3/QF Varnel 2.vst3"
cp -r "$root/build-release/QFVarnel2_artefacts/Release/VST3/QF Varnel 2.vst3" "$HOME/.vst3/"
echo "Installed $HOME/.vst3/QF Varnel 2.vst3"
