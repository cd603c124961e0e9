#!/bin/bash
# Builds the program's pictures, share/pic/*.png, from the public-domain Tango
# icon theme plus a few pictures drawn here (shoe parts, delivery truck, coin,
# check boxes, the logos). The output is committed; run this only to change it.
#
#   bash tools/pics/make-pics.sh [output folder, default share/pic]
#
# Needs the packages tango-icon-theme and imagemagick (see README.md here).
set -euo pipefail

TANGO=${TANGO:-/usr/share/icons/Tango}
OUT=$(realpath -m "${1:-$(dirname "$0")/../../share/pic}")
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$OUT" "$WORK/src"
[ -d "$TANGO/32x32" ] || { echo "Tango icon theme not found in $TANGO" >&2; exit 1; }

# Pictures that never change between runs: no time stamps, 8-bit RGBA.
save() { # CONVERT-ARGS... OUT
    convert "${@:1:$#-1}" -strip -depth 8 -define png:exclude-chunk=date,time "PNG32:${*: -1}"
}

# ---------------------------------------------------------------------------
# Sources. A name is a Tango icon ("system-users") or, with a leading "=", a
# picture drawn below ("=truck"). src NAME SIZE prints the path of a square
# SIZE-pixel copy, using the theme's hand-drawn size when it has one.

tango() { # NAME SIZE: the theme's own file at that size, if any
    local d
    for d in "$TANGO/${2}x${2}"/*/; do
        [ -e "$d$1.png" ] && { echo "$d$1.png"; return 0; }
    done
    return 1
}

src() {
    local name=$1 size=$2 out="$WORK/src/${1#=}-$2.png" file
    if [ ! -e "$out" ]; then
        if [ "${name:0:1}" = "=" ]; then
            "draw_${name:1}" "$size" "$out"
        elif file=$(tango "$name" "$size"); then
            cp "$file" "$out"
        elif file=$(tango "$name" 32); then
            convert "$file" -resize "${size}x${size}" "PNG32:$out"
        else
            echo "no Tango icon named $name" >&2
            exit 1
        fi
    fi
    echo "$out"
}

# vector SIZE OUT DRAW-ARGS...: draws on a 128-pixel transparent canvas and
# scales the result down, which gives clean anti-aliased edges at 16 and 32.
vector() {
    local size=$1 out=$2
    shift 2
    convert -size 128x128 xc:none "$@" -resize "${size}x${size}" "PNG32:$out"
}

# Tango palette, so the drawn pictures sit well beside the theme's.
BUTTER1='#fce94f' BUTTER2='#edd400' BUTTER3='#c4a000'
CHOC1='#e9b96e' CHOC2='#c17d11' CHOC3='#8f5902'
GREEN2='#73d216' GREEN3='#4e9a06'
BLUE1='#729fcf' BLUE3='#204a87'
RED1='#ef2929' RED2='#cc0000' RED3='#a40000'
ALU1='#eeeeec' ALU3='#babdb6' ALU4='#888a85' ALU5='#555753' ALU6='#2e3436'
ROUND=(-draw 'stroke-linecap round' -draw 'stroke-linejoin round')

# The green plus of every "new record" picture: the theme's blue list-add
# turned green, at the theme's own pixel sizes.
draw_plus() {
    convert "$(src list-add "$1")" -modulate 95,150,30 "PNG32:$2"
}

# Delivery truck: suppliers, and the badge of the transport documents.
draw_truck() {
    vector "$1" "$2" \
        -stroke "$CHOC3" -strokewidth 6 -fill "$CHOC1" -draw 'roundrectangle 6,22 82,92 6,6' \
        -strokewidth 4 -draw 'line 30,36 30,80' -draw 'line 58,36 58,80' \
        -stroke "$RED3" -strokewidth 6 -fill "$RED1" -draw 'polygon 88,92 88,40 108,40 122,64 122,92' \
        -stroke "$ALU6" -strokewidth 3 -fill "$BLUE1" -draw 'polygon 94,48 106,48 114,62 94,62' \
        -stroke "$ALU6" -strokewidth 8 -draw 'line 6,96 122,96' \
        -strokewidth 5 -fill "$ALU5" -draw 'circle 30,100 30,116' -draw 'circle 104,100 104,116' \
        -stroke none -fill "$ALU3" -draw 'circle 30,100 30,106' -draw 'circle 104,100 104,106'
}

# Gold coin with the euro sign: invoices, payments, sales.
draw_coin() {
    vector "$1" "$2" \
        -stroke "$BUTTER3" -strokewidth 8 -fill "$BUTTER1" -draw 'circle 64,64 64,6' \
        -stroke "$BUTTER2" -strokewidth 5 -fill none -draw 'circle 64,64 64,20' \
        -stroke none -fill "$CHOC3" -font DejaVu-Sans-Bold -pointsize 78 -gravity center -annotate +0+2 '€'
}

# A man's laced shoe seen from the side: article types.
SHOE=(-stroke "$CHOC3" -strokewidth 6 -fill "$CHOC2"
    -draw 'path "M 10,94 L 10,44 C 10,36 16,32 24,34 L 46,40 C 52,50 60,58 70,62 L 98,70 C 114,74 122,82 122,92 L 122,94 Z"'
    -stroke "$ALU6" -fill "$ALU6" -draw 'roundrectangle 8,92 124,104 4,4' -draw 'rectangle 10,100 36,114'
    -stroke "$CHOC1" -strokewidth 5 -draw 'line 50,50 62,44' -draw 'line 58,58 70,52' -draw 'line 66,64 78,58'
    -stroke "$CHOC3" -strokewidth 8 -draw 'line 14,40 42,44'
    -stroke "$CHOC1" -strokewidth 4 -draw 'line 86,76 108,82')
draw_shoe() { vector "$1" "$2" "${ROUND[@]}" "${SHOE[@]}"; }

# A shoe sole seen from below, toe up and a little turned: soles.
draw_sole() {
    local parts=(-draw 'ellipse 64,46 30,38 0,360' -draw 'ellipse 62,100 21,22 0,360'
        -draw 'polygon 36,56 92,56 82,102 42,102')
    vector "$1" "$2" \
        -stroke "$CHOC3" -strokewidth 12 -fill "$CHOC3" "${parts[@]}" \
        -stroke none -fill "$CHOC1" "${parts[@]}" \
        -fill "$CHOC2" -draw 'ellipse 62,102 15,16 0,360' \
        -stroke "$CHOC2" -strokewidth 5 -draw 'line 42,30 86,30' -draw 'line 38,44 90,44' -draw 'line 40,58 88,58' \
        -distort SRT -20
}

# A red court shoe on a stiletto heel: heels.
draw_heel() {
    vector "$1" "$2" "${ROUND[@]}" \
        -stroke "$RED3" -strokewidth 6 -fill "$RED1" \
        -draw 'path "M 12,34 C 12,48 14,56 20,62 L 18,118 L 28,118 L 34,72 C 52,86 70,104 92,106 L 120,106 C 126,106 126,96 120,92 C 108,84 92,80 78,78 C 60,76 42,62 32,44 Z"' \
        -stroke "$ALU6" -fill "$ALU6" -draw 'polygon 18,110 28,110 28,118 18,118' \
        -stroke "$RED2" -strokewidth 4 -fill none -draw 'path "M 84,90 C 96,92 108,94 116,98"'
}

# A green tick: confirm.
draw_tick() {
    vector "$1" "$2" "${ROUND[@]}" -fill none \
        -stroke "$GREEN3" -strokewidth 34 -draw 'polyline 20,68 50,98 108,30' \
        -stroke "$GREEN2" -strokewidth 20 -draw 'polyline 20,68 50,98 108,30'
}

# Check boxes for the select all / none / invert buttons: two boxes, ticked
# or not.
BOX_A=(-draw 'rectangle 6,6 62,62') BOX_B=(-draw 'rectangle 66,66 122,122')
TICK_A=(-draw 'polyline 16,34 30,50 54,16') TICK_B=(-draw 'polyline 76,94 90,110 114,76')
boxes() { # SIZE OUT TICKS...
    local size=$1 out=$2
    shift 2
    vector "$size" "$out" "${ROUND[@]}" -stroke "$ALU5" -strokewidth 8 -fill white "${BOX_A[@]}" "${BOX_B[@]}" \
        -fill none -stroke "$GREEN3" -strokewidth 14 "$@"
}
draw_ckall() { boxes "$1" "$2" "${TICK_A[@]}" "${TICK_B[@]}"; }
draw_cknone() { boxes "$1" "$2"; }
draw_ckinvert() {
    boxes "$1" "$WORK/ckinvert-boxes.png" "${TICK_A[@]}"
    vector "$1" "$WORK/ckinvert-arrows.png" "${ROUND[@]}" -fill none -stroke "$BLUE3" -strokewidth 10 \
        -draw 'polyline 78,14 112,14 112,48' -draw 'polyline 100,36 112,50 124,36' \
        -draw 'polyline 50,114 16,114 16,80' -draw 'polyline 4,92 16,78 28,92'
    convert "$WORK/ckinvert-boxes.png" "$WORK/ckinvert-arrows.png" -composite "PNG32:$2"
}

# A padlock: password.
draw_lock() {
    vector "$1" "$2" "${ROUND[@]}" \
        -fill none -stroke "$ALU6" -strokewidth 22 -draw 'path "M 38,64 L 38,42 C 38,8 90,8 90,42 L 90,64"' \
        -stroke "$ALU3" -strokewidth 10 -draw 'path "M 38,64 L 38,42 C 38,8 90,8 90,42 L 90,64"' \
        -stroke "$BUTTER3" -strokewidth 8 -fill "$BUTTER2" -draw 'roundrectangle 16,58 112,122 12,12' \
        -stroke none -fill "$ALU6" -draw 'circle 64,84 64,94' -draw 'rectangle 59,86 69,108'
}

# A price tag with a bar code: label printing.
draw_label() {
    local x bars=()
    for x in 46 58 66 78 90 98 110; do bars+=(-draw "rectangle $x,40 $((x + 5)),90"); done
    vector "$1" "$2" "${ROUND[@]}" \
        -stroke "$ALU4" -strokewidth 8 -fill white -draw 'polygon 6,64 34,24 122,24 122,104 34,104' \
        -fill none -draw 'circle 26,64 26,72' \
        -stroke none -fill black "${bars[@]}"
}

# An envelope with the address written on it: address header printing.
draw_envelope() {
    vector "$1" "$2" "${ROUND[@]}" \
        -stroke "$ALU5" -strokewidth 8 -fill white -draw 'rectangle 6,22 122,106' \
        -stroke none -fill "$RED1" -draw 'rectangle 92,32 112,54' \
        -stroke "$ALU6" -strokewidth 8 -draw 'line 38,66 92,66' -draw 'line 38,80 100,80' -draw 'line 38,94 84,94'
}

# Two records being edited: the warehouse's edit-all-selected action.
draw_editall() {
    local small=$(($1 * 3 / 4)) pen
    pen=$(src accessories-text-editor 32)
    convert -size "$1x$1" xc:none \
        \( "$pen" -resize "${small}x${small}" \) -geometry +0+0 -composite \
        \( "$pen" -resize "${small}x${small}" \) -geometry "+$(($1 - small))+$(($1 - small))" -composite \
        "PNG32:$2"
}

# The plus, minus and "1:1" drawn into the lens of the theme's magnifier.
lens() { # SIZE OUT DRAW-ARGS...
    local size=$1 out=$2
    shift 2
    vector 128 "$WORK/lens-mark.png" "${ROUND[@]}" -stroke "$BLUE3" -fill "$BLUE3" "$@"
    convert "$(src system-search 32)" -resize 128x128 "$WORK/lens-mark.png" -composite \
        -resize "${size}x${size}" "PNG32:$out"
}
draw_zoomin() { lens "$1" "$2" -strokewidth 12 -draw 'line 36,52 72,52' -draw 'line 54,34 54,70'; }
draw_zoomout() { lens "$1" "$2" -strokewidth 12 -draw 'line 36,52 72,52'; }
draw_zoom100() {
    lens "$1" "$2" -stroke none -font DejaVu-Sans-Bold -pointsize 34 -annotate +29+65 '1:1'
}

# ---------------------------------------------------------------------------
# Composition. picture NAME SIZE BASE [BADGE@CORNER...] writes pic/NAME.png:
# the base icon with small badges in its corners (se, sw, ne, nw), half the
# icon's size (ten pixels on a 16-pixel icon).

ADD='=plus@se'
VIS='system-search@se'

picture() {
    local name=$1 size=$2 base=$3 badge corner bsize=$(($2 / 2))
    shift 3
    [ "$size" -le 16 ] && bsize=10
    local args=("$(src "$base" "$size")")
    for badge in "$@"; do
        corner=${badge##*@}
        case $corner in
            se) corner=SouthEast ;; sw) corner=SouthWest ;;
            ne) corner=NorthEast ;; nw) corner=NorthWest ;;
            *) echo "bad corner in $badge" >&2; exit 1 ;;
        esac
        args+=(\( "$(src "${badge%@*}" "$bsize")" -resize "${bsize}x${bsize}" \)
            -gravity "$corner" -composite)
    done
    save "${args[@]}" "$OUT/$name.png"
}

# ---------------------------------------------------------------------------
# The name map. 32 pixels for every picture shown larger than Qt's small icon
# size somewhere (section bar, start menu, toolbar, the statistics summary,
# buttons with an explicit icon size) and for the section pictures with their
# "new" and "list" variants; 16 pixels, the theme's hand-drawn small size, for
# pictures that only appear on ordinary push buttons, in menus and on tabs.

# Archive: customers, suppliers, own company.
picture clienti 32 system-users
picture clienti_add 32 system-users "$ADD"
picture clienti_vis 32 system-users "$VIS"
picture fornitori 32 =truck
picture fornitori_add 32 =truck "$ADD"
picture fornitori_vis 32 =truck "$VIS"
picture aziende_add 32 go-home "$ADD"
picture aziende_vis 32 go-home "$VIS"

# Warehouse: stock, goods in, quick sale / unload, returns, sales.
picture magazzino 32 system-file-manager
picture magazzino_add 32 system-file-manager "$ADD"
picture scarico 32 package-x-generic go-next@se
picture reso 32 package-x-generic edit-undo@se
picture venduto 32 package-x-generic =coin@se

# Documents: invoices, transport documents, deadlines, statistics.
picture fatture 32 text-x-generic =coin@sw
picture fatture_add 32 text-x-generic =coin@sw "$ADD"
picture fatture_vis 32 text-x-generic =coin@sw "$VIS"
picture ddt 32 text-x-generic =truck@sw
picture ddt_add 32 text-x-generic =truck@sw "$ADD"
picture ddt_vis 32 text-x-generic =truck@sw "$VIS"
picture scadenze 32 x-office-calendar
picture scadenze_add 32 x-office-calendar "$ADD"
picture scadenze_vis 32 x-office-calendar "$VIS"
picture stat 32 x-office-presentation

# Catalogue: article types, colours, soles, heels, seasons; services.
picture tipi 32 =shoe
picture tipi_add 32 =shoe "$ADD"
picture tipi_vis 32 =shoe "$VIS"
picture colori 32 applications-graphics
picture colori_add 32 applications-graphics "$ADD"
picture colori_vis 32 applications-graphics "$VIS"
picture fondi 32 =sole
picture fondi_add 32 =sole "$ADD"
picture fondi_vis 32 =sole "$VIS"
picture tacchi 32 =heel
picture tacchi_add 32 =heel "$ADD"
picture tacchi_vis 32 =heel "$VIS"
picture stagioni 32 weather-few-clouds
picture stagioni_add 32 weather-few-clouds "$ADD"
picture stagioni_vis 32 weather-few-clouds "$VIS"
picture servizi 32 preferences-system
picture servizi_add 32 preferences-system "$ADD"
picture servizi_vis 32 preferences-system "$VIS"

# Navigation and tools.
picture exit 32 system-log-out
picture indietro 32 go-previous
picture calc 32 accessories-calculator
picture rubrica 32 x-office-address-book
picture backup 32 drive-harddisk go-down@se
picture cls 32 edit-clear

# Printing.
picture printer 32 document-print
picture printer_setup 32 printer preferences-system@se
picture pref_printer 32 printer applications-system@se
picture tabulati 32 x-office-spreadsheet document-print@se
picture zoom+ 32 =zoomin
picture zoom- 32 =zoomout
picture zoom100 32 =zoom100

# Small pictures of push buttons, menus and tabs.
picture floppy 16 media-floppy
picture edit 16 accessories-text-editor
picture edit_all 16 =editall
picture delete 16 edit-delete
picture search 16 system-search
picture no_search 16 edit-clear
picture cerca 16 edit-find
picture calendar 16 office-calendar
picture ok 16 =tick
picture folder 16 folder
picture upd 16 view-refresh
picture + 16 =plus
picture select_all 16 edit-select-all
picture ckall 16 =ckall
picture cknone 16 =cknone
picture ckinvert 16 =ckinvert
picture pay 16 =coin =tick@se
picture pay_no 16 =coin process-stop@se
picture intestazione 16 =envelope
picture etichetta 16 =label
picture password 16 =lock
picture pref 16 applications-system
picture help 16 help-browser
picture info 16 dialog-information

# ---------------------------------------------------------------------------
# Logos, drawn here. logo.png heads the printed invoice (left cell of the
# header, above the company data); loghi.png is painted in the about box
# under "... strumenti di sviluppo GNU:" in the 330 x 66 pixels between that
# line and the text view, so it names the tools the program is built with.

logo() {
    vector 128 "$WORK/logo-shoe.png" "${ROUND[@]}" "${SHOE[@]}"
    draw_heel 128 "$WORK/logo-heel.png"
    convert -size 244x160 xc:none \
        \( "$WORK/logo-heel.png" -resize 104x104 \) -geometry +122+51 -composite \
        \( "$WORK/logo-shoe.png" -resize 120x120 \) -geometry +0+40 -composite \
        "$WORK/logo-motif.png"
    convert -background none "$WORK/logo-motif.png" \
        \( -font DejaVu-Sans-Bold -pointsize 96 -fill "$ALU6" label:Norvel \) \
        \( -font DejaVu-Sans-Bold-Oblique -pointsize 96 -fill "$RED2" label:! \) \
        -gravity south +append -resize 50% "$WORK/logo.png"
    save "$WORK/logo.png" -trim +repage -bordercolor none -border 4 "$OUT/logo.png"
}

loghi() { # drawn at twice the size, then halved: two rows of three name tiles
    local tools=("GNU/Linux" "GCC" "C++17" "Qt 6" "CMake" "MariaDB")
    local colours=("$ALU6" "$BLUE3" "$GREEN3" "$GREEN3" "$RED3" "$CHOC3")
    local i
    for i in "${!tools[@]}"; do
        convert -size 212x56 xc:none -stroke "${colours[i]}" -strokewidth 4 -fill "$ALU1" \
            -draw 'roundrectangle 2,2 209,53 12,12' -stroke none -fill "${colours[i]}" \
            -font DejaVu-Sans-Bold -pointsize 28 -gravity center -annotate +0+0 "${tools[i]}" \
            "$WORK/tool-$i.png"
    done
    convert -background none \
        \( "$WORK"/tool-[012].png -splice 12x0 +append -chop 12x0 \) \
        \( "$WORK"/tool-[345].png -splice 12x0 +append -chop 12x0 \) \
        -splice 0x10 -append -chop 0x10 -resize 50% +repage "$WORK/loghi.png"
    save "$WORK/loghi.png" "$OUT/loghi.png"
}

logo
loghi
echo "$(find "$OUT" -name '*.png' | wc -l) pictures in $OUT"
