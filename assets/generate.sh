#!/usr/bin/env bash
# Rebuilds Logo.png and corporate.mp3 from nothing but the drawing and note
# lists below, and the logo's box sizes and the application icons from
# Logo.png, so the binaries in this folder can always be audited and remade.
#
# Debian packages needed: bash coreutils mawk imagemagick sox lame
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Pin anything that could leak the build environment into the output bytes.
export LC_ALL=C TZ=UTC SOURCE_DATE_EPOCH=0
export MAGICK_THREAD_LIMIT=1 OMP_NUM_THREADS=1

for tool in convert sox lame; do
  command -v "$tool" >/dev/null || { echo "missing tool: $tool" >&2; exit 1; }
done

# ---------------------------------------------------------------- logo ----
# Drawn at 4x (2400 px) and downscaled so every curve gets smooth edges.
# The feather leans right with its tip near the top and the nib at the
# lower-left: the mark has one obvious "up", so a rotation is always visible.
logo_mvg=$(cat <<'MVG'
stroke-antialias 1

# A dark badge keeps the white feather high-contrast on any light backdrop.
fill #00695C
circle 1200,1200 1200,60
fill none
stroke #26A69A
stroke-width 22
circle 1200,1200 1200,150
stroke none

# The ink line tapers like a pen lift, adding weight to the lower-left only.
push graphic-context
  translate 0,35
  fill #80CBC4
  path 'M 770,1985 C 1000,2060 1200,1935 1420,1925 C 1560,1918 1660,1935 1760,1905 C 1660,1965 1560,1965 1420,1975 C 1200,1990 1000,2120 770,2045 C 738,2035 738,1995 770,1985 Z'
pop graphic-context

push graphic-context
  translate 800,2010
  rotate 21
  scale 1.04,1.04

  # Two tones on the vane make the feather read as curved rather than flat.
  fill #FFFFFF
  path 'M 0,-420 C -210,-520 -380,-860 -345,-1170 C -315,-1420 -150,-1640 40,-1770 L 14,-430 Z'
  fill #B2DFDB
  path 'M 0,-420 C 140,-560 275,-900 255,-1190 C 240,-1430 140,-1640 40,-1770 L 14,-430 Z'

  # Barb gaps, cut in the badge colour, stop the vane looking like a leaf.
  fill #00695C
  polygon -45,-880 -440,-1010 -440,-1110
  polygon -60,-560 -420,-640 -420,-700
  polygon 45,-1190 360,-1330 360,-1410

  # A lighter spine keeps the two halves apart even at icon sizes.
  fill #4DB6AC
  polygon -12,-430 12,-430 36,-1660 30,-1660

  # The slit and breather hole make the point read as a writing nib.
  fill #FFFFFF
  polygon 0,8 -40,-150 -30,-440 30,-440 40,-150
  fill #00695C
  polygon -6,-30 6,-30 6,-150 -6,-150
  circle 0,-170 0,-190
pop graphic-context
MVG
)

convert -size 2400x2400 xc:none -draw "$logo_mvg" \
  -filter Lanczos -resize 600x600 \
  -strip -define png:exclude-chunks=date,time,tIME \
  +set date:create +set date:modify \
  -define png:compression-level=9 \
  "PNG32:$here/Logo.png"

echo "wrote $here/Logo.png"

# ----------------------------------------------------------- logo box ----
# The logo at the size the page shows it, a box of 150 logical pixels, for
# screens of 1, 2 and 3 device pixels per logical pixel, named the way Qt
# names such sets (Logo-box.png, Logo-box@2x.png, Logo-box@3x.png): the
# launcher decodes the one its screen needs and shows it as it is, instead
# of decoding the whole drawing and scaling it down on every start.
png_out=(-strip -define png:exclude-chunks=date,time,tIME
         +set date:create +set date:modify -define png:compression-level=9)
for scale in 1 2 3; do
  suffix=""
  [[ $scale == 1 ]] || suffix="@${scale}x"
  size=$((150 * scale))
  convert "$here/Logo.png" -filter Lanczos -resize "${size}x${size}" "${png_out[@]}" \
    "PNG32:$here/Logo-box$suffix.png"
done

echo "wrote $here/Logo-box.png, $here/Logo-box@2x.png and $here/Logo-box@3x.png"

# --------------------------------------------------------------- icons ----
# Cut from the logo so they never drift from it: the hicolor icons that
# Linux desktops and software centres show for the installed launcher, one
# per size they look up (desktops need 48 px at least), and
# the Windows executable's icon with every size Explorer and the task bar
# ask for (the 256 px entry is stored as PNG, the smaller ones as 32-bit
# bitmaps with alpha).
mkdir -p "$here/icons"
for size in 16 24 32 48 64 128 256; do
  convert "$here/Logo.png" -filter Lanczos -resize "${size}x${size}" "${png_out[@]}" \
    "PNG32:$here/icons/quillora-$size.png"
done
convert "$here/Logo.png" -filter Lanczos "${png_out[@]}" \
  -define icon:auto-resize=256,128,64,48,32,24,16 "$here/quillora.ico"

echo "wrote $here/icons/quillora-*.png and $here/quillora.ico"

# --------------------------------------------------------------- chime ----
# A rising C-major arpeggio of bell-like notes. Every sox call runs in
# repeatable mode with dither off, so no random noise ends up in the file.
rate=44100
sx() { sox -R -D -V1 "$@"; }
calc() { awk "BEGIN { printf \"%.6f\", $1 }"; }

# One partial: a sine shaped by a single cycle of sox's exponential wave,
# i.e. a few-millisecond attack then a true exponential decay of 60 dB over
# the given time, which the ear reads as a struck bell, not an organ tone.
# The envelope cycle is a touch longer than the note so it never restarts;
# the last 50 ms are faded to silence to leave no click behind.
partial() { # out freq seconds level
  local cycle
  cycle=$(calc "1/($3*1.01)")
  sx -n -r "$rate" -c 1 -e floating-point -b 32 "$1" \
    synth "$3" sine "$2" synth exp amod "$cycle" 0 0 0.3 30 \
    fade t 0 "$3" 0.05 vol "$4"
}

# A bell note: the fundamental rings longest, the octave and twelfth add
# brightness, a faint inharmonic partial gives the metallic strike.
notes=()
note() { # freq onset pan(-1..1) ring-seconds
  local f=$1 onset=$2 pan=$3 ring=$4 n=$work/note${#notes[@]}
  local f2 f3 fm half
  f2=$(calc "$f*2"); f3=$(calc "$f*3"); fm=$(calc "$f*2.76"); half=$(calc "$ring*0.5")
  partial "$n.1.wav" "$f" "$ring" 1.0
  partial "$n.2.wav" "$f2" "$half" 0.32
  partial "$n.3.wav" "$f3" 0.6 0.10
  partial "$n.4.wav" "$fm" 0.25 0.05
  sx -m "$n.1.wav" "$n.2.wav" "$n.3.wav" "$n.4.wav" "$n.mono.wav" pad "$onset"
  # Constant-power panning keeps every note equally loud wherever it sits.
  local left right
  left=$(calc "sqrt((1-($pan))/2)")
  right=$(calc "sqrt((1+($pan))/2)")
  sx "$n.mono.wav" "$n.wav" remix "1v$left" "1v$right"
  notes+=("$n.wav")
}

#    Hz       onset  pan    ring
note 523.251  0.00  -0.35  2.6   # C5
note 659.255  0.15  -0.12  2.6   # E5
note 783.991  0.30   0.12  2.8   # G5
note 1046.50  0.48   0.35  4.0   # C6
note 523.251  0.48  -0.05  4.0   # C5 under the top note, so it lands as a chord

# sox's reverb adds no tail of its own, hence the padding; the end is then
# faded so the last chord rings out instead of being cut.
sx -m "${notes[@]}" -e floating-point -b 32 "$work/dry.wav"
sx "$work/dry.wav" "$work/mix.wav" \
  pad 0 0.4 reverb 28 50 70 100 0 0 \
  fade t 0 -0 1.4 \
  gain -n -3
sx "$work/mix.wav" -e signed-integer -b 16 "$work/chime.wav"

# CBR with no ID3 tag and no ReplayGain scan: the bytes depend only on the
# samples. The LAME info frame stays so players trim the encoder padding.
lame --quiet --noreplaygain -m j -b 128 --cbr -q 2 "$work/chime.wav" "$here/corporate.mp3"

echo "wrote $here/corporate.mp3"
