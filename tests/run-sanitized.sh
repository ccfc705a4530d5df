#!/usr/bin/env bash
# Runs one test executable of the sanitizer build. GCC 12's leak checker now
# and then crashes in its own tracer thread while it scans the threads'
# storage ("Tracer caught signal 11"), after every test has run: a fault of
# the tool, not a leak. Such a run is repeated once; a failing test or a leak
# report fails as always.
set -uo pipefail
out=$(mktemp)
trap 'rm -f "$out"' EXIT
for attempt in 1 2; do
  "$@" 2>&1 | tee "$out"
  status=${PIPESTATUS[0]}
  if ((status == 0)) || ! grep -q "^Tracer caught signal" "$out"; then exit "$status"; fi
  ((attempt == 1)) && echo "== the leak checker's tracer crashed (a fault of the tool, not a leak): running again"
done
exit "$status"
