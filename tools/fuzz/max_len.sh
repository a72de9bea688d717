#!/usr/bin/env bash
# The longest input each fuzz target is given: scripts and scene files need room.
case "$1" in
  value_text) echo 512 ;;
  store_rows) echo 4096 ;;
  scene_data) echo 16384 ;;
  script) echo 16384 ;;
  *) echo 4096 ;;
esac
