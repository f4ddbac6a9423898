#!/usr/bin/env bash
# Makes the game's placeholder music and sound clips with sox: short synthesised loops and
# effects, so a real run plays real audio. Run it again to remake assets/Music and assets/Sound.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v sox >/dev/null || { echo "make-audio: sox is missing (scripts/setup installs it)" >&2; exit 1; }
music=assets/Music
sound=assets/Sound
mkdir -p "$music" "$sound"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A loop of four chords, each a soft pad of three notes, with a little reverb.
# $1 file, $2 seconds per chord, $3.. the chords as "n1,n2,n3" note names.
loop() {
  local out=$1 len=$2; shift 2
  local parts=()
  local i=0
  for chord in "$@"; do
    IFS=, read -r a b c <<<"$chord"
    sox -q -n -r 22050 -c 1 "$tmp/c$i.wav" synth "$len" sine "$a" sine "$b" triangle "$c" \
      fade q 0.3 "$len" 0.4 vol 0.25
    parts+=("$tmp/c$i.wav")
    i=$((i + 1))
  done
  sox -q "${parts[@]}" -C 0 "$out" reverb 40 gain -n -3
}

loop "$music/calm_bay_loop.ogg"         2.5 C4,E4,G4 A3,C4,E4 F3,A3,C4 G3,B3,D4
loop "$music/emotional_theme_loop.ogg"  3   A3,C4,E4 F3,A3,C4 C4,E4,G4 G3,B3,D4
loop "$music/grassland_loop.ogg"        2   G3,B3,D4 C4,E4,G4 D4,F#4,A4 G3,B3,D4
loop "$music/lullaby_loop.ogg"          3   F3,A3,C4 C4,E4,G4 D4,F4,A4 C4,E4,G4
loop "$music/mountain_pass_loop.ogg"    2.5 D3,A3,D4 C3,G3,C4 A#2,F3,A#3 C3,G3,C4
loop "$music/village_loop.ogg"          2   C4,E4,G4 F4,A4,C5 G4,B4,D5 C4,E4,G4
loop "$music/wasteland_loop.ogg"        3   E3,G3,B3 C3,E3,G3 D3,F#3,A3 B2,D#3,F#3
# The battle track: lower, faster, with a pulse under it.
sox -q -n -r 22050 -c 1 "$tmp/pulse.wav" synth 8 square 55 tremolo 4 90 vol 0.12
loop "$tmp/battle_pad.ogg" 2 E3,G3,B3 C3,E3,G3 D3,F3,A3 E3,G#3,B3
sox -q -m "$tmp/battle_pad.ogg" "$tmp/pulse.wav" -C 0 "$music/Field.ogg" trim 0 8

# Effects: $1 name, then sox synth arguments.
fx() {
  local name=$1; shift
  sox -q -n -r 22050 -c 1 "$sound/$name.ogg" "$@"
}
fx Button            synth 0.06 sine 880 fade 0 0.06 0.04 vol 0.5
fx Toggle            synth 0.05 square 660 fade 0 0.05 0.03 vol 0.3
fx FinishDrag        synth 0.12 sine 440:660 fade 0 0.12 0.06 vol 0.5
fx Notify            synth 0.3 sine 660 sine 990 fade 0 0.3 0.2 vol 0.4
fx Money             synth 0.25 sine 1320:1760 fade 0 0.25 0.15 vol 0.4
fx Potion            synth 0.4 sine 300:900 tremolo 12 60 fade 0 0.4 0.2 vol 0.4
fx EatFood           synth 0.3 pinknoise tremolo 9 90 fade 0 0.3 0.1 vol 0.3
fx Enhance           synth 0.6 sine 500:1500 sine 750:2250 fade 0 0.6 0.3 vol 0.4
fx Repair            synth 0.2 square 220 tremolo 20 80 fade 0 0.2 0.1 vol 0.3
fx Forge             synth 0.3 square 110:80 brownnoise fade 0 0.3 0.2 vol 0.5
fx Synthesis         synth 0.7 sine 400:800 sine 600:1200 reverb 30 fade 0 0.7 0.3 vol 0.4
fx Fishing           synth 0.4 pinknoise lowpass 800 fade 0.05 0.4 0.2 vol 0.5
fx Farming           synth 0.25 brownnoise lowpass 500 fade 0 0.25 0.1 vol 0.6
fx LevelUp           synth 0.8 sine 523:1046 sine 659:1318 fade 0 0.8 0.3 vol 0.4
fx Transfer          synth 0.9 sine 200:1200 tremolo 6 50 reverb 40 fade 0 0.9 0.4 vol 0.4
fx StepStone05       synth 0.08 brownnoise lowpass 400 fade 0 0.08 0.05 vol 0.5
fx Cook              synth 0.5 whitenoise lowpass 2000 tremolo 15 40 fade 0 0.5 0.2 vol 0.2
fx AttackWarrior     synth 0.2 whitenoise highpass 1200 fade 0 0.2 0.15 vol 0.4
fx AttackArcher      synth 0.15 sine 1500:300 fade 0 0.15 0.1 vol 0.4
fx AttackMage        synth 0.35 sine 300:1200 tremolo 30 50 fade 0 0.35 0.2 vol 0.4
fx ArrowHitFlesh01   synth 0.1 brownnoise fade 0 0.1 0.08 vol 0.6
fx FireBallStart     synth 0.4 whitenoise lowpass 1500 fade 0.05 0.4 0.3 vol 0.4
fx SkillEnhance      synth 0.6 sine 700 sine 1050 tremolo 8 60 fade 0 0.6 0.3 vol 0.4
fx Skill1            synth 0.5 sine 250:750 square 125:375 fade 0 0.5 0.3 vol 0.3
fx FireExplosion     synth 0.8 brownnoise lowpass 900 fade 0 0.8 0.6 vol 0.8
echo "make-audio: wrote $(ls "$music" | wc -l) music and $(ls "$sound" | wc -l) sound clips"
