#!/usr/bin/env bash
# Regenerates the sign-in screen's looping clip from assets/logo.svg: the logo fades in and out on
# a light background, 4 s, without sound. Two files of one picture: assets/intro.webm (VP9), which
# WebKitGTK plays with GStreamer's good plugins, one of its own dependencies; and assets/intro.mp4
# (H.264) for the players that take MP4. Without an H.264 decoder (libav or bad plugins, absent on
# a fresh system) WebKitGTK refuses MP4 files altogether.
set -euo pipefail
root=$(cd "$(dirname "$0")/../../../.." && pwd)
# Only this script needs ffmpeg; the build uses the committed clip.
command -v ffmpeg >/dev/null || DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends ffmpeg
ffmpeg -hide_banner -loglevel error -y \
  -f lavfi -i "color=c=0xf3f4f6:s=560x320:d=4:r=24" \
  -loop 1 -t 4 -i "$root/assets/logo.svg" \
  -filter_complex "[1:v]scale=480:-1,format=rgba,fade=t=in:st=0:d=1:alpha=1,fade=t=out:st=3:d=1:alpha=1[logo];[0:v][logo]overlay=(W-w)/2:(H-h)/2:shortest=1,format=yuv420p,split[webm][mp4]" \
  -map "[webm]" -c:v libvpx-vp9 -b:v 0 -crf 42 -deadline good -cpu-used 1 -row-mt 1 -an "$root/assets/intro.webm" \
  -map "[mp4]" -c:v libx264 -profile:v baseline -preset veryslow -crf 32 -an -movflags +faststart "$root/assets/intro.mp4"
