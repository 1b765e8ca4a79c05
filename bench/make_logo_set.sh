#!/usr/bin/env bash
# Makes the logos that logo_bench measures besides the default one: five pictures whose codes
# decode differently (random pixels over 256 colours, a dithered photograph, a plasma fractal, a
# smooth gradient, flat colour areas), each written by every encoder at hand: ImageMagick, netpbm's
# pamtogif with and without -noclear, gifsicle and giflib. Every picture has exactly 256 colours, so
# that the encoders write a 256-entry table and vrk-nfo keeps their streams as they are.
# Usage: make_logo_set.sh OUT_DIR
set -euo pipefail
out=$1
mkdir -p "$out"
cd "$out"
rm -f ./*.gif ./*.ppm

magick=$(command -v convert-im6.q16 || command -v convert)
have() { command -v "$1" >/dev/null; }

# A 256-entry colour ramp; pictures of grey levels 0 to 255 take their colours from it.
"$magick" -size 1x256 gradient:red-blue -rotate 90 -depth 8 ramp.ppm
coloured() {
  local name=$1
  shift
  "$magick" "$@" -channel R -separate +channel -depth 8 ramp.ppm -interpolate Integer -clut "$name"
}
coloured random.ppm -seed 1 -size 400x200 xc: -fx 'rand()'
coloured gradient.ppm -size 400x200 xc: -fx '(i+2*j)/797'
coloured flat.ppm -size 16x16 xc: -fx '(i+16*j)/255' -filter point -resize '400x200!'
"$magick" rose: -resize '400x200!' -attenuate 0.5 +noise Gaussian -dither FloydSteinberg \
  -colors 256 -depth 8 photo.ppm
"$magick" -seed 7 -size 400x200 plasma:fractal -dither FloydSteinberg -colors 256 -depth 8 plasma.ppm

for picture in random photo plasma gradient flat; do
  # Without +dither -colors 256 ImageMagick writes some 256-colour pictures with fewer colours.
  "$magick" "$picture.ppm" +dither -colors 256 "$picture-imagemagick.gif"
  if have pamtogif; then
    pamtogif "$picture.ppm" >"$picture-pamtogif.gif" 2>/dev/null
    pamtogif -noclear "$picture.ppm" >"$picture-pamtogif-noclear.gif" 2>/dev/null
  fi
  if have gifsicle; then
    # An interlaced GIF is one the viewer cannot read, so vrk-nfo writes it again with giflib's
    # encoder; taking the interlacing out again makes gifsicle compress it with its own.
    gifsicle --interlace "$picture-imagemagick.gif" -o "$picture-giflib.gif"
    gifsicle --no-interlace "$picture-giflib.gif" -o "$picture-gifsicle.gif"
  fi
done
rm -f ./*.ppm
