#!/usr/bin/env bash
# ThreadSanitizer over the threaded code: builds (in build-tsan/, preset `build-tsan`) only the
# test programs of the audio callback and mixer, the music thread and the ranking service (with the
# game, the service and the data folder they run), then runs those tests. Reports that are known to
# come from inside libraries are listed, with the reason, in scripts/tsan.supp.
#
#   bash scripts/tsan.sh [CTEST_ARGS...]      (for example -R FluidMusicTest)
#
# Of the service's tests it runs the two whose verifications are stand-ins (a verification that
# holds a worker while others answer, and one stopped at its time limit): the game built with
# ThreadSanitizer plays some 40 times slower than the normal build, so the tests that verify whole
# real games run into the service's one-minute verification limit here (503 answers). The tests
# run one at a time for the same reason: the stand-in tests first record a real game.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"
bash scripts/setup.sh
cmake --preset build-tsan >/dev/null
cmake --build --preset build-tsan -j "$(nproc)"
# ThreadSanitizer maps its shadow memory at fixed addresses, which the kernel's wide address
# randomisation can take first; without randomisation the run-time always finds them free.
norandom=()
if setarch "$(uname -m)" -R true 2>/dev/null; then norandom=(setarch "$(uname -m)" -R); fi
"${norandom[@]}" ctest --preset build-tsan "$@"
