#!/usr/bin/env bash
# scripts/run as a user meets it.
set -euo pipefail
run=$(cd "$(dirname "$0")/../.." && pwd)/scripts/run
cd "$(mktemp --directory)"
trap 'rm -rf "$PWD"' EXIT

check() {
  "${@:2}" || {
    echo "FAILED: $1" >&2
    exit 1
  }
}

tone() { sox -V1 -R --null --rate "$2" --channels "$3" --bits 16 "$1" synth 1 sine 1000 gain -12; }
samples() { sox -V1 "$1" --type f32 - "${@:2}" | cksum; }
shape() { for field in r c s; do soxi -V1 "-$field" "$1"; done; }

plays() {
  "$run" "$@" >report 2>errors
  check "no noise from $*" test ! -s errors
  check "a report from $*" grep --quiet 'of real time' report
}

refuses() {
  local status=0
  "$run" "$@" >/dev/null 2>errors || status=$?
  check "a failure from $*" test "$status" != 0
  check "one line from $*" test "$(wc --lines <errors)" = 1
  check "the old output untouched by $*" test "$(cat old.wav)" = old
}

plays
check "the demo's output" test -s "$(sed --quiet 's/^Output: *//p' report)"
check "help" grep --quiet -- --switch-at <("$run" --help)

tone 'a stereo*.flac' 44100 2
plays 'a stereo*.flac' on.wav
check "the same shape" test "$(shape on.wav)" = "$(shape 'a stereo*.flac')"
plays --effects-off 'a stereo*.flac' off.wav
plays --switch-at 0.5 'a stereo*.flac' switched.wav
check "effects that are heard" test "$(samples on.wav trim 0.4)" != "$(samples off.wav trim 0.4)"
check "on at first" test "$(samples switched.wav trim 0 0.5)" = "$(samples on.wav trim 0 0.5)"
check "off after the switch" test "$(samples switched.wav trim 0.8)" = "$(samples off.wav trim 0.8)"

tone mono.wav 22050 1
plays mono.wav out.wav
check "mono untouched" test "$(samples out.wav)" = "$(samples mono.wav)"

tone six.wav 48000 6
plays six.wav out.wav
check "six channels" test "$(shape out.wav)" = "$(shape six.wav)"
plays --raw six.wav out.wav
check "RAW untouched" test "$(samples out.wav)" = "$(samples six.wav)"
plays --mic six.wav out.wav
check "the microphone's delay" test "$(samples out.wav trim 64s)" = "$(samples six.wav trim 0 -64s)"

tone lossy.mp3 44100 2
plays lossy.mp3 out.ogg

sox -V1 --null --rate 8000 --channels 2 long.flac synth 130 sine 1000 gain 3
plays long.flac out.flac
check "progress" grep --quiet '^Progress: .* 100%$' report
check "a word on clipping" grep --quiet '^Peak in: .*clips' report

echo old >old.wav
echo 'not audio' >broken.wav
tone too-fast.wav 400000 2
refuses missing.wav old.wav
refuses broken.wav old.wav
staging=old.wav refuses broken.wav old.wav  # The clean-up must not take names from the environment.
refuses too-fast.wav old.wav
refuses --bogus six.wav old.wav
refuses --switch-at soon six.wav old.wav
refuses old.wav ./old.wav
refuses six.wav out.unknown
