#!/usr/bin/env bash
# Audits the built phone page (scripts/build-web.sh) with Lighthouse 12.2.3 on a mobile
# profile in the machine's Chromium, served from 127.0.0.1, and prints the four scores
# and every audit below full marks. Accessibility, best practices and SEO are expected
# at 1.0; performance is printed only, since software GL here makes every frame a long
# task. Usage: scripts/lighthouse.sh [SITE_DIR]   (default out/web-game)
set -euo pipefail
cd "$(dirname "$0")/.."

site="${1:-out/web-game}"
[ -f "$site/index.html" ] || { echo "lighthouse.sh: no page in $site; run scripts/build-web.sh first" >&2; exit 2; }
tool=out/lighthouse
if [ ! -x "$tool/node_modules/.bin/lighthouse" ]; then
  mkdir -p "$tool"
  npm install --prefix "$tool" --no-audit --no-fund --no-save lighthouse@12.2.3 >/dev/null
fi
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server --bind 127.0.0.1 --directory "$site" "$port" >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
sleep 1
flags="--headless --disable-gpu --enable-unsafe-swiftshader --no-first-run --disable-background-networking --disable-component-update --disable-sync --disable-quic"
if [ "$(id -u)" = 0 ]; then flags="$flags --no-sandbox"; fi  # Chromium refuses to start as root otherwise
CHROME_PATH="$(command -v chromium)" "$tool/node_modules/.bin/lighthouse" "http://127.0.0.1:$port/" \
  --only-categories=accessibility,best-practices,seo,performance --form-factor=mobile \
  --chrome-flags="$flags" --output=json --output-path="$tool/report.json" --quiet
python3 - "$tool/report.json" <<'PY'
import json, sys
r = json.load(open(sys.argv[1]))
for key, cat in r["categories"].items():
    print(f"lighthouse: {key:15} {cat['score']:.2f}")
for a in r["audits"].values():
    if a.get("score") is not None and a["score"] < 1 and a.get("scoreDisplayMode") in ("binary", "numeric"):
        print(f"lighthouse:   below full marks: {a['id']} ({a['score']:.2f}) {a['title']}")
bad = [k for k in ("accessibility", "best-practices", "seo") if r["categories"][k]["score"] < 1]
sys.exit(1 if bad else 0)
PY
