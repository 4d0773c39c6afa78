#!/usr/bin/env bash
# Re-imports the level models of content/models from Debian's sweethome3d-furniture
# package (its BlendSwap-CC-0.sh3f catalogue, CC0). Run by hand when a model is added or
# its options change; the build only bakes what this writes. The catalogue is a zip:
#
#   apt-get download sweethome3d-furniture && dpkg -x sweethome3d-furniture_*.deb pkg
#   unzip pkg/usr/share/sweethome3d/furniture/BlendSwap-CC-0.sh3f -d cc0
#   tools/import/import-models.sh build cc0
#
# Usage: tools/import/import-models.sh BUILD_DIR CATALOGUE_DIR
set -euo pipefail
cd "$(dirname "$0")/../.."

build="${1:?usage: import-models.sh BUILD_DIR CATALOGUE_DIR}"
catalogue="${2:?usage: import-models.sh BUILD_DIR CATALOGUE_DIR}"
tool="$build/tools/import/import_model"
[ -x "$tool" ] || cmake --build "$build" --target import_model

# name, folder in the catalogue, creator, options. Models whose front faces +z are
# turned to face the camera, which looks along +z; the scissors, made lying on a
# table, are stood up so the camera sees their outline rather than their edge.
while read -r name folder creator options; do
  [ -z "$name" ] || [ "${name:0:1}" = "#" ] && continue
  # shellcheck disable=SC2086
  "$tool" "$catalogue/blendswap-cc-0/$folder/$folder.obj" --out "content/models/$name.obj" \
    --credit "${creator//_/ }, CC0 (sweethome3d-furniture, BlendSwap-CC-0.sh3f: $folder)" $options
done <<'LIST'
cup         caffe_final     Reduno
basketball  basketball      SEspider
lamp        desklamp        ColdShiverGames
umbrella    umbrella        BigMouse
cactus      cactus          Evivivi
teddy       teddyBear       Manitislate        --turn 180
barrel      barrel          GyngaNynja
cupcake     cupcake         Dvachib
hotdog      hotDog          Erickfree
chicken     chicken         CDmir230           --turn 90
horse       horse2          Twin97             --turn 90
piano       pianoAQueue     Dante              --turn 180
scissors    cissors_swap    Celticluis         --tilt 90
tv          led_tv          Nhumrod            --turn 180
guitar      electricGuitar  Seavenois
LIST
