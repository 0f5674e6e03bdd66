#!/usr/bin/env bash
# Regenerates assets/intro.mp4, the sign-in screen's looping clip, from assets/logo.svg:
# the logo fades in and out on a light background, 4 s, H.264 without sound.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../../.." && pwd)
# Only this script needs ffmpeg; the build uses the committed clip.
command -v ffmpeg >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ffmpeg
ffmpeg -hide_banner -loglevel error -y \
  -f lavfi -i "color=c=0xf3f4f6:s=560x320:d=4:r=24" \
  -loop 1 -t 4 -i "$root/assets/logo.svg" \
  -filter_complex "[1:v]scale=480:-1,format=rgba,fade=t=in:st=0:d=1:alpha=1,fade=t=out:st=3:d=1:alpha=1[logo];[0:v][logo]overlay=(W-w)/2:(H-h)/2:shortest=1,format=yuv420p" \
  -c:v libx264 -profile:v baseline -preset veryslow -crf 32 -an -movflags +faststart \
  "$root/assets/intro.mp4"
