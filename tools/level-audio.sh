#!/usr/bin/env bash
# Measures every installed file of the packaged audio table with sox (length, RMS, peak,
# rough frequency), to check or redo the "measured" and "gain" columns of
# assets/Audio/PackagedClips.json. Gains level music to an RMS of 0.045 and effects to 0.035
# (footsteps 0.015, long ambiences 0.02), never past a peak of 0.95.
set -euo pipefail
cd "$(dirname "$0")/.."
table=assets/Audio/PackagedClips.json
command -v sox >/dev/null || { echo "level-audio: sox is missing (scripts/setup installs it)" >&2; exit 1; }
declare -A roots
while read -r name dir; do roots[$name]=$dir; done < <(
  sed -n '/"packages"/,/}/p' "$table" | grep -o '"[^"]*": "/[^"]*"' | sed 's/"\([^"]*\)": "\([^"]*\)"/\1 \2/')
clip=""; pkg=""
while IFS= read -r line; do
  if [[ $line =~ ^\ \ \ \ \"([A-Za-z]+/[A-Za-z0-9_]+)\":\ \{ ]]; then clip=${BASH_REMATCH[1]}; fi
  if [[ $line =~ \"package\":\ \"([^\"]+)\" ]]; then pkg=${BASH_REMATCH[1]}; fi
  if [[ $line =~ \"file\":\ \"([^\"]+)\" ]]; then
    f="${roots[$pkg]}/${BASH_REMATCH[1]}"
    if [ ! -f "$f" ]; then printf '%-26s missing (%s not installed)\n' "$clip" "$pkg"; continue; fi
    sox "$f" -n stat 2>&1 | awk -v c="$clip" '
      /Length/ {l=$3} /RMS +amplitude/ {r=$3} /Maximum amplitude/ {m=$3} /Rough +frequency/ {fr=$3}
      END {printf "%-26s seconds=%.2f rms=%.4f peak=%.3f brightnessHz=%d\n", c, l, r, m, fr}'
  fi
done < "$table"
