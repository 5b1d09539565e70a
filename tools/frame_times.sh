#!/usr/bin/env bash
# Frame times of the real window under Xvfb (Mesa's software renderer), quality 1 by default:
# the entry menu (interface only, the baseline of the same minutes) and parking levels driven
# by the autopilot, each run N times. Prints the --timing line of every run and the machine's
# load, as the figures move with what else runs. --parts splits each frame into its parts, each
# timed to glFinish; the waits make the frames slower than a player's. --frame-log DIR keeps a
# CSV of every frame of every run in DIR (see HAULYARD_FRAME_LOG in the README).
#   bash tools/frame_times.sh [--quality Q] [--runs N] [--seconds S] [--size WxH] [--parts]
#                             [--frame-log DIR] [LEVEL|SCENE...]
# LEVEL is a level number from 1; SCENE a scene name (Haul, Yard, ...). Default: giris 1 12 24 Haul.
set -euo pipefail
cd "$(dirname "$0")/.."
quality=1 runs=3 seconds=10 size=1280x720 timing=--timing logs=
targets=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --quality) quality=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --parts) timing=--timing-parts; shift ;;
    --frame-log) logs=$2; shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done
[[ ${#targets[@]} -gt 0 ]] || targets=(giris 1 12 24 Haul)
game=${HAULYARD_BINARY:-build/release/haulyard}
[[ -x "$game" ]] || { echo "no $game: build the release preset first" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '0.2 autopilot on\n' > "$work/drive.txt"
[[ -z "$logs" ]] || mkdir -p "$logs"
echo "load: $(uptime)"
for t in "${targets[@]}"; do
  for ((i = 1; i <= runs; i++)); do
    data="$work/data"
    rm -rf "$data"
    "$game" prefs set StartMenu int 3 --data-dir "$data" >/dev/null
    args=(--scene "$t")
    if [[ "$t" =~ ^[0-9]+$ ]]; then
      "$game" prefs set TruckLevelID int $((t - 1)) --data-dir "$data" >/dev/null
      args=(--scene Parking --script "$work/drive.txt")
    elif [[ "$t" == Haul ]]; then
      "$game" prefs set kargo int 1 --data-dir "$data" >/dev/null
      args=(--scene Haul --script "$work/drive.txt")
    fi
    log=
    [[ -z "$logs" ]] || log=$(realpath "$logs")/$t-$i.csv
    line=$(HAULYARD_FRAME_LOG=$log vblank_mode=0 xvfb-run -a -s "-screen 0 ${size}x24" "$game" --data-dir "$data" \
      "${args[@]}" --width "${size%x*}" --height "${size#*x}" --quality "$quality" "$timing" \
      --seconds "$seconds" 2>&1 | grep "frame timing" || true)
    echo "$t run $i: ${line#haulyard: }"
  done
done
echo "load: $(uptime)"
