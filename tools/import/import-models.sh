#!/usr/bin/env bash
# Re-imports the level models of content/models from Debian's sweethome3d-furniture
# package (its BlendSwap-CC-0.sh3f catalogue, CC0). Run by hand when a model is added or
# its options change; the build only bakes what this writes. The catalogue is a zip:
#
#   apt-get download sweethome3d-furniture && dpkg -x sweethome3d-furniture_*.deb pkg
#   unzip pkg/usr/share/sweethome3d/furniture/BlendSwap-CC-0.sh3f -d cc0
#   unzip pkg/usr/share/sweethome3d/furniture/BlendSwap-CC-BY.sh3f -d ccby
#   tools/import/import-models.sh build cc0 ccby
#
# The CC-BY catalogue's models (CC-BY 3.0: each is credited by name in content/CREDITS.md)
# are imported only when its folder is given.
#
# Usage: tools/import/import-models.sh BUILD_DIR CATALOGUE_DIR [CC_BY_CATALOGUE_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."

build="${1:?usage: import-models.sh BUILD_DIR CATALOGUE_DIR}"
catalogue="${2:?usage: import-models.sh BUILD_DIR CATALOGUE_DIR [CC_BY_CATALOGUE_DIR]}"
byCatalogue="${3:-}"
tool="$build/tools/import/import_model"
[ -x "$tool" ] || cmake --build "$build" --target import_model

# name, folder in the catalogue, creator, options. Models whose front faces +z are
# turned to face the camera, which looks along +z; the scissors, made lying on a
# table, are stood up so the camera sees their outline rather than their edge, and so
# are the other flat ones (cards, comb, pallet). The later models keep
# to 5000 vertices and the newest to 2500 (the simplifier stops above that where seams
# of colour hold it) so that sixty levels stay light enough for the browser page. The
# creator is the one the model's own licence notice names, where it names one. Which side
# a level opens on is its pose in content/levels.json, not a turn here.
while read -r name folder creator options; do
  [ -z "$name" ] || [ "${name:0:1}" = "#" ] && continue
  # shellcheck disable=SC2086
  "$tool" "$catalogue/blendswap-cc-0/$folder/$folder.obj" --out "content/models/$name.obj" \
    --credit "${creator//_/ }, CC0 (sweethome3d-furniture, BlendSwap-CC-0.sh3f: $folder)" $options
done <<'LIST'
cup         caffe_final     Reduno
lamp        desklamp        ColdShiverGames
cactus      cactus          Evivivi            --max-vertices 3000
teddy       teddyBear       Manitislate        --turn 180 --max-vertices 3000
barrel      barrel          GyngaNynja
cupcake     cupcake         Dvachib            --max-vertices 3000
hotdog      hotDog          Erickfree
chicken     chicken         CDmir230           --turn 90
horse       horse2          Twin97             --turn 90
piano       pianoAQueue     Dante              --turn 180
scissors    cissors_swap    Celticluis         --tilt 90
tv          led_tv          Nhumrod            --turn 180
armchair    armchair2        Cris1983       --max-vertices 5000 --turn 180
bench       bench            Ulanbek        --max-vertices 5000
boot        bootie           Cgrifter       --max-vertices 5000
bottle      mamadeira        Valdps         --max-vertices 5000
bread       bread            Yd             --max-vertices 5000
cards       cardGame         Bagiryu        --max-vertices 5000 --tilt 90
diningchair chair            JeffJeffer     --max-vertices 5000 --turn 180
clock       cuckooClock      Guclu          --max-vertices 5000 --turn 180
comb        comb             JonFreer       --max-vertices 5000 --tilt 90
cradle      babyRockingBed   SVAFnemesis    --max-vertices 5000
crate       crate            GyngaNynja     --max-vertices 5000
deer        deer             Sizzler        --max-vertices 5000 --turn 90
dustbin     dustbin          Ndakasha       --max-vertices 5000
fan         tableFan         Shivraj        --max-vertices 5000 --turn 180
forklift    forkLift         TheGIWI        --max-vertices 5000
fridge      refrigerator     Hilander       --max-vertices 5000 --turn 180
beermug     beerGlass        Hedgehogpro    --max-vertices 5000
handbag     handbag          Ulanbek        --max-vertices 5000
jar         cosmeticsPot     Bocko          --max-vertices 5000
knives      knifeStandSwap   PrinterKiller  --max-vertices 5000
oven        oven             Martanda       --max-vertices 5000 --turn 180
pallet      pallet           Shivraj        --max-vertices 5000 --tilt 90
plane       cartoon_biplane  Robo3dguy      --max-vertices 5000
radiator    radiator         Knyghtfall13x  --max-vertices 5000
seesaw      seesaw           Ulanbek        --max-vertices 5000
sink        washbasin        Nhumrod        --max-vertices 5000
slippers    slippers         Mik1190        --max-vertices 5000
sofa        sofa2            BlendSwap      --max-vertices 5000
stairs      spiralStaircase  Manakaji       --max-vertices 5000
table       table            MZiemys        --max-vertices 5000
toilet      toiletsUnit      Nhumrod        --max-vertices 5000
guitar      electricGuitar   Seavenois      --max-vertices 2500
mailbox     mofx_mailbox     Mofx           --max-vertices 2500
milk        tetrapak         Tastykle3d     --max-vertices 2500
LIST

[ -n "$byCatalogue" ] || exit 0
while read -r name folder creator options; do
  [ -z "$name" ] || [ "${name:0:1}" = "#" ] && continue
  # shellcheck disable=SC2086
  "$tool" "$byCatalogue/blendswap-cc-by/$folder/$folder.obj" --out "content/models/$name.obj" \
    --credit "${creator//_/ }, CC-BY 3.0 (sweethome3d-furniture, BlendSwap-CC-BY.sh3f: $folder)" $options
done <<'LIST'
cat         siameseCat         Gwinna            --max-vertices 2500
dog         bulldog            Priide            --max-vertices 2500 --crease 80
truck       dafTruck           Kartoffelphantom  --max-vertices 2500
bike        bike               Rodrigoalves123   --max-vertices 2500
toycar      carrito-de-madera  Oldtimer          --max-vertices 2500
train       toyTrain           RegusTtef         --max-vertices 2500
glasses     sunglasses         Krabz             --max-vertices 2500
blender     kitchenblender     PrinterKiller     --max-vertices 2500
gift        gift               Tadine            --max-vertices 2500
safe        sef-kasa           Bocko             --max-vertices 2500
boat        rowboat            Asterlil          --max-vertices 2500
tree        arbolito           Hermescn          --max-vertices 2500
laptop      laptop             Mayollo           --max-vertices 5000
suitcase    suitcase           Pyrophorus        --max-vertices 2500
pan         largePan           Jay-Artist        --max-vertices 2500
LIST
