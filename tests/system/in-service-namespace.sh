#!/usr/bin/env bash
# Runs a program in a network and mount namespace of its own, where the update service's host
# is 127.0.0.1 and updateservice.py answers on port 443 with a certificate made for this run.
# With "trusted" the authority that signed it is the only one the program trusts; with
# "untrusted" the program trusts none. Nothing outside the namespace changes.
#
# in-service-namespace.sh <scratch folder> <service host> <answer file> trusted|untrusted <program> [arguments...]
# The scratch folder receives the certificates and requests.log, one JSON line per request.
# in-service-namespace.sh --check only tells whether this machine can make the namespaces.
# Exit code 3: it cannot (the caller skips).
set -euo pipefail

if [ "${1:-}" != --inside ]; then
  # A normal user gets the namespaces inside a user namespace of their own, as its root.
  userns=()
  [ "$(id -u)" -eq 0 ] || userns=(--map-root-user)
  unshare "${userns[@]}" --mount --net true 2>/dev/null || exit 3
  [ "${1:-}" != --check ] || exit 0
  exec unshare "${userns[@]}" --mount --net "$0" --inside "$@"
fi
shift
scratch=$1 host=$2 answer=$3 trust=$4
shift 4
here=$(cd "$(dirname "$0")" && pwd)

cd "$scratch"
ec=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)
openssl req -x509 "${ec[@]}" -keyout ca.key -out ca.pem -days 2 -subj "/CN=Update service test authority" \
  2>/dev/null
openssl req "${ec[@]}" -keyout server.key -out server.csr -subj "/CN=$host" 2>/dev/null
printf 'subjectAltName=DNS:%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$host" >server.ext
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile server.ext \
  -out server.pem 2>/dev/null
mkdir -p certs
[ "$trust" = untrusted ] || cp ca.pem "certs/$(openssl x509 -hash -noout -in ca.pem).0"
printf '127.0.0.1 localhost\n127.0.0.1 %s\n' "$host" >hosts

ip link set lo up
mount --bind "$scratch/hosts" /etc/hosts
# Qt's OpenSSL backend looks up trusted authorities by subject hash in this folder.
mount --bind "$scratch/certs" /etc/ssl/certs

python3 "$here/updateservice.py" server.pem server.key "$answer" requests.log ready &
for _ in $(seq 100); do
  [ -e ready ] && break
  sleep 0.05
done
[ -e ready ] || { echo "the update service did not start" >&2; exit 1; }
exec "$@"
