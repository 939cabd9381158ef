#!/usr/bin/env bash
# Checks that every include in the sources points down the layers, never up or sideways: a file
# may include from its own folder or from a folder of a lower layer. Also keeps Qt out of the
# libraries below the windows. Prints each offending include and fails; prints a summary else.
# Usage: check-layers.sh [SRC_DIR]   (default: the src/ folder beside this script)
set -euo pipefail
src=${1:-$(cd "$(dirname "$0")/../src" && pwd)}

# Folders under src/, lowest layer first; folders of one rank may not include from each other.
# A folder not listed takes the rank of its nearest listed parent.
layers='
0 airport_data
0 world_land
1 import/base
1 import/borders
2 import/airport
3 import/filters
3 import/writing
4 import/sources
5 import/sources/bgl
5 import/sources/ground_network
6 import/sources/fsx_prepar3d
6 import/sources/apt_dat
7 import/sources/data_file
7 import/sources/flightgear
7 import/sources/little_navmap
7 import/sources/msfs
7 import/sources/ourairports
7 import/sources/x_plane
8 import/find_simulators
9 import
10 window_common
11 main_window
11 airports_window
12 app
12 airports_app
'
# Layers up to this rank are plain C++: no Qt.
last_plain_rank=9

declare -A rank_of=()
while read -r rank folder; do
  [ -n "$rank" ] && rank_of[$folder]=$rank
done <<<"$layers"

# Sets `layer` to "RANK FOLDER" for the listed folder that $1 belongs to; empty when none.
layer_of() {
  local folder=$1
  layer=""
  while [ -z "${rank_of[$folder]:-}" ]; do
    [[ $folder == */* ]] || return 0
    folder=${folder%/*}
  done
  layer="${rank_of[$folder]} $folder"
}

problems=0
checked=0
while IFS= read -r -d '' file; do
  relative=${file#"$src"/}
  folder=${relative%/*}
  layer_of "$folder"
  own=$layer
  if [ -z "$own" ]; then
    echo "$relative: its folder is in no layer (scripts/check-layers.sh)"
    problems=$((problems + 1))
    continue
  fi
  own_rank=${own%% *}
  own_folder=${own#* }
  line_number=0
  while IFS= read -r line; do
    line_number=$((line_number + 1))
    if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      target=${BASH_REMATCH[1]}
      [[ $target == */* ]] || continue
      layer_of "${target%/*}"
      target_layer=$layer
      [ -n "$target_layer" ] || continue
      checked=$((checked + 1))
      target_rank=${target_layer%% *}
      target_folder=${target_layer#* }
      if [ "$target_folder" != "$own_folder" ] && [ "$target_rank" -ge "$own_rank" ]; then
        echo "$relative:$line_number: includes \"$target\" from $target_folder (layer $target_rank), not below $own_folder (layer $own_rank)"
        problems=$((problems + 1))
      fi
    elif [ "$own_rank" -le "$last_plain_rank" ] &&
      [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<(Q[A-Za-z/]*)\> ]]; then
      echo "$relative:$line_number: includes <${BASH_REMATCH[1]}>: $own_folder is plain C++, without Qt"
      problems=$((problems + 1))
    fi
  done <"$file"
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [ "$problems" -gt 0 ]; then
  echo "layers: $problems include(s) against the layers"
  exit 1
fi
echo "layers: $checked includes between folders, every one pointing down"
